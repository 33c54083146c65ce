/*
 * Serves a grid of texts to Qt views from a vector of rows, each holding ColumnCount strings.
 * Reads pass through cell() and edits through setCell(), which share one bounds check and take the
 * column before the row, while Qt's index() takes the row first. Changes are signalled so that
 * attached views stay in step.
 */
#include "ResultsModel.h"

// Starts with the title row and one empty run row.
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

void ResultsModel::setRowCount(int rows)
{
    const int current = int(m_rows.size());
    if (rows > current) {
        // Qt takes the last row inclusively: growing from 2 to 5 rows announces 2 to 4. The vector
        // must change between the begin and end calls.
        beginInsertRows({}, current, rows - 1);
        m_rows.resize(size_t(rows), QStringList(ColumnCount));
        endInsertRows();
    } else if (rows < current) {
        beginRemoveRows({}, rows, current - 1);
        m_rows.resize(size_t(rows));
        endRemoveRows();
    }
}

void ResultsModel::ClearRow(int row)
{
    for (int col = 1; col < ColumnCount; ++col)
        setCell(col, row, QString());
}

bool ResultsModel::hasResults() const
{
    // With fewer than two rows cell() gives an empty text, so the answer is false.
    return !cell(0, 1).isEmpty();
}
