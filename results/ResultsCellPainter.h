#pragma once
// Paints a results cell by the table's rules: titles and stimuli on the
// button face, centred, with a raised edge; times right-aligned.

#include <QStyledItemDelegate>

class ResultsCellPainter : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};
