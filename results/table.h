#pragma once
// The results table window: one row per run of the current pupil. It lives
// from start-up to the end, hidden until a run opens its row or the table is
// cleared, and never offers a way to close it.

#include "results/ResultsModel.h"
#include "trials/RunProtocol.h"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

class ResultsCellPainter : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

class TfTable : public QWidget, public RunTable
{
    Q_OBJECT
public:
    explicit TfTable(QWidget *parent = nullptr);

    QTableView *StringGrid1 = nullptr;
    ResultsModel *grid() const { return m_model; }

    // RunTable
    void openRunRow(const QString &stimulus) override;
    QString cell(int col, int row) const override { return m_model->cell(col, row); }
    void setCell(int col, int row, const QString &text) override { m_model->setCell(col, row, text); }
    void clearRow(int row) override { m_model->ClearRow(row); }
    void showAndRaise() override;

    void clearTable();
    void setSubjectCaption();

protected:
    // The table offers no way to close it; it lives until the program ends.
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void apply(const TableChange &change);
    void setClientHeight(int height);

    ResultsModel *m_model = nullptr;
};

extern QPointer<TfTable> fTable;

// Shows StudentName in the table's caption; nothing before the table exists.
void SetSubjectCaption();
