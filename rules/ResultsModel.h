#pragma once
// The results grid as data. Row 0 holds the column titles and column 0 the
// stimulus; row r (r >= 1) is one run: its five time texts and the average
// or "リタイア".

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

class ResultsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int ColumnCount = 7;
    static constexpr int DefaultColWidth = 100;
    static constexpr int DefaultRowHeight = 24;

    explicit ResultsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);
    void setRowCount(int rows);
    // Empties columns 1 to 6 of the row; column 0 keeps its stimulus.
    void ClearRow(int row);
    // The table holds results exactly when column 0 of row 1 has text.
    bool hasResults() const;
    bool isFixedCell(int col, int row) const { return col == 0 || row == 0; }

private:
    std::vector<QStringList> m_rows;
};
