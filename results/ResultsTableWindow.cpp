/*
 * Shows the session's results in a grid without headers or scroll bars, so the window itself must
 * be as large as the table. Calls from a run go to the table rules, which update the model and the
 * session's current row; apply() then turns the returned TableChange into height and visibility.
 * The session is held by reference and must outlive the window.
 */
#include "ResultsTableWindow.h"

#include "common/Fonts.h"
#include "results/ResultsCellPainter.h"
#include "rules/Session.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

// CustomizeWindowHint with only the title hint leaves the frame without a close button.
ResultsTableWindow::ResultsTableWindow(Session &session, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_session(session)
{
    setObjectName(QStringLiteral("resultsTable"));
    grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setAccessibleName(tr("反応結果"));
    // The view does not take over the model, which stays with the session.
    grid->setModel(&m_session.results);
    // A view does not own its delegate either; the grid as parent deletes it.
    grid->setItemDelegate(new ResultsCellPainter(grid));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // Each section holds the cell and its 1-pixel grid line.
    grid->horizontalHeader()->setMinimumSectionSize(1);
    // Lowered so that the style's own minimum cannot enlarge the sections sized below.
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->horizontalHeader()->setDefaultSectionSize(ResultsModel::DefaultColWidth + 1);
    grid->verticalHeader()->setDefaultSectionSize(ResultsModel::DefaultRowHeight + 1);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setFrameShape(QFrame::NoFrame);
    grid->setFont(UiFont(FontGothicP, 13, true));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);

    // At the screen's top-left; on Wayland the compositor places windows and
    // Qt ignores this.
    move(0, 0);
    // The 6 is the last column filled, so up to seven titles go into row 0.
    SetTitles(m_session.results, ShownTableTitles(), 6);
    grid->setColumnWidth(0, ResultsModel::DefaultColWidth + 1);
    setFixedWidth(TableClientWidth());
    setFixedHeight(CreationClientHeight());
    setSubjectCaption();
}

// The height is set before showing, so the window appears at its new size. Without a clientHeight
// the present one stays.
void ResultsTableWindow::apply(const TableChange &change)
{
    if (change.clientHeight)
        setFixedHeight(*change.clientHeight);
    if (change.show)
        show();
}

// Visibility is read before the rules run, and it decides whether the current row is reused or a
// new one is added.
void ResultsTableWindow::openRunRow(const QString &stimulus)
{
    apply(OpenRunRow(m_session.results, m_session.run.currentRow, isVisible(), stimulus));
}

QString ResultsTableWindow::cell(int col, int row) const
{
    return m_session.results.cell(col, row);
}

void ResultsTableWindow::setCell(int col, int row, const QString &text)
{
    m_session.results.setCell(col, row, text);
}

void ResultsTableWindow::clearRow(int row)
{
    m_session.results.ClearRow(row);
}

void ResultsTableWindow::clearTable()
{
    apply(ClearTable(m_session.results, m_session.run.currentRow));
}

void ResultsTableWindow::showAndRaise()
{
    show();
    raise();
}

// A close from the window system is spontaneous and gets ignored; a close() call in the program is
// not, and goes through.
void ResultsTableWindow::closeEvent(QCloseEvent *event)
{
    // The user cannot close it; the program can, when it ends.
    if (event->spontaneous())
        event->ignore();
}

// Nothing watches the name, so this has to be called again whenever it changes.
void ResultsTableWindow::setSubjectCaption()
{
    setWindowTitle(TableCaption(m_session.subject.studentName));
}
