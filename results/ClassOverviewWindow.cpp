/*
 * Reads a results folder on a thread of its own and shows the pupils' figures in a table, two
 * charts and some sentences. The constructor builds the widgets disabled and starts the read;
 * showRead keeps the result in m_read, sets the filters to cover it and calls refresh. refresh
 * derives m_pupils and m_figures from m_read and the filters and fills every view from them, so it
 * runs again at each filter change without reading the folder. The CSV file and the printout take
 * the pupils through shownPupils, in the order the table's rows stand in.
 */
#include "ClassOverviewWindow.h"

#include "common/Fonts.h"
#include "common/MessageBoxes.h"
#include "results/ChartView.h"
#include "results/OverviewChart.h"
#include "results/OverviewReport.h"
#include "results/PairChart.h"
#include "results/ResultsPrinter.h"
#include "rules/AppError.h"
#include "rules/RunRecord.h"
#include "rules/WindowPlacement.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <set>

namespace {

// A number that sorts as a number; an empty cell sorts after every number,
// so that pupils without a number come last in ascending order.
class NumberItem : public QTableWidgetItem
{
public:
    explicit NumberItem(const std::optional<int> &value)
    {
        // Kept as an int, not as text, so that operator< can compare numbers; without a value the
        // role stays unset and the cell is blank.
        if (value)
            setData(Qt::DisplayRole, *value);
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    bool operator<(const QTableWidgetItem &other) const override
    {
        // Ascending, 9, 100 and a blank stand in that order, where text would put 100 before 9.
        // Two blanks are not less than each other either way, which sorting needs of a consistent
        // order. Descending turns it all round, so blanks come first.
        const QVariant mine = data(Qt::DisplayRole), theirs = other.data(Qt::DisplayRole);
        if (!mine.isValid() || !theirs.isValid())
            return mine.isValid() && !theirs.isValid();
        return mine.toInt() < theirs.toInt();
    }
};

// The file (or the folder itself) and why it could not be read.
QString UnreadableText(const UnreadableFile &file, const QString &folder)
{
    const QString where = file.fileName.isEmpty()
        ? ClassOverviewWindow::tr("結果フォルダー %1").arg(QDir::toNativeSeparators(folder))
        : file.fileName;
    QString reason;
    switch (file.failure) {
    case ReadFailure::Missing:
        reason = ClassOverviewWindow::tr("見つかりません");
        break;
    case ReadFailure::NotAFolder:
        reason = ClassOverviewWindow::tr("フォルダーではありません");
        break;
    case ReadFailure::NotRegularFile:
        reason = ClassOverviewWindow::tr("ふつうのファイルではありません");
        break;
    case ReadFailure::TooLarge:
        // Whole megabytes: the integer division drops a remainder.
        reason = ClassOverviewWindow::tr("%1 MB を超えているため読みませんでした")
                     .arg(ResultsFileMaxBytes / (1024 * 1024));
        break;
    case ReadFailure::NotPermitted:
        reason = ClassOverviewWindow::tr("読み取りが許可されていません");
        break;
    case ReadFailure::SystemError:
        reason = ClassOverviewWindow::tr("読み取れませんでした（%1）").arg(file.systemReason);
        break;
    }
    // Both texts go in with one arg call, so that a file name which itself holds %2 is not taken
    // for the place of the reason.
    return ClassOverviewWindow::tr("%1：%2").arg(where, reason);
}

} // namespace

ClassOverviewWindow::ClassOverviewWindow(const QString &resultsFolder, ResultsPrinter &printer,
                                         MessageBoxes &messages, QWidget *parent, FolderReader readFolder)
    : QDialog(parent)
    , m_folder(resultsFolder)
    , m_printer(printer)
    , m_messages(messages)
{
    setObjectName(QStringLiteral("classOverview"));
    setWindowTitle(tr("クラスの結果"));
    setFont(UiFont(FontGothicP, 13));

    fromDate = new QDateEdit(QDate::currentDate(), this);
    toDate = new QDateEdit(QDate::currentDate(), this);
    for (QDateEdit *edit : {fromDate, toDate}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    }
    fromDate->setAccessibleName(tr("期間の始め"));
    toDate->setAccessibleName(tr("期間の終わり"));
    gradeBox = new QComboBox(this);
    gradeBox->setAccessibleName(tr("学年"));
    // Each grade's item holds the grade as stored; every grade's holds none.
    gradeBox->addItem(tr("すべて"));

    pupilTable = new QTableWidget(0, ColumnCount, this);
    pupilTable->setObjectName(QStringLiteral("pupilTable"));
    pupilTable->setAccessibleName(tr("児童・生徒ごとの結果"));
    pupilTable->setHorizontalHeaderLabels(
        {tr("学年"), tr("番号"), tr("氏名"), tr("光 最速\n（ms）"), tr("光 中央値\n（ms）"),
         tr("音 最速\n（ms）"), tr("音 中央値\n（ms）"), tr("測定\n（回）"), tr("フライング\n（回）"),
         tr("速すぎ\n（回）"), tr("遅すぎ\n（回）")});
    const QString validTrials = tr("%1〜%2 ms の試行から").arg(TooFastMs).arg(LapseMs);
    pupilTable->horizontalHeaderItem(LightBestColumn)->setToolTip(validTrials);
    pupilTable->horizontalHeaderItem(SoundBestColumn)->setToolTip(validTrials);
    pupilTable->horizontalHeaderItem(LightFigureColumn)
        ->setToolTip(tr("その人の光の試行（%1〜%2 ms）の中央値").arg(TooFastMs).arg(LapseMs));
    pupilTable->horizontalHeaderItem(SoundFigureColumn)
        ->setToolTip(tr("その人の音の試行（%1〜%2 ms）の中央値").arg(TooFastMs).arg(LapseMs));
    pupilTable->horizontalHeaderItem(TooFastColumn)
        ->setToolTip(tr("%1 ms 未満：刺激に反応したにしては速すぎる試行").arg(TooFastMs));
    pupilTable->horizontalHeaderItem(LapsesColumn)
        ->setToolTip(tr("%1 ms を超えた：よそ見などで刺激を見ていなかった試行").arg(LapseMs));
    pupilTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pupilTable->verticalHeader()->hide();
    pupilTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Set before sorting is enabled, as setSortingEnabled(true) sorts at once by the column the
    // header indicates.
    pupilTable->horizontalHeader()->setSortIndicator(NumberColumn, Qt::AscendingOrder);
    pupilTable->setSortingEnabled(true);
    pupilTable->setMinimumHeight(160);

    // The charts' texts are a little larger than the table's, for a
    // projector.
    QFont chartFont = font();
    // Needs UiFont to size its font in pixels: a font sized in points gives a pixelSize of -1, and
    // the charts would get a font of 1 pixel.
    chartFont.setPixelSize(font().pixelSize() + 2);
    auto spread = std::make_unique<OverviewChart>(chartFont);
    auto pairs = std::make_unique<PairChart>(chartFont);
    // The plain pointers are taken before the charts move into their views, which own them from
    // then on. They hold as long as the views, children of this window, do.
    overviewChart = spread.get();
    pairChart = pairs.get();
    chartView = new ChartView(std::move(spread), this);
    pairView = new ChartView(std::move(pairs), this);
    for (ChartView *view : {chartView, pairView})
        view->setMinimumSize(300, 320);
    pairedLabel = new QLabel(this);
    pairedLabel->setObjectName(QStringLiteral("pairedSentence"));
    pairedLabel->setFont(UiFont(FontGothicP, 20, true));
    pairedLabel->setWordWrap(true); // a long folder name in its place

    explanationLabel = new QLabel(tr("中央値：その人の試行を速い順に並べた真ん中の値です。最速・"
                                     "中央値・クラスの数字には %1〜%2 ms "
                                     "の試行だけを使います。%1 ms "
                                     "未満（速すぎ：刺激を待たずに押した）と %2 ms を超えた試行"
                                     "（遅すぎ：よそ見など）は回数だけ数えます。")
                                      .arg(TooFastMs)
                                      .arg(LapseMs),
                                  this);
    explanationLabel->setObjectName(QStringLiteral("explanation"));
    explanationLabel->setWordWrap(true);

    figuresLabel = new QLabel(tr("読み込み中…"), this);
    figuresLabel->setObjectName(QStringLiteral("figures"));
    figuresLabel->setWordWrap(true);
    unreadableList = new QListWidget(this);
    unreadableList->setObjectName(QStringLiteral("unreadable"));
    unreadableList->setAccessibleName(tr("読めなかったファイル"));
    unreadableList->hide();
    exportButton = new QPushButton(tr("CSVに書き出す"), this);
    printButton = new QPushButton(tr("印刷"), this);
    closeButton = new QPushButton(tr("閉じる"), this);

    // Everything but the class figures and the buttons scrolls, so that
    // those stay on a small screen.
    auto *content = new QWidget;
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(tr("期間"), content));
    filters->addWidget(fromDate);
    filters->addWidget(new QLabel(tr("〜"), content));
    filters->addWidget(toDate);
    filters->addSpacing(16);
    filters->addWidget(new QLabel(tr("学年"), content));
    filters->addWidget(gradeBox);
    filters->addStretch();
    auto *charts = new QWidget;
    auto *chartsLayout = new QVBoxLayout(charts);
    chartsLayout->setContentsMargins(0, 0, 0, 0);
    chartsLayout->addWidget(pairedLabel);
    auto *chartRow = new QHBoxLayout;
    chartRow->addWidget(chartView, 3);
    chartRow->addWidget(pairView, 2);
    chartsLayout->addLayout(chartRow, 1);
    auto *split = new QSplitter(Qt::Vertical, content);
    // Neither the charts nor the table can be dragged away to nothing.
    split->setChildrenCollapsible(false);
    split->addWidget(charts);
    split->addWidget(pupilTable);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->addLayout(filters);
    contentLayout->addWidget(split, 1);
    contentLayout->addWidget(explanationLabel);
    contentLayout->addWidget(unreadableList);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exportButton);
    buttons->addWidget(printButton);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(figuresLabel);
    layout->addLayout(buttons);

    // Nothing to filter, save or print until the folder is read.
    for (QWidget *widget :
         std::initializer_list<QWidget *>{fromDate, toDate, gradeBox, exportButton, printButton})
        widget->setEnabled(false);
    // Never larger than the screen's free area (the window's frame aside).
    if (const QScreen *place = screen())
        resize(QSize(1120, 820).boundedTo(place->availableGeometry().size() - QSize(16, 48)));

    // Setting a filter is enough to bring everything up to date; until the folder is read refresh
    // returns at once.
    connect(fromDate, &QDateEdit::dateChanged, this, &ClassOverviewWindow::refresh);
    connect(toDate, &QDateEdit::dateChanged, this, &ClassOverviewWindow::refresh);
    connect(gradeBox, &QComboBox::currentIndexChanged, this, &ClassOverviewWindow::refresh);
    connect(exportButton, &QPushButton::clicked, this, &ClassOverviewWindow::exportTable);
    connect(printButton, &QPushButton::clicked, this, &ClassOverviewWindow::printOverview);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    // The thread is nobody's child, so that closing the window never waits
    // for a share that hangs; the read's result then goes nowhere.
    auto result = std::make_shared<ResultsRead>();
    // The thread gets its own copy of the folder and the reader and touches no member of the
    // window, so it can outlast it. The result is shared by both lambdas and lives until the last
    // of them is gone; the window looks at it only after the thread has finished writing.
    m_reader = QThread::create(
        [result, folder = m_folder, read = std::move(readFolder)] { *result = read(folder); });
    connect(m_reader, &QThread::finished, m_reader, &QObject::deleteLater);
    // With the window as context, showRead runs on the window's thread, and the connection ends
    // with the window. Both connections stand before start(), so that even a very quick read is
    // not missed.
    connect(m_reader, &QThread::finished, this, [this, result] { showRead(std::move(*result)); });
    m_reader->start();
}

// Deleting a QThread that still runs ends the program, hence the isFinished test. A finished one
// may still be waiting for its deleteLater, which needs an event loop to run, so it is deleted
// here.
ClassOverviewWindow::~ClassOverviewWindow()
{
    // A read that has ended goes with the window; one still going on is let
    // go and deletes its thread when it ends.
    if (m_reader && m_reader->isFinished())
        delete m_reader;
}

void ClassOverviewWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Wholly on the screen's free area, frame included.
    const QScreen *place = screen();
    // Without a screen there is no area to fit into, and the window stays as it is.
    if (!place)
        return;
    const QRect available = place->availableGeometry();
    // What the window's frame adds around the contents, which resize() leaves out and move()
    // counts in. With 1280 by 800 free and a frame of 16 by 39, a window of 1120 by 820 becomes
    // 1120 by 761.
    const QSize frame = frameGeometry().size() - size();
    const QSize fitting = size().boundedTo(available.size() - frame);
    if (fitting != size())
        resize(fitting);
    if (!available.contains(QRect(frameGeometry().topLeft(), fitting + frame)))
        move(CenteredOver(available, fitting + frame));
}

void ClassOverviewWindow::showRead(ResultsRead read)
{
    // Kept whole for the window's life, since each refresh summarises the runs afresh from it.
    m_read = std::move(read);
    // The range starts as today alone and widens to take in each run: with runs on 3 and 20 April
    // and today 10 May, it is 3 April to 10 May. A run dated after today moves the end, and
    // without runs both dates stay today.
    QDate first = QDate::currentDate(), last = QDate::currentDate();
    // A set, so that each grade is offered once and in sorted order.
    std::set<QString> grades;
    for (const RecordedRun &run : m_read.runs) {
        first = std::min(first, run.when.date());
        last = std::max(last, run.when.date());
        grades.insert(run.gradeText);
    }
    {
        const QSignalBlocker fromBlocked(fromDate), toBlocked(toDate), gradeBlocked(gradeBox);
        fromDate->setDate(first);
        toDate->setDate(last);
        for (const QString &grade : grades)
            gradeBox->addItem(grade, grade);
    }
    // Files that could not be read do not stop the others: the runs that were read are shown and
    // the failures listed beside them.
    for (const UnreadableFile &file : m_read.unreadableFiles)
        unreadableList->addItem(UnreadableText(file, m_folder));
    // At most four rows high; more scroll.
    if (unreadableList->count() > 0)
        unreadableList->setMaximumHeight(unreadableList->sizeHintForRow(0)
                                             * std::min(unreadableList->count(), 4)
                                         + 2 * unreadableList->frameWidth());
    unreadableList->setVisible(unreadableList->count() > 0);
    for (QWidget *widget :
         std::initializer_list<QWidget *>{fromDate, toDate, gradeBox, exportButton, printButton})
        widget->setEnabled(true);
    // Must be set before the call, as refresh does nothing without it. loaded() comes last, when
    // the table, the charts and the texts are filled.
    m_loaded = true;
    refresh();
    emit loaded();
}

void ClassOverviewWindow::refresh()
{
    if (!m_loaded)
        return;
    // Only the first item carries no data, so an invalid currentData means that all grades are
    // chosen.
    const bool everyGrade = !gradeBox->currentData().isValid();
    m_pupils = SummarisePupils(m_read.runs,
                               {fromDate->date(), toDate->date(), gradeBox->currentData().toString()});
    // Taken from the filtered pupils, not from all runs, so that the sentences and charts speak of
    // the same pupils as the table.
    m_figures = FiguresOf(m_pupils);

    // Filled unsorted, then sorted by the column the teacher chose (the
    // number, ascending, at first). The columns fit their contents once,
    // after the last cell: fitting them after each cell took most of a
    // minute for 300 pupils.
    QHeaderView *header = pupilTable->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    // With sorting on, setting a cell in the sorted column could move its row at once, and the
    // rest of the pupil's cells would land in another pupil's row.
    pupilTable->setSortingEnabled(false);
    pupilTable->clearContents();
    pupilTable->setRowCount(int(m_pupils.size()));
    for (int row = 0; row < int(m_pupils.size()); ++row) {
        const PupilSummary &pupil = m_pupils[size_t(row)];
        pupilTable->setItem(row, GradeColumn, new QTableWidgetItem(pupil.gradeText));
        // A studentNo that tests false gives a blank cell, which NumberItem sorts after the
        // numbers.
        pupilTable->setItem(
            row, NumberColumn,
            new NumberItem(pupil.studentNo ? std::optional<int>(pupil.studentNo) : std::nullopt));
        // The name's cell knows its pupil, whatever order the rows are in.
        auto *name = new QTableWidgetItem(pupil.name);
        // The index into m_pupils, which shownPupils reads back. It holds only for the m_pupils of
        // this refresh, so the table must be filled again whenever that vector is replaced.
        name->setData(Qt::UserRole, row);
        pupilTable->setItem(row, NameColumn, name);
        pupilTable->setItem(row, LightBestColumn, new NumberItem(pupil.lightBest));
        pupilTable->setItem(row, LightFigureColumn, new NumberItem(pupil.lightFigure));
        pupilTable->setItem(row, SoundBestColumn, new NumberItem(pupil.soundBest));
        pupilTable->setItem(row, SoundFigureColumn, new NumberItem(pupil.soundFigure));
        pupilTable->setItem(row, RunsColumn, new NumberItem(pupil.runs));
        pupilTable->setItem(row, FalseStartsColumn, new NumberItem(pupil.falseStarts));
        pupilTable->setItem(row, TooFastColumn, new NumberItem(pupil.tooFast));
        pupilTable->setItem(row, LapsesColumn, new NumberItem(pupil.lapses));
    }
    // Sorts the filled rows at once by the header's current column and direction, so the teacher's
    // choice outlives a change of filter.
    pupilTable->setSortingEnabled(true);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // With one grade chosen the column would say the same in each row.
    pupilTable->setColumnHidden(GradeColumn, !everyGrade);

    overviewChart->showFigures(m_pupils, m_figures);
    pairChart->showPairs(m_pupils);
    // The charts are no widgets and cannot ask for a repaint themselves, so their views are told
    // to paint the new figures.
    chartView->update();
    pairView->update();
    // A folder that could not be read is said where the headline stands,
    // not only in the list below the table.
    const auto folderFailure
        = std::find_if(m_read.unreadableFiles.begin(), m_read.unreadableFiles.end(),
                       [](const UnreadableFile &file) { return file.fileName.isEmpty(); });
    pairedLabel->setText(folderFailure != m_read.unreadableFiles.end()
                             ? UnreadableText(*folderFailure, m_folder)
                             : PairedSentence(m_figures));

    QString text = tr("%1　　%2")
                       .arg(KindFigures(tr("光"), m_figures.lightMean, m_figures.lightMedian,
                                        m_figures.lightFigures.size()),
                            KindFigures(tr("音"), m_figures.soundMean, m_figures.soundMedian,
                                        m_figures.soundFigures.size()));
    // Trials left out of the figures are mentioned only if there are some; both counts then
    // appear, even if one is 0.
    if (m_figures.tooFast > 0 || m_figures.lapses > 0)
        text += tr("　　数字に入れなかった試行：速すぎ %1回・遅すぎ %2回")
                    .arg(m_figures.tooFast)
                    .arg(m_figures.lapses);
    // A line of its own, there only if something was left unread. The second number counts the
    // entries of the list, so a folder that could not be read counts as one.
    if (m_read.skippedLines > 0 || !m_read.unreadableFiles.empty())
        text += tr("\n読み飛ばした行 %1、読めなかったファイル %2")
                    .arg(m_read.skippedLines)
                    .arg(m_read.unreadableFiles.size());
    figuresLabel->setText(text);
}

std::vector<PupilSummary> ClassOverviewWindow::shownPupils() const
{
    std::vector<PupilSummary> shown;
    shown.reserve(m_pupils.size());
    // Follows the rows as they stand now: if sorting has put m_pupils[2] in the top row, it comes
    // first here. Each row needs its name cell, which refresh gives it.
    for (int row = 0; row < pupilTable->rowCount(); ++row)
        shown.push_back(m_pupils[size_t(pupilTable->item(row, NameColumn)->data(Qt::UserRole).toInt())]);
    return shown;
}

ClassReport ClassOverviewWindow::shownReport() const
{
    // The fields go by position, so the order here must match ClassReport's: grade, first and last
    // day of the filter, today, the pupils as sorted, and the class figures.
    return {gradeBox->currentData().toString(),
            fromDate->date(),
            toDate->date(),
            QDate::currentDate(),
            shownPupils(),
            m_figures};
}

bool ClassOverviewWindow::exportTo(const QString &path) const
{
    // QSaveFile writes to a temporary file and puts it in place of the old one only at commit(),
    // so a failed export leaves an earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // The text starts with UTF-8's byte order mark, by which spreadsheet programs recognise the
    // encoding; without it Japanese names may come out garbled.
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + PupilsCsv(shownPupils()).toUtf8();
    // A short count is a failure as much as -1 is: part of a table must not replace a whole one.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void ClassOverviewWindow::exportTable()
{
    // Offered in the documents folder, not the results folder: a file
    // dialog lists its folder on the window thread, and a share may hang.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = QFileDialog::getSaveFileName(this, tr("CSVに書き出す"),
                                                      QDir(documents).filePath(tr("クラスの結果.csv")),
                                                      QStringLiteral("CSV (*.csv)"));
    // An empty path means that the dialog was cancelled, which is no error and needs no message.
    if (path.isEmpty())
        return;
    if (!exportTo(path))
        m_messages.showError(tr("%1 に書き出せませんでした").arg(QDir::toNativeSeparators(path)), this);
}

void ClassOverviewWindow::printOverview()
{
    // A reference to the printer that m_printer hands out, not a copy, so what the dialogs change
    // on it lasts after this method.
    QPrinter &device = m_printer.printer();
    // An AppError from setPortrait and an invalid device end the same way: a message, and no
    // preview is opened.
    try {
        m_printer.setPortrait();
        if (!device.isValid())
            throw AppError(InvalidPrinterMessage());
    } catch (const AppError &error) {
        m_messages.showError(error.message(), this);
        return;
    }
    device.setDocName(tr("ミルトア-クラスの結果"));
    // Built once, before the preview, from the rows as now sorted; each paintRequested prints this
    // same report.
    OverviewReport report(shownReport());
    // A PDF file chosen in the print dialog serves this printout only: the
    // title window's printer stays the printer it was.
    const QString fileBefore = device.outputFileName();
    const QString printerBefore = device.printerName();
    QPrintPreviewDialog preview(&device, this);
    preview.setObjectName(QStringLiteral("overviewPreview"));
    preview.setWindowTitle(tr("印刷プレビュー"));
    // The preview asks for the pages again whenever it needs them, and for the real printout too,
    // so this can run several times. The captures by reference hold because exec() returns only
    // when the preview is closed.
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter *target) {
        if (!report.print(*target))
            m_messages.showError(InvalidPrinterMessage(), &preview);
    });
    preview.exec();
    // Giving back an empty file name turns the device from a PDF file to a real printer again, so
    // the printer's name is set after it. If a file name stood there before, that name alone is
    // put back.
    if (device.outputFileName() != fileBefore) {
        device.setOutputFileName(fileBefore);
        if (fileBefore.isEmpty())
            device.setPrinterName(printerBefore);
    }
}
