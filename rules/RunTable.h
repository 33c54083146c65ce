#pragma once
// The results table as a run uses it.

#include <QString>

class RunTable
{
public:
    virtual ~RunTable() = default;
    virtual void openRunRow(const QString &stimulus) = 0;
    virtual QString cell(int col, int row) const = 0;
    virtual void setCell(int col, int row, const QString &text) = 0;
    virtual void clearRow(int row) = 0;
    virtual void showAndRaise() = 0;
};
