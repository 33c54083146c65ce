#pragma once
// "クラスの結果": every run recorded in the results folder (all computers),
// for a date range and a grade: a sortable table of pupils with the trials
// left out of their figures, a box plot of the pupils' light and sound
// figures with every pupil's point and the class means, each pupil's light
// against their sound, and how many were faster to sound. The table can
// be saved as CSV, and the overview printed. Files that could not be read
// are listed with the reason.
//
// The folder is read on a thread of its own: a share that hangs leaves the
// window responsive ("読み込み中…") and closing it never waits for the read.

#include "rules/ClassOverview.h"
#include "rules/OverviewReportLayout.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class ChartView;
class MessageBoxes;
class OverviewChart;
class PairChart;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QThread;
class ResultsPrinter;

class ClassOverviewWindow : public QDialog
{
    Q_OBJECT
public:
    // Reads a results folder; called on a worker thread.
    using FolderReader = std::function<ResultsRead(const QString &folder)>;

    ClassOverviewWindow(const QString &resultsFolder, ResultsPrinter &printer, MessageBoxes &messages,
                        QWidget *parent = nullptr, FolderReader readFolder = ReadResultsFolder);
    ~ClassOverviewWindow() override;

    // The table's columns; the grade's is shown while every grade is.
    enum Column {
        GradeColumn,
        NumberColumn,
        NameColumn,
        LightBestColumn,
        LightFigureColumn,
        SoundBestColumn,
        SoundFigureColumn,
        RunsColumn,
        FalseStartsColumn,
        TooFastColumn,
        LapsesColumn,
        ColumnCount
    };

    QDateEdit *fromDate = nullptr;
    QDateEdit *toDate = nullptr;
    QComboBox *gradeBox = nullptr;
    QTableWidget *pupilTable = nullptr;
    OverviewChart *overviewChart = nullptr; // owned by its view
    PairChart *pairChart = nullptr;
    ChartView *chartView = nullptr;
    ChartView *pairView = nullptr;
    QLabel *pairedLabel = nullptr;      // "音の方が速かった人：…", or why the folder was not read
    QLabel *explanationLabel = nullptr; // what the figures are
    QLabel *figuresLabel = nullptr;     // the class figures, or "読み込み中…"
    QListWidget *unreadableList = nullptr; // hidden while every file was read
    QPushButton *exportButton = nullptr;
    QPushButton *printButton = nullptr;
    QPushButton *closeButton = nullptr;

    // Whether the folder has been read and the window filled.
    bool isLoaded() const { return m_loaded; }
    // The shown pupils in the table's order, whichever column the teacher
    // sorted it by: the order the export and the printed report keep.
    std::vector<PupilSummary> shownPupils() const;
    const ClassFigures &shownFigures() const { return m_figures; }
    // The printed report of what the window shows.
    ClassReport shownReport() const;
    // Writes the shown table to the file (UTF-8 with a BOM); false on failure.
    bool exportTo(const QString &path) const;
    void printOverview();

signals:
    // The folder has been read and the window filled.
    void loaded();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showRead(ResultsRead read);
    void refresh();
    void exportTable();

    QString m_folder;
    QPointer<QThread> m_reader; // deletes itself when its read ends
    ResultsPrinter &m_printer;
    MessageBoxes &m_messages;
    bool m_loaded = false;
    ResultsRead m_read;
    std::vector<PupilSummary> m_pupils;
    ClassFigures m_figures;
};
