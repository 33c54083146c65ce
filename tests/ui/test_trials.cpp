// The trial windows on the offscreen platform: the protocol wired to real
// widgets, feedback windows and sound cues.

#include "app/PlatformBackends.h"
#include "common/PlainDisplayTiming.h"
#include "common/SoundOutput.h"
#include "results/ResultsTableWindow.h"
#include "rules/AppError.h"
#include "rules/ResponseClock.h"
#include "rules/RunTimes.h"
#include "rules/Session.h"
#include "rules/TrialLayout.h"
#include "trials/FalseStartDialog.h"
#include "trials/LightTrialWindow.h"
#include "trials/SoundTrialWindow.h"
#include "trials/StretchedPicture.h"
#include "trials/TigerPicture.h"
#include "trials/TrialResultDialog.h"

#include "DoubleClickInterval.h"
#include "FakeRunRecorder.h"
#include "FakeSoundCues.h"

#include "ModalHelpers.h"
#include "QtPrinters.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class Trials : public ::testing::Test
{
protected:
    void SetUp() override
    {
        session.run.currentRow = 1;
        session.run.waits.setState(0); // the waits 2000, 2060, ... ms
    }
    // Ends the running wait at once.
    static void endWait(TrialWindow *w)
    {
        ASSERT_TRUE(w->waitTimer.isActive());
        w->waitTimer.endNow();
    }
    QString cell(int col) const { return table.cell(col, session.run.currentRow); }
    // The trial window deletes itself when it closes.
    template <class Window> QPointer<Window> open()
    {
        QPointer<Window> w = new Window(session, table, cues, display, recorder);
        w->showTrialWindow();
        return w;
    }

    // The presses here come as soon as their wait began; the double-click
    // test sets the desktop's interval itself.
    const DoubleClickInterval pressesAtOnce{0};
    Session session;
    // Built from the session, so it must be declared after it.
    ResultsTableWindow table{session};
    FakeSoundCues cues;
    PlainDisplayTiming display{QStringLiteral("the offscreen platform")};
    FakeRunRecorder recorder;
    // Another name for the list in cues, which must be declared first; it shows later cues without
    // being read again.
    QStringList &sounds = cues.played;
};

TEST_F(Trials, LightRunThroughTheWindow)
{
    QPointer<LightTrialWindow> w = open<LightTrialWindow>();
    EXPECT_TRUE(table.isVisible());
    EXPECT_EQ(cell(0), QStringLiteral("光の刺激"));
    EXPECT_EQ(w->instructions->text().split(u'\n').size(), 5);

    // A press before Start counts for nothing.
    QTest::mouseClick(w->background, Qt::LeftButton);
    EXPECT_FALSE(w->waitTimer.isActive());

    QTest::mouseClick(w->startButton, Qt::LeftButton);
    EXPECT_FALSE(w->instructions->isVisibleTo(w));
    EXPECT_FALSE(w->startButton->isVisibleTo(w));
    EXPECT_EQ(w->waitTimer.scheduledMs(), 2000);
    EXPECT_EQ(w->tiger->geometry(), StimulusRect(w->frameGeometry().size()));
    // Scaled for its place during the wait: the onset then costs a copy.
    EXPECT_FALSE(w->tiger->isVisible());
    EXPECT_EQ(w->tiger->picture().deviceIndependentSize().toSize(),
              FitPicture(TigerPicture::naturalSize(), w->tiger->size()));

    endWait(w);
    QTRY_VERIFY(w->tiger->isVisible());

    QString trialLabel;
    auto resultShown = OnNextModal([&](QWidget *modal) {
        auto *second = qobject_cast<TrialResultDialog *>(modal);
        ASSERT_TRUE(second);
        trialLabel = second->trialLabel->text();
        QTest::mouseClick(second->okButton, Qt::LeftButton);
    });
    QTest::mouseClick(w->tiger, Qt::RightButton);
    EXPECT_TRUE(*resultShown);
    EXPECT_EQ(trialLabel, QStringLiteral("第１回目"));
    EXPECT_FALSE(w->tiger->isVisible());
    EXPECT_TRUE(cell(1).endsWith(QStringLiteral("m秒")));
    EXPECT_TRUE(sounds.contains(QStringLiteral("kasya")));
    EXPECT_EQ(w->waitTimer.scheduledMs(), 2060);

    // A middle-button press during the wait: the false start with the tiger.
    auto flying = OnNextModal([](QWidget *modal) { EXPECT_TRUE(qobject_cast<FalseStartDialog *>(modal)); });
    QTest::mouseClick(w->background, Qt::MiddleButton);
    EXPECT_TRUE(*flying);
    EXPECT_TRUE(sounds.contains(QStringLiteral("tiger")));
    EXPECT_TRUE(cell(1).isEmpty());
    EXPECT_EQ(session.run.trialTimes[0], 0);
    EXPECT_TRUE(w->waitTimer.isActive());

    w->close();
    EXPECT_EQ(cell(6), QStringLiteral("リタイア"));
    QTRY_VERIFY(w.isNull()); // the window deletes itself
}

TEST_F(Trials, AFalseStartHandledAfterTheTigerCameTakesTheTigerAway)
{
    QPointer<LightTrialWindow> w = open<LightTrialWindow>();
    QTest::mouseClick(w->startButton, Qt::LeftButton);
    // Stamped in the wait, its event handled only once the tiger is out.
    const std::int64_t pressedNs = MonotonicNs();
    endWait(w);
    QTRY_VERIFY(w->tiger->isVisible());
    auto flying = OnNextModal([&](QWidget *) { EXPECT_FALSE(w->tiger->isVisible()); });
    w->protocol().press(pressedNs);
    EXPECT_TRUE(*flying);
    EXPECT_FALSE(w->tiger->isVisible());
    EXPECT_TRUE(w->waitTimer.isActive());
    w->close();
    QTRY_VERIFY(w.isNull());
}

TEST_F(Trials, TheSecondClickOfADoubleClickOnStartOrOkIsNoFalseStart)
{
    const DoubleClickInterval desktop{1500};
    QPointer<LightTrialWindow> w = open<LightTrialWindow>();
    int falseStarts = 0;
    QTimer watch; // any false-start window closes at once, counted
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto *flying = qobject_cast<FalseStartDialog *>(QApplication::activeModalWidget())) {
            ++falseStarts;
            flying->reject();
        }
    });
    watch.start();

    // Start is hidden by the first click; the second lands on the meadow.
    QTest::mouseClick(w->startButton, Qt::LeftButton);
    QTest::mouseDClick(w->background, Qt::LeftButton);
    EXPECT_EQ(falseStarts, 0);
    EXPECT_EQ(w->waitTimer.scheduledMs(), 2000);

    // The result's OK, double-clicked: its second click is on the meadow too.
    endWait(w);
    QTRY_VERIFY(w->tiger->isVisible());
    auto result = OnNextModal([&](QWidget *modal) {
        QTest::mouseClick(qobject_cast<TrialResultDialog *>(modal)->okButton, Qt::LeftButton);
    });
    QTest::mouseClick(w->tiger, Qt::LeftButton);
    ASSERT_TRUE(*result);
    QTest::mouseDClick(w->background, Qt::LeftButton);
    EXPECT_EQ(falseStarts, 0);
    EXPECT_EQ(w->waitTimer.scheduledMs(), 2060);
    EXPECT_FALSE(cell(1).isEmpty());
    EXPECT_EQ(w->protocol().count(), 1);
    w->close();
    QTRY_VERIFY(w.isNull());
}

TEST_F(Trials, TheWindowSaysWhichTrialComesBesideTheStimulus)
{
    QPointer<LightTrialWindow> w = open<LightTrialWindow>();
    EXPECT_FALSE(w->progress->isVisible());
    QTest::mouseClick(w->startButton, Qt::LeftButton);
    EXPECT_TRUE(w->progress->isVisible());
    EXPECT_EQ(w->progress->text(), QStringLiteral("１／５回目"));
    EXPECT_FALSE(w->progress->geometry().intersects(w->tiger->geometry()));
    EXPECT_GE(w->progress->width(), w->progress->sizeHint().width());

    endWait(w);
    QTRY_VERIFY(w->tiger->isVisible());
    auto result = OnNextModal([](QWidget *modal) { modal->close(); });
    // Pressed where the text is: the press is the pupil's answer all the same.
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, w->progress->geometry().center());
    ASSERT_TRUE(*result);
    EXPECT_EQ(w->progress->text(), QStringLiteral("２／５回目"));

    auto flying = OnNextModal([](QWidget *) {});
    QTest::mouseClick(w->background, Qt::LeftButton);
    ASSERT_TRUE(*flying);
    EXPECT_EQ(w->progress->text(), QStringLiteral("フライング！　１回目からやり直します。"));
    EXPECT_TRUE(w->progress->isVisible());
    w->close();
    QTRY_VERIFY(w.isNull());
}

TEST_F(Trials, SoundRunPlaysTheBirdAtOnsetAndTheCrowAtAFalseStart)
{
    QPointer<SoundTrialWindow> w = open<SoundTrialWindow>();
    EXPECT_EQ(cell(0), QStringLiteral("音の刺激"));
    QTest::mouseClick(w->startButton, Qt::LeftButton);

    // The handler does nothing, since the false-start window closes by itself; it only proves that
    // one came up.
    auto flying = OnNextModal([](QWidget *) {});
    QTest::mouseClick(w->background, Qt::LeftButton);
    EXPECT_TRUE(*flying);
    // The whole list is compared, so a bird played before the wait has ended would fail here.
    EXPECT_EQ(sounds, QStringList{QStringLiteral("karasu")});

    endWait(w);
    QTRY_VERIFY(w->sounding());
    EXPECT_EQ(sounds.last(), QStringLiteral("bird"));
    auto result = OnNextModal([](QWidget *modal) { modal->close(); });
    // The second press must not spoil the time the first one recorded.
    QTest::mouseDClick(w->background, Qt::LeftButton); // press and a quick second press
    EXPECT_TRUE(*result);
    EXPECT_FALSE(cell(1).isEmpty());
    w->close();
    QTRY_VERIFY(w.isNull());
}

TEST_F(Trials, ASoundTrialTheBirdMissedSaysWhyAndGoesOnWhenTheSoundIsBack)
{
    QPointer<SoundTrialWindow> w = open<SoundTrialWindow>();
    QTest::mouseClick(w->startButton, Qt::LeftButton);

    // The server is gone when the wait ends: the bird cannot be played.
    cues.playing = false;
    cues.soundStatus = {SoundStatus::State::Unavailable, QStringLiteral("PulseAudio 16.1"),
                        QStringLiteral("Connection terminated")};
    endWait(w);
    QTRY_VERIFY(w->instructions->isVisible());
    EXPECT_FALSE(w->progress->isVisible()); // the reason has the window's word
    EXPECT_TRUE(w->instructions->text().contains(QStringLiteral("鳥の声を再生できませんでした")));
    EXPECT_TRUE(w->instructions->text().contains(QStringLiteral("PulseAudio 16.1：Connection terminated")));
    EXPECT_TRUE(w->startButton->isVisible());
    QTest::mouseClick(w->background, Qt::LeftButton); // nothing to answer
    EXPECT_TRUE(cell(1).isEmpty());
    EXPECT_FALSE(w->waitTimer.isActive());

    // Back again: the window says so by itself.
    cues.playing = true;
    cues.soundStatus.state = SoundStatus::State::Ready;
    QTRY_VERIFY(w->instructions->text().contains(QStringLiteral("音が出るようになりました")));

    // The bird plays, but the stream breaks before it is heard.
    QTest::mouseClick(w->startButton, Qt::LeftButton);
    EXPECT_FALSE(w->instructions->isVisible());
    cues.heard = false;
    endWait(w);
    QTRY_VERIFY(w->sounding());
    QTest::mouseClick(w->background, Qt::LeftButton);
    EXPECT_TRUE(w->instructions->text().contains(QStringLiteral("音が途中で途切れました")));
    EXPECT_TRUE(cell(1).isEmpty());

    // Heard at last: the first trial counts.
    cues.heard = true;
    QTest::mouseClick(w->startButton, Qt::LeftButton);
    endWait(w);
    QTRY_VERIFY(w->sounding());
    auto result = OnNextModal([](QWidget *modal) { modal->close(); });
    QTest::mouseClick(w->background, Qt::LeftButton);
    EXPECT_TRUE(*result);
    EXPECT_FALSE(cell(1).isEmpty());
    w->close();
    QTRY_VERIFY(w.isNull());
}

TEST_F(Trials, ASoundRunWithoutAnyOutputSaysSoAtOnce)
{
    // Set before the window opens, because the message is expected as soon as it is up.
    cues.soundStatus = {SoundStatus::State::Unavailable, QStringLiteral("PulseAudio"),
                        QStringLiteral("Connection refused")};
    QPointer<SoundTrialWindow> w = open<SoundTrialWindow>();
    EXPECT_TRUE(w->instructions->text().contains(QStringLiteral("音の刺激は測定できません")));
    QTest::mouseClick(w->startButton, Qt::LeftButton);
    EXPECT_FALSE(w->waitTimer.isActive());
    EXPECT_TRUE(w->startButton->isVisible());
    w->close();
    EXPECT_EQ(cell(6), QStringLiteral("リタイア"));
    QTRY_VERIFY(w.isNull());
}

TEST_F(Trials, FiveValidTrialsCloseTheWindowAfterTheLastResult)
{
    QPointer<LightTrialWindow> w = open<LightTrialWindow>();
    QTest::mouseClick(w->startButton, Qt::LeftButton);
    for (int trial = 1; trial <= 5; ++trial) {
        endWait(w);
        QTRY_VERIFY(w->tiger->isVisible());
        bool openWhileShown = false;
        auto shown = OnNextModal([&](QWidget *modal) {
            // Read while the result window is up: after the fifth trial too, the trial window must
            // stay until its result is dismissed.
            openWhileShown = w && w->isVisible();
            modal->close();
        });
        QTest::mouseClick(w->tiger, Qt::LeftButton);
        ASSERT_TRUE(*shown);
        EXPECT_TRUE(openWhileShown);
        // After the fifth result the window closes, so only the first four rounds expect it to be
        // open.
        if (trial < 5)
            ASSERT_TRUE(w && w->isVisible());
    }
    EXPECT_TRUE(cell(6).endsWith(QStringLiteral("m秒")));
    // The last cell must be the average worked out from the times in the session.
    EXPECT_EQ(cell(6), RunAverageText(session.run.trialTimes));
    QTRY_VERIFY(w.isNull());
}

TEST_F(Trials, ResultWindowKeepsItsTimeTwentyPixelsFromTheRight)
{
    TrialResultDialog dialog(nullptr);
    dialog.setTexts(QStringLiteral("第３回目"), TimeText(12345));
    // 12345 ms splits into 12 seconds and 345 milliseconds.
    EXPECT_EQ(dialog.timeLabel->text(), QStringLiteral("12秒　345m秒"));
    EXPECT_EQ(dialog.timeLabel->x() + dialog.timeLabel->width(), dialog.outerSize().width() - 20);
}

TEST_F(Trials, ResultWindowShowsEveryTimeWhole)
{
    // An ordinary time keeps the design's font and place; longer ones, up to
    // the longest a trial can have, shrink until they fit between the trial
    // label's left edge and 20 px short of the outer width.
    TrialResultDialog design(nullptr);
    // Taken from a dialog that is given no texts, so nothing has shrunk its font.
    const QFont designFont = design.timeLabel->font();
    for (const std::int32_t ms : {287, 999, 14440, 99999, MaxTrialTimeMs}) {
        TrialResultDialog dialog(nullptr);
        dialog.setTexts(QStringLiteral("第１回目"), TimeText(ms));
        const QLabel *label = dialog.timeLabel;
        EXPECT_EQ(label->text(), TimeText(ms));
        EXPECT_GE(label->width(), label->sizeHint().width()) << ms;
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << ms;
        EXPECT_GE(label->x(), dialog.trialLabel->x()) << ms;
        EXPECT_EQ(label->x() + label->width(), dialog.outerSize().width() - 20) << ms;
        EXPECT_LE(label->y() + label->height(), dialog.panel->height()) << ms;
        // 287 and 999 are below a second and must keep the design; the longer times may use a
        // smaller font.
        if (ms < 1000) {
            EXPECT_EQ(label->font(), designFont) << ms;
            EXPECT_EQ(label->y(), 40) << ms;
        }
    }
}

TEST_F(Trials, FalseStartWindowClosesItselfAfterASecond)
{
    // The second counts from the window's creation and never ends early.
    QElapsedTimer elapsed;
    // Started before the dialog is built, so the measured span covers the timer's whole run.
    elapsed.start();
    FalseStartDialog dialog(cues, QStringLiteral("tiger"), nullptr);
    EXPECT_EQ(dialog.size(), QSize(308, 64));
    EXPECT_EQ(dialog.warning->text(), QStringLiteral("フライング!!"));
    // Qt's coarse timers may fire up to five percent early, which could end the second after 950
    // ms.
    EXPECT_EQ(dialog.closeTimer.timerType(), Qt::PreciseTimer);
    dialog.exec();
    EXPECT_GE(elapsed.elapsed(), 1000);
    EXPECT_EQ(sounds, QStringList{QStringLiteral("tiger")});
    EXPECT_EQ(FalseStartSound(StimulusKind::Light), QStringLiteral("tiger"));
    EXPECT_EQ(FalseStartSound(StimulusKind::Sound), QStringLiteral("karasu"));
}

TEST(SoundOutput, PlaysNamesInAnyCaseAndRefusesUnknownNames)
{
    // The outputs this build chooses, closed, then open (silent where there
    // is no sound device): playing returns at once and never fails for the
    // four cues.
    const std::unique_ptr<SoundOutput> output = ChooseSoundOutput();
    // The first pass plays on the closed output, the second on the open one.
    for (int opened = 0; opened < 2; ++opened) {
        // The bird comes twice so that a repeated cue is covered, and the mixed case shows that
        // names are matched without regard to it.
        for (const char *name : {"bird", "KASYA", "Tiger", "karasu", "bird"})
            EXPECT_NO_THROW(output->playCue(QString::fromLatin1(name)));
        // An unknown name is refused even while the output is closed.
        EXPECT_THROW(output->playCue(QStringLiteral("cuckoo")), AppError);
        output->open();
    }
}

} // namespace
