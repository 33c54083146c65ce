/*
 * Keeps the results table as rows of ColumnCount texts, with the rules for filling, growing,
 * clearing and measuring it. Row 0 takes the titles and the runs follow from row 1. OpenRunRow and
 * ClearTable change the model and the caller's current row together, then return a TableChange
 * that tells the window whether to show itself and how high to be.
 */
#include "ResultsModel.h"

const QStringList TableTitles = {
    QStringLiteral("刺  激"), QStringLiteral("１"), QStringLiteral("２"), QStringLiteral("３"),
    QStringLiteral("４"),     QStringLiteral("５"), QStringLiteral("平均"),
};

ResultsModel::ResultsModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_rows(2, QStringList(ColumnCount))
{
}

int ResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ResultsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ResultsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    return cell(index.column(), index.row());
}

QString ResultsModel::cell(int col, int row) const
{
    if (row < 0 || row >= int(m_rows.size()) || col < 0 || col >= ColumnCount)
        return {};
    return m_rows[size_t(row)][col];
}

void ResultsModel::setCell(int col, int row, const QString &text)
{
    if (row < 0 || row >= int(m_rows.size()) || col < 0 || col >= ColumnCount)
        return;
    m_rows[size_t(row)][col] = text;
    const QModelIndex changed = index(row, col);
    emit dataChanged(changed, changed);
}

// Views are told the affected rows before and after the resize, with an inclusive last row:
// growing from 2 to 4 rows announces 2 to 3. New rows get ColumnCount empty texts, which cell()
// relies on when it indexes a column. An equal count changes nothing.
void ResultsModel::setRowCount(int rows)
{
    const int current = int(m_rows.size());
    if (rows > current) {
        beginInsertRows({}, current, rows - 1);
        m_rows.resize(size_t(rows), QStringList(ColumnCount));
        endInsertRows();
    } else if (rows < current) {
        beginRemoveRows({}, rows, current - 1);
        m_rows.resize(size_t(rows));
        endRemoveRows();
    }
}

// Starts at column 1, so the stimulus in column 0 stays.
void ResultsModel::ClearRow(int row)
{
    for (int col = 1; col < ColumnCount; ++col)
        setCell(col, row, QString());
}

// Column 0 of row 1 is the first run's stimulus, so a run counts once its row is opened, even
// before it has times.
bool ResultsModel::hasResults() const
{
    return !cell(0, 1).isEmpty();
}

void SetTitles(ResultsModel &grid, const QStringList &titles, int highestColumn)
{
    for (int i = 0; i <= highestColumn && i < titles.size(); ++i)
        grid.setCell(i, 0, titles[i]);
}

// A hidden table takes the run in the current row and asks to be shown. A shown one moves to a new
// row if it has results, otherwise it fills the current row. From row 1 with results, currentRow
// becomes 2 and the model gets 3 rows.
TableChange OpenRunRow(ResultsModel &grid, std::int32_t &currentRow, bool tableShown,
                       const QString &stimulus)
{
    TableChange change;
    if (!tableShown) {
        change.show = true;
    } else if (grid.hasResults()) {
        ++currentRow;
        grid.setRowCount(currentRow + 1);
        grid.ClearRow(currentRow);
        change.clientHeight = (ResultsModel::DefaultRowHeight + 1) * (currentRow + 1) + 3;
    }
    grid.setCell(0, currentRow, stimulus);
    return change;
}

// Dropping to two rows removes the later runs; row 1 is then blanked including its stimulus, so
// hasResults() turns false.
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

QString TableCaption(const QString &studentName)
{
    return QStringLiteral("反応結果 : 氏名　【") + studentName + QStringLiteral("】");
}

int CenteredTextX(int left, int right, int textWidth)
{
    return left + (right - left - textWidth) / 2;
}

int RightAlignedTextX(int right, int textWidth)
{
    return right - textWidth - 2;
}
