#pragma once
// The results table window: one row per run of the current pupil, over the
// session's results. It lives as long as the title window, hidden until a
// run opens its row or the table is cleared, and never offers a way to
// close it.

#include "rules/ResultsTable.h"
#include "rules/RunTable.h"

#include <QWidget>

class QTableView;
class Session;

class ResultsTableWindow : public QWidget, public RunTable
{
    Q_OBJECT
public:
    explicit ResultsTableWindow(Session &session, QWidget *parent = nullptr);

    QTableView *grid = nullptr;

    // RunTable
    void openRunRow(const QString &stimulus) override;
    QString cell(int col, int row) const override;
    void setCell(int col, int row, const QString &text) override;
    void clearRow(int row) override;
    void showAndRaise() override;

    void clearTable();
    // Shows the pupil's name in the caption.
    void setSubjectCaption();

protected:
    // The table offers no way to close it; it lives until the program ends.
    void closeEvent(QCloseEvent *event) override;

private:
    void apply(const TableChange &change);

    Session &m_session;
};
