/*
 * Keeps the results grid and the caller's current row in step: titles sit in row 0 and runs fill
 * the rows below. The operations that open a run's row or clear the table return what the window
 * must then do, rather than touching the window themselves.
 */
#include "ResultsTable.h"

#include <QCoreApplication>

void SetTitles(ResultsModel &grid, const QStringList &titles, int highestColumn)
{
    for (int i = 0; i <= highestColumn && i < titles.size(); ++i)
        grid.setCell(i, 0, titles[i]);
}

TableChange OpenRunRow(ResultsModel &grid, std::int32_t &currentRow, bool tableShown, const QString &stimulus)
{
    TableChange change;
    if (!tableShown) {
        // A table not yet shown gets no new row: the stimulus goes into the current one, and no
        // height is returned.
        change.show = true;
    } else if (grid.hasResults()) {
        // Row 0 holds the titles, so moving from row 1 to row 2 makes three rows.
        ++currentRow;
        grid.setRowCount(currentRow + 1);
        grid.ClearRow(currentRow);
        change.clientHeight = (ResultsModel::DefaultRowHeight + 1) * (currentRow + 1) + 3;
    }
    grid.setCell(0, currentRow, stimulus);
    return change;
}

TableChange ClearTable(ResultsModel &grid, std::int32_t &currentRow)
{
    currentRow = 1;
    grid.setRowCount(currentRow + 1);
    for (int col = 0; col < ResultsModel::ColumnCount; ++col)
        grid.setCell(col, 1, QString());
    return {true, (ResultsModel::DefaultRowHeight + 1) * (currentRow + 1) + 4};
}

int TableClientWidth()
{
    return ResultsModel::ColumnCount * (ResultsModel::DefaultColWidth + 1) + 3;
}

int CreationClientHeight()
{
    return 2 * ResultsModel::DefaultRowHeight + 3;
}

QStringList ShownTableTitles()
{
    QStringList shown;
    for (const QString &title : TableTitles)
        shown << QCoreApplication::translate("TableRules", title.toUtf8().constData());
    return shown;
}

QString TableCaption(const QString &studentName)
{
    return QCoreApplication::translate("TableRules", "反応結果 : 氏名　【%1】").arg(studentName);
}
