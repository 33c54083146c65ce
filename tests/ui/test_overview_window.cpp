// The class overview window on the offscreen platform: reading the results
// folder off the window thread, the table and its order, the figures and
// the light-versus-sound sentence, and the window on a small screen (CTest
// runs OverviewOnScreen again on screens of 1024×768 and 1366×768 at a
// scale factor of 1.5).

#include "results/ClassOverviewWindow.h"
#include "results/OverviewChart.h"
#include "results/PairChart.h"
#include "results/ResultsPrinter.h"
#include "rules/AppInfo.h"
#include "rules/RunRecord.h"
#include "rules/TextCleaning.h"

#include "ChartChecks.h"
#include "FakeMessageBoxes.h"
#include "ModalHelpers.h"
#include "QtPrinters.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QSemaphore>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace {

constexpr int LoadTimeoutMs = 30000;

void WaitLoaded(ClassOverviewWindow &overview)
{
    QTRY_VERIFY_WITH_TIMEOUT(overview.isLoaded(), LoadTimeoutMs);
}

void Record(const QString &folder, const char *grade, int number, const char *name, StimulusKind kind,
            TrialTimeArray times, int measured = 5)
{
    const RunRecord run{QDateTime(QDate(2026, 12, 14), QTime(10, 0)),
                        {QString::fromUtf8(grade), number, QString::fromUtf8(name)},
                        {kind, times, measured, measured == 5, 0},
                        QStringLiteral("PC-01"),
                        VersionText,
                        RunId()};
    ASSERT_EQ(AppendRunRecord(folder, run), QString());
}

QStringList Column(const QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << table->item(row, column)->text();
    return texts;
}

// A results folder that hangs: the read waits until the test lets it go.
TEST(OverviewWindow, ReadsTheFolderOffTheWindowThreadAndClosesWhileAReadHangs)
{
    QSemaphore entered, letGo;
    std::atomic<bool> onWindowThread{true};
    QPointer<QThread> readerThread;
    QThread *const windowThread = QThread::currentThread();
    const auto hanging = [&](const QString &) {
        readerThread = QThread::currentThread();
        onWindowThread = QThread::currentThread() == windowThread;
        entered.release();
        letGo.acquire();
        return ResultsRead{};
    };
    ResultsPrinter printer;
    FakeMessageBoxes boxes;
    {
        ClassOverviewWindow overview(QStringLiteral("/share/結果"), printer, boxes, nullptr, hanging);
        overview.show();
        ASSERT_TRUE(entered.tryAcquire(1, LoadTimeoutMs));
        EXPECT_FALSE(onWindowThread);
        // The window answers while the read hangs, and says it is reading.
        QCoreApplication::processEvents();
        EXPECT_FALSE(overview.isLoaded());
        EXPECT_EQ(overview.figuresLabel->text(), QStringLiteral("読み込み中…"));
        EXPECT_EQ(overview.pupilTable->rowCount(), 0);
        EXPECT_FALSE(overview.exportButton->isEnabled());
        EXPECT_FALSE(overview.printButton->isEnabled());
        EXPECT_TRUE(overview.closeButton->isEnabled());
        QTest::mouseClick(overview.closeButton, Qt::LeftButton);
        EXPECT_FALSE(overview.isVisible());
    }
    // The window is gone; the read ends later, and its thread with it.
    letGo.release();
    QTRY_VERIFY_WITH_TIMEOUT(readerThread.isNull(), LoadTimeoutMs);
    EXPECT_TRUE(boxes.messages.empty());
}

TEST(OverviewWindow, ShowsValidFiguresTheCountsLeftOutAndTheLightVersusSoundSentence)
{
    QTemporaryDir folder;
    const QString path = folder.path();
    Record(path, "２年", 1201, "山田", StimulusKind::Light, {250, 14440, 260, 270, 280});
    Record(path, "２年", 1201, "山田", StimulusKind::Sound, {200, 210, 220, 230, 240});
    Record(path, "２年", 1202, "佐藤", StimulusKind::Light, {305, 315, 325, 335, 345});
    Record(path, "２年", 1202, "佐藤", StimulusKind::Sound, {350, 60, 0, 0, 0}, 2);
    Record(path, "２年", 1203, "鈴木", StimulusKind::Sound, {240, 240, 240, 240, 240});
    ResultsPrinter printer;
    FakeMessageBoxes boxes;
    ClassOverviewWindow overview(path, printer, boxes);
    WaitLoaded(overview);
    ASSERT_EQ(overview.pupilTable->rowCount(), 3);
    using W = ClassOverviewWindow;
    EXPECT_EQ(Column(overview.pupilTable, W::NameColumn),
              (QStringList{QStringLiteral("山田"), QStringLiteral("佐藤"), QStringLiteral("鈴木")}));
    // 山田's look away is counted, not taken into the figure.
    EXPECT_EQ(Column(overview.pupilTable, W::LightFigureColumn), (QStringList{"265", "325", ""}));
    EXPECT_EQ(Column(overview.pupilTable, W::LapsesColumn), (QStringList{"1", "0", "0"}));
    EXPECT_EQ(Column(overview.pupilTable, W::TooFastColumn), (QStringList{"0", "1", "0"}));
    EXPECT_EQ(Column(overview.pupilTable, W::SoundBestColumn), (QStringList{"200", "350", "240"}));
    EXPECT_TRUE(
        overview.figuresLabel->text().contains(QStringLiteral("光：平均 295 ms・中央値 295 ms（2人）")))
        << overview.figuresLabel->text().toStdString();
    EXPECT_TRUE(overview.figuresLabel->text().contains(QStringLiteral("速すぎ 1回・遅すぎ 1回")));
    EXPECT_EQ(overview.pairedLabel->text(), QStringLiteral("音の方が速かった人：２人中１人"));
    // What the figures are, with both bounds, on the screen itself.
    EXPECT_TRUE(overview.explanationLabel->isVisibleTo(&overview));
    EXPECT_TRUE(overview.explanationLabel->text().contains(QStringLiteral("中央値")));
    EXPECT_TRUE(overview.explanationLabel->text().contains(QStringLiteral("1000 ms")));
    EXPECT_TRUE(overview.explanationLabel->text().contains(QStringLiteral("100 ms")));
    const QString header = overview.pupilTable->horizontalHeaderItem(W::LightFigureColumn)->text();
    EXPECT_TRUE(header.contains(QStringLiteral("中央値")) && header.contains(QStringLiteral("ms")))
        << header.toStdString();

    // The mean is explained in the legend (the marks, not the boxes the axis
    // names; no outliers here), set with the figures, and no chart text is
    // smaller than the table's.
    EXPECT_EQ(overview.overviewChart->legendTexts(),
              (QStringList{QStringLiteral("ひとりひとり"), QStringLiteral("クラスの平均")}));
    const int tableText = QFontInfo(overview.pupilTable->font()).pixelSize();
    for (ClassChart *chart :
         {static_cast<ClassChart *>(overview.overviewChart), static_cast<ClassChart *>(overview.pairChart)}) {
        EXPECT_GE(QFontInfo(chart->titleFont()).pixelSize(), tableText);
        EXPECT_GE(QFontInfo(chart->textFont()).pixelSize(), tableText);
    }
    // Each chart's pupils: two in the pairs, every figure in the spread.
    EXPECT_EQ(overview.pairChart->points().size(), 2u);
    EXPECT_EQ(overview.overviewChart->marks()[0].points.size(), 2u);
    EXPECT_EQ(overview.overviewChart->marks()[1].points.size(), 3u);
}

// The charts at the window's smallest size, with an outlier in the legend:
// every title, label and legend entry whole.
TEST(OverviewWindow, NothingOfTheChartsIsCutAtTheSmallestSize)
{
    QTemporaryDir folder;
    const QString path = folder.path();
    for (int i = 1; i <= 12; ++i) {
        const int light = i == 12 ? 900 : 250 + 5 * i, sound = 240 + 3 * i;
        Record(path, "２年", 1200 + i, "山田", StimulusKind::Light, {light, light, light, light, light});
        Record(path, "２年", 1200 + i, "山田", StimulusKind::Sound, {sound, sound, sound, sound, sound});
    }
    ResultsPrinter printer;
    FakeMessageBoxes boxes;
    ClassOverviewWindow overview(path, printer, boxes);
    overview.show();
    WaitLoaded(overview);
    overview.resize(1, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(overview.overviewChart->legendTexts().size(), 3);
    for (const ClassChart *chart : {static_cast<const ClassChart *>(overview.overviewChart),
                                    static_cast<const ClassChart *>(overview.pairChart)})
        ExpectNothingCut(*chart);
}

// The names in the order the CSV file lists them.
QStringList NamesInCsv(const QString &path, const QStringList &names)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList order;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n'))
        for (const QString &name : names)
            if (line.contains(name))
                order << name;
    return order;
}

// The export and the printed report keep the table's order: by number at
// first (pupils of every grade mixed), then by the column the teacher
// clicks, either way.
TEST(OverviewWindow, ExportAndReportKeepTheOrderTheTableShows)
{
    QTemporaryDir folder;
    const QString path = folder.path();
    Record(path, "３年", 1102, "鈴木", StimulusKind::Light, {230, 230, 230, 230, 230});
    Record(path, "２年", 1114, "田中", StimulusKind::Light, {310, 310, 310, 310, 310});
    Record(path, "２年", 0, "佐藤", StimulusKind::Light, {270, 270, 270, 270, 270});
    Record(path, "２年", 1101, "山田", StimulusKind::Light, {290, 290, 290, 290, 290});
    const QStringList names{QStringLiteral("山田"), QStringLiteral("鈴木"), QStringLiteral("田中"),
                            QStringLiteral("佐藤")};
    ResultsPrinter printer;
    FakeMessageBoxes boxes;
    ClassOverviewWindow overview(path, printer, boxes);
    overview.show();
    WaitLoaded(overview);
    using W = ClassOverviewWindow;
    const auto checkOrder = [&](const QStringList &expected) {
        EXPECT_EQ(Column(overview.pupilTable, W::NameColumn), expected);
        const QString csv = folder.filePath(QStringLiteral("order.csv"));
        ASSERT_TRUE(overview.exportTo(csv));
        EXPECT_EQ(NamesInCsv(csv, names), expected);
        QStringList reported;
        for (const PupilSummary &pupil : overview.shownReport().pupils)
            reported << pupil.name;
        EXPECT_EQ(reported, expected);
    };
    checkOrder(names);

    QHeaderView *header = overview.pupilTable->horizontalHeader();
    const QPoint lightFigure(header->sectionViewportPosition(W::LightFigureColumn)
                                 + header->sectionSize(W::LightFigureColumn) / 2,
                             header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, lightFigure);
    ASSERT_EQ(header->sortIndicatorSection(), W::LightFigureColumn);
    QStringList byLight{QStringLiteral("鈴木"), QStringLiteral("佐藤"), QStringLiteral("山田"),
                        QStringLiteral("田中")};
    if (header->sortIndicatorOrder() == Qt::DescendingOrder)
        std::reverse(byLight.begin(), byLight.end());
    checkOrder(byLight);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, lightFigure);
    std::reverse(byLight.begin(), byLight.end());
    checkOrder(byLight);
}

// A results folder that is not there, or is a file: the headline at the
// top says so, and the list below the table too.
TEST(OverviewWindow, AFolderThatCannotBeReadIsSaidInTheHeadline)
{
    QTemporaryDir scratch;
    const QString file = scratch.filePath(QStringLiteral("結果.csv"));
    QFile(file).open(QIODevice::WriteOnly);
    struct Case {
        QString folder, reason;
    };
    for (const Case &c : {Case{scratch.filePath(QStringLiteral("なし")), QStringLiteral("見つかりません")},
                          Case{file, QStringLiteral("フォルダーではありません")}}) {
        ResultsPrinter printer;
        FakeMessageBoxes boxes;
        ClassOverviewWindow overview(c.folder, printer, boxes);
        overview.show();
        WaitLoaded(overview);
        const QString said
            = QStringLiteral("結果フォルダー %1：%2").arg(QDir::toNativeSeparators(c.folder), c.reason);
        EXPECT_EQ(overview.pairedLabel->text(), said);
        EXPECT_TRUE(overview.pairedLabel->isVisible());
        ASSERT_EQ(overview.unreadableList->count(), 1);
        EXPECT_EQ(overview.unreadableList->item(0)->text(), said);
    }
}

TEST(OverviewWindow, PrintingWithNoPrinterSaysWhatToDoOnceAndOpensNoPreview)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed here";
    QTemporaryDir folder;
    Record(folder.path(), "２年", 1201, "山田", StimulusKind::Light, {250, 260, 270, 280, 290});
    ResultsPrinter printer;
    FakeMessageBoxes boxes;
    ClassOverviewWindow overview(folder.path(), printer, boxes);
    WaitLoaded(overview);
    // A preview would run its own loop inside printOverview, and be closed.
    auto previewed = OnNextModal([](QWidget *modal) { modal->close(); });
    overview.printOverview();
    EXPECT_FALSE(*previewed);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].kind, FakeMessageBoxes::Kind::Error);
    EXPECT_EQ(boxes.messages[0].text, ErrorBoxText(NoPrinterMessage()));
}

// The window as a teacher opens it on the screen this test runs on: inside
// the screen's free area with every button and the class figures, the
// table by number ascending (pupils without one last), the grade column
// while every grade is shown.
TEST(OverviewOnScreen, FitsTheScreenOpensByNumberAndShowsTheGradeForEveryGrade)
{
    QTemporaryDir folder;
    const QString path = folder.path();
    Record(path, "２年", 1114, "田中", StimulusKind::Light, {250, 260, 270, 280, 290});
    Record(path, "２年", 1101, "山田", StimulusKind::Light, {250, 260, 270, 280, 290});
    Record(path, "２年", 0, "佐藤", StimulusKind::Sound, {250, 260, 270, 280, 290});
    Record(path, "３年", 0, "佐藤", StimulusKind::Light, {250, 260, 270, 280, 290});
    Record(path, "３年", 1102, "鈴木", StimulusKind::Light, {250, 260, 270, 280, 290});
    ResultsPrinter printer;
    FakeMessageBoxes boxes;
    ClassOverviewWindow overview(path, printer, boxes);
    overview.show();
    WaitLoaded(overview);
    QCoreApplication::processEvents();

    const QRect screen = overview.screen()->availableGeometry();
    SCOPED_TRACE(QStringLiteral("screen %1×%2 at scale %3")
                     .arg(screen.width())
                     .arg(screen.height())
                     .arg(qgetenv("QT_SCALE_FACTOR").isEmpty() ? QByteArray("1") : qgetenv("QT_SCALE_FACTOR"))
                     .toStdString());
    EXPECT_TRUE(screen.contains(overview.frameGeometry()));
    const auto onScreen = [&](const QWidget *widget) {
        return widget->isVisible()
            && screen.contains(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
    };
    for (const QWidget *widget : std::initializer_list<const QWidget *>{
             overview.exportButton, overview.printButton, overview.closeButton, overview.figuresLabel})
        EXPECT_TRUE(onScreen(widget))
            << widget->metaObject()->className() << " " << widget->property("text").toString().toStdString();

    using W = ClassOverviewWindow;
    EXPECT_EQ(Column(overview.pupilTable, W::NumberColumn), (QStringList{"1101", "1102", "1114", "", ""}));
    EXPECT_FALSE(overview.pupilTable->isColumnHidden(W::GradeColumn));
    EXPECT_EQ(Column(overview.pupilTable, W::GradeColumn).mid(3),
              (QStringList{QStringLiteral("２年"), QStringLiteral("３年")}));
    overview.gradeBox->setCurrentText(QStringLiteral("３年"));
    EXPECT_TRUE(overview.pupilTable->isColumnHidden(W::GradeColumn));
    EXPECT_EQ(Column(overview.pupilTable, W::NumberColumn), (QStringList{"1102", ""}));
    overview.gradeBox->setCurrentIndex(0);
    EXPECT_FALSE(overview.pupilTable->isColumnHidden(W::GradeColumn));
    EXPECT_EQ(overview.pupilTable->rowCount(), 5);
}

} // namespace
