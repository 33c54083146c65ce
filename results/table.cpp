/*
 * The results window together with the painter of its cells. The window owns the model, while the
 * current row and the pupil's name are shared run state that the table rules and the caption read.
 * Run calls change the model through those rules, and apply() carries the outcome over to the
 * window. Other code reaches the window through fTable and must test it first.
 */
#include "table.h"

#include "app/runstate.h"
#include "common/fonts.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QPainter>
#include <QVBoxLayout>
#include <qdrawutil.h>

// A QPointer turns null when the window is deleted, so a test for null is enough.
QPointer<TfTable> fTable;

void ResultsCellPainter::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    // Holds only while the view is set directly on a ResultsModel.
    const auto *model = static_cast<const ResultsModel *>(index.model());
    const bool fixed = model->isFixedCell(index.column(), index.row());
    const QString text = model->cell(index.column(), index.row());
    const QPalette &pal = option.palette;
    const bool current = (option.state & QStyle::State_HasFocus) || (option.state & QStyle::State_Selected);

    QBrush brush = fixed ? pal.button() : pal.base();
    QColor textColor = fixed ? pal.buttonText().color() : pal.text().color();
    // Selection and focus colours are limited to cells that are not fixed.
    if (!fixed && current) {
        brush = pal.highlight();
        textColor = pal.highlightedText().color();
    }
    const QRect r = option.rect;
    painter->save();
    painter->fillRect(r, brush);
    painter->setFont(option.font);
    painter->setPen(textColor);
    const QFontMetrics fm(option.font);
    const int width = fm.horizontalAdvance(text);
    // A cell's right edge is exclusive, as the layout rules count it.
    const int x = fixed ? CenteredTextX(r.left(), r.left() + r.width(), width)
                        : RightAlignedTextX(r.left() + r.width(), width);
    // The ascent turns the text's top into the baseline drawText expects.
    painter->drawText(QPoint(x, CellTextTop(r.top()) + fm.ascent()), text);
    // Drawn after the fill, which would otherwise cover it; false makes the panel raised, not
    // sunken.
    if (fixed)
        qDrawShadePanel(painter, r, pal, false, 1);
    painter->restore();
}

// The window flags name a title bar but no close button.
TfTable::TfTable(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fTable"));
    // The window is the model's parent and deletes it. It must exist before FormCreate(), which
    // writes the titles into it.
    m_model = new ResultsModel(this);
    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setAccessibleName(QStringLiteral("反応結果"));
    StringGrid1->setModel(m_model);
    // setItemDelegate does not take ownership, so the grid is made the parent.
    StringGrid1->setItemDelegate(new ResultsCellPainter(StringGrid1));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    // Each section holds the cell and its 1-pixel grid line.
    StringGrid1->horizontalHeader()->setMinimumSectionSize(1);
    // Without this, a style with a larger minimum could stretch the rows past their set height.
    StringGrid1->verticalHeader()->setMinimumSectionSize(1);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(ResultsModel::DefaultColWidth + 1);
    StringGrid1->verticalHeader()->setDefaultSectionSize(ResultsModel::DefaultRowHeight + 1);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With no scroll bar, rows are visible only as far as the window's height follows the row
    // count.
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setFrameShape(QFrame::NoFrame);
    StringGrid1->setFont(UiFont(FontGothicP, 13, true));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(StringGrid1);
    FormCreate();
}

void TfTable::FormCreate()
{
    move(0, 0);
    // Fills columns 0 to 6 of row 0, one for each entry of TableTitles.
    SetTitles(*m_model, TableTitles, 6);
    StringGrid1->setColumnWidth(0, ResultsModel::DefaultColWidth + 1);
    setFixedWidth(TableClientWidth());
    setClientHeight(CreationClientHeight());
    setWindowTitle(TableCaption(StudentName));
}

void TfTable::setClientHeight(int height)
{
    setFixedHeight(height);
}

// Resizes before showing, so a hidden window does not appear at its old height. An absent
// clientHeight changes nothing.
void TfTable::apply(const TableChange &change)
{
    if (change.clientHeight)
        setClientHeight(*change.clientHeight);
    if (change.show)
        show();
}

// CurrentRow goes in by reference and is advanced when a new row is opened, so later writes to
// that row find it.
void TfTable::openRunRow(const QString &stimulus)
{
    apply(OpenRunRow(*m_model, CurrentRow, isVisible(), stimulus));
}

// Also brings the window up, since ClearTable asks for it to be shown.
void TfTable::clearTable()
{
    apply(ClearTable(*m_model, CurrentRow));
}

void TfTable::showAndRaise()
{
    show();
    raise();
}

// Spontaneous means the request came from the window system, not from a close() call.
void TfTable::closeEvent(QCloseEvent *event)
{
    // The user cannot close it; the program can, when it ends.
    if (event->spontaneous())
        event->ignore();
}

void TfTable::setSubjectCaption()
{
    setWindowTitle(TableCaption(StudentName));
}

void SetSubjectCaption()
{
    if (fTable)
        fTable->setSubjectCaption();
}
