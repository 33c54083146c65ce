#pragma once
// "クラスの結果": every run recorded in the results folder (all computers),
// for a date range and a grade: a sortable table of pupils, a box plot of the
// pupils' light and sound averages with the class means marked, the class
// mean and median of each kind. The table can be saved as CSV, and the
// table and chart printed on one page. Files that could not be read are
// listed with the reason.

#include "rules/ClassOverview.h"

#include <QDialog>

class MessageBoxes;
class QChart;
class QChartView;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class ResultsPrinter;

class ClassOverviewWindow : public QDialog
{
    Q_OBJECT
public:
    ClassOverviewWindow(const QString &resultsFolder, ResultsPrinter &printer, MessageBoxes &messages,
                        QWidget *parent = nullptr);

    QDateEdit *fromDate = nullptr;
    QDateEdit *toDate = nullptr;
    QComboBox *gradeBox = nullptr;
    QTableWidget *pupilTable = nullptr;
    QChartView *chartView = nullptr;
    QLabel *figuresLabel = nullptr;
    QListWidget *unreadableList = nullptr; // hidden while every file was read
    QPushButton *exportButton = nullptr;
    QPushButton *printButton = nullptr;

    const std::vector<PupilSummary> &shownPupils() const { return m_pupils; }
    // Writes the shown table to the file (UTF-8 with a BOM); false on failure.
    bool exportTo(const QString &path) const;
    void printOverview();

private:
    void refresh();
    void exportTable();

    QString m_folder;
    ResultsPrinter &m_printer;
    MessageBoxes &m_messages;
    ResultsRead m_read;
    std::vector<PupilSummary> m_pupils;
};
