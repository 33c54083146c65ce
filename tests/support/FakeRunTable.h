#pragma once
// The results table without a window: the real model and row rules over a
// run state, counting how often the table was brought forward.

#include "rules/ResultsTable.h"
#include "rules/RunState.h"
#include "rules/RunTable.h"

class FakeRunTable : public RunTable
{
public:
    explicit FakeRunTable(RunState &run)
        : m_run(run)
    {
        SetTitles(grid, TableTitles, 6);
    }
    void openRunRow(const QString &stimulus) override
    {
        if (OpenRunRow(grid, m_run.currentRow, shown, stimulus).show)
            shown = true;
    }
    QString cell(int col, int row) const override { return grid.cell(col, row); }
    void setCell(int col, int row, const QString &text) override { grid.setCell(col, row, text); }
    void clearRow(int row) override { grid.ClearRow(row); }
    void showAndRaise() override { ++raised; }
    ResultsModel grid;
    bool shown = false;
    int raised = 0;

private:
    RunState &m_run;
};
