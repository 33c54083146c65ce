/*
 * Draws one results cell from the model's own text and cell kind instead of the item roles. The
 * kind decides the colours, the text position and whether a raised edge is added. Background, text
 * and edge are painted in that order, so each stays visible over the one before.
 */
#include "ResultsCellPainter.h"

#include "rules/CellTextPlacement.h"
#include "rules/ResultsModel.h"

#include <QPainter>
#include <qdrawutil.h>

void ResultsCellPainter::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    // The cast is unchecked: the view's model must be a ResultsModel itself, with no proxy in
    // between.
    const auto *model = static_cast<const ResultsModel *>(index.model());
    const bool fixed = model->isFixedCell(index.column(), index.row());
    const QString text = model->cell(index.column(), index.row());
    const QPalette &pal = option.palette;
    const bool current = (option.state & QStyle::State_HasFocus) || (option.state & QStyle::State_Selected);

    QBrush brush = fixed ? pal.button() : pal.base();
    QColor textColor = fixed ? pal.buttonText().color() : pal.text().color();
    // Only the time cells show the selection; titles and stimuli keep their button colours.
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
    // drawText expects a baseline, so the ascent is added to the text's top.
    painter->drawText(QPoint(x, CellTextTop(r.top()) + fm.ascent()), text);
    if (fixed)
        qDrawShadePanel(painter, r, pal, false, 1);
    painter->restore();
}
