// The run protocol in fake time: waits, onsets, presses, false starts and
// closing at every state, for both kinds of run.

#include "rules/FontFitting.h"
#include "rules/RunProtocol.h"
#include "rules/RunTimes.h"
#include "rules/TrialLayout.h"
#include "rules/WindowPlacement.h"

#include "FakeClock.h"
#include "FakeRunRecorder.h"
#include "FakeRunTable.h"
#include "FakeTrialView.h"
#include "FakeWaitTimer.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class Protocol : public ::testing::TestWithParam<StimulusKind>
{
protected:
    void SetUp() override
    {
        run.currentRow = 1;
        run.waits.setState(0); // the waits 2000, 2060, 3720, 2400, 2540 ms
        view.clock = &clock;
        timer.clock = &clock;
        open();
    }
    void open()
    {
        protocol = std::make_unique<RunProtocol>(GetParam(), clock, timer, view, table, run, recorder,
                                                 doubleClickMs);
        view.protocol = protocol.get();
        protocol->create();
    }
    // The wait ends, and the pupil answers after ms.
    void respond(int ms)
    {
        ASSERT_TRUE(timer.running);
        protocol->waitElapsed();
        clock.ms += ms;
        protocol->press();
        clock.ms += 1000;
    }
    QString cell(int col) const { return table.cell(col, run.currentRow); }

    RunState run;
    FakeClock clock;
    FakeWaitTimer timer;
    FakeRunTable table{run};
    FakeTrialView view;
    FakeRunRecorder recorder;
    // Most presses here come at the very moment their wait began: no double
    // click is filtered unless a test sets the desktop's interval.
    int doubleClickMs = 0;
    std::unique_ptr<RunProtocol> protocol;
};

TEST_P(Protocol, AWholeRunWritesFiveTimesAndTheAverage)
{
    protocol->start();
    for (int ms : {250, 260, 270, 281, 300})
        respond(ms);
    EXPECT_EQ(protocol->state(), TrialState::Closed);
    EXPECT_EQ(view.closes, 1);
    EXPECT_EQ(cell(0), StimulusName(GetParam()));
    EXPECT_EQ(cell(1), QStringLiteral("250m秒"));
    EXPECT_EQ(cell(5), QStringLiteral("300m秒"));
    EXPECT_EQ(cell(6), QStringLiteral("272m秒"));
    EXPECT_EQ(run.trialTimes, (TrialTimeArray{250, 260, 270, 281, 300}));
    ASSERT_EQ(view.results.size(), 5);
    EXPECT_EQ(view.results[0], QStringLiteral("第１回目 250m秒"));
    EXPECT_EQ(view.results[4], QStringLiteral("第５回目 300m秒"));
    EXPECT_EQ(timer.intervals, (std::vector<int>{2000, 2060, 3720, 2400, 2540}));
}

TEST_P(Protocol, OnsetIsReadRightAfterTheStimulusIsPresented)
{
    protocol->start();
    const int before = clock.reads;
    protocol->waitElapsed();
    EXPECT_EQ(view.readsAtPresent, before);
    EXPECT_EQ(clock.reads, before + 1);
    EXPECT_EQ(view.log.back(), "present");
    EXPECT_FALSE(timer.running);
}

TEST_P(Protocol, StampedOnsetsAndPressesAreTakenAsStamped)
{
    // The platform knows when the stimulus came out and when the press was
    // made; the clock is not read at all, however late the events are handled.
    protocol->start();
    view.onsetNs = 5'000'000'000;
    protocol->waitElapsed();
    const int reads = clock.reads;
    clock.ms += 60'000;
    protocol->press(5'000'000'000 + 287'500'000);
    EXPECT_EQ(clock.reads, reads);
    EXPECT_EQ(cell(1), QStringLiteral("288m秒"));
    EXPECT_EQ(run.trialTimes[0], 288);
}

TEST_P(Protocol, APressStampedBeforeTheOnsetIsAFalseStart)
{
    // The press came in the wait, but its event is handled after the timer's.
    protocol->start();
    view.onsetNs = 5'000'000'000;
    protocol->waitElapsed();
    protocol->press(5'000'000'000 - 3'000'000);
    EXPECT_EQ(view.falseStarts, 1);
    EXPECT_TRUE(view.results.isEmpty());
    EXPECT_TRUE(cell(1).isEmpty());
    EXPECT_TRUE(timer.running);
    // A press stamped at the onset itself counts.
    protocol->waitElapsed();
    protocol->press(5'000'000'000);
    EXPECT_EQ(view.results, QStringList{QStringLiteral("第１回目 0m秒")});
}

TEST_P(Protocol, AFalseStartAfterTheOnsetWithdrawsTheStimulus)
{
    // The press was stamped in the wait and handled after the stimulus came
    // out: the stimulus goes before the warning, and the next wait begins
    // without it.
    protocol->start();
    view.onsetNs = 5'000'000'000;
    protocol->waitElapsed();
    view.log.clear();
    protocol->press(5'000'000'000 - 3'000'000);
    EXPECT_EQ(view.log, (std::vector<std::string>{"withdraw", "flying", "front"}));
    EXPECT_EQ(protocol->state(), TrialState::Waiting);
}

// A double click on Start or on the result window's OK: its second click
// lands on the trial window in the wait the first one began. Within the
// desktop's double-click interval of the wait's start (by the press's own
// time) a press is no response at all; later in the wait it is a false start,
// as is any press in a wait that a false start's window began.
TEST_P(Protocol, TheSecondClickOfADoubleClickIsNoFalseStart)
{
    doubleClickMs = 400;
    enum Began { AtStart, AtOk, AfterAFalseStart };
    const struct {
        const char *what;
        Began began;        // what began the wait
        int pressedAfterMs; // after the wait began
        bool stamped;       // the display server stamped the press
        bool falseStart;
    } cases[] = {
        {"Start, a quick second click", AtStart, 150, false, false},
        {"Start, stamped just inside the interval", AtStart, 399, true, false},
        {"Start, stamped before the wait began, handled after", AtStart, -30, true, false},
        {"Start, stamped at the interval's end", AtStart, 400, true, true},
        {"OK, a quick second click", AtOk, 200, false, false},
        {"OK, stamped just inside the interval, handled late", AtOk, 399, true, false},
        {"OK, a press later in the wait", AtOk, 1000, false, true},
        {"OK, stamped later in the wait", AtOk, 700, true, true},
        {"a false start's window, a quick press", AfterAFalseStart, 150, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open();
        protocol->start();
        if (c.began == AtOk) {
            protocol->waitElapsed();
            clock.ms += 250;
            protocol->press(); // the result window's OK begins the next wait
        } else if (c.began == AfterAFalseStart) {
            clock.ms += 1000;
            protocol->press(); // the false start's window closes, and the next wait begins
        }
        view.falseStarts = 0;
        table.raised = 0;
        const std::int64_t waitBeganNs = clock.monotonicNs();
        const size_t waits = timer.intervals.size();
        if (c.stamped) {
            clock.ms += std::max(c.pressedAfterMs, 0) + 20; // handled a little later
            protocol->press(waitBeganNs + std::int64_t(c.pressedAfterMs) * 1'000'000);
        } else {
            clock.ms += c.pressedAfterMs;
            protocol->press();
        }
        EXPECT_EQ(view.falseStarts, c.falseStart ? 1 : 0);
        EXPECT_EQ(table.raised, c.falseStart ? 1 : 0);
        EXPECT_TRUE(timer.running);
        // An ignored press leaves the wait as it runs; a false start begins
        // another.
        EXPECT_EQ(timer.intervals.size(), waits + (c.falseStart ? 1 : 0));
        EXPECT_EQ(protocol->state(), TrialState::Waiting);
        // The wait goes on to its stimulus, and the answer counts.
        const int before = protocol->count();
        protocol->waitElapsed();
        clock.ms += 300;
        protocol->press();
        EXPECT_EQ(protocol->count(), c.falseStart ? 1 : before + 1);
        EXPECT_EQ(view.results.back(), TrialLabel(protocol->count()) + QStringLiteral(" 300m秒"));
        protocol->closeQuery();
        clock.ms += 1000;
    }
}

// A desktop set to a very slow double click still leaves most of the wait
// to false starts: the interval counts for a second at most.
TEST_P(Protocol, AVeryLongDoubleClickIntervalCountsForASecondAtMost)
{
    doubleClickMs = 5000;
    open();
    protocol->start();
    clock.ms += 999;
    protocol->press();
    EXPECT_EQ(view.falseStarts, 0);
    clock.ms += 100; // still the same wait, 1,099 ms after its start
    protocol->press();
    EXPECT_EQ(view.falseStarts, 1);
}

TEST_P(Protocol, ThePressIsReadBeforeAnythingElse)
{
    protocol->start();
    protocol->waitElapsed();
    clock.ms += 300;
    view.duringModal = [&] { clock.ms += 5000; }; // slow work after the press
    protocol->press();
    EXPECT_EQ(run.trialTimes[0], 300);
}

TEST_P(Protocol, AFifthResultIsShownBeforeTheWindowCloses)
{
    protocol->start();
    view.duringModal = [&] { EXPECT_EQ(view.closes, 0); };
    for (int i = 0; i < 5; ++i)
        respond(200);
    EXPECT_EQ(view.closes, 1);
}

TEST_P(Protocol, FalseStartAfterTwoTrialsStartsTheRunAgain)
{
    protocol->start();
    respond(250);
    respond(260);
    protocol->press(); // during the third wait
    EXPECT_EQ(view.falseStarts, 1);
    for (int col = 1; col <= 6; ++col)
        EXPECT_TRUE(cell(col).isEmpty());
    EXPECT_EQ(cell(0), StimulusName(GetParam()));
    EXPECT_EQ(run.trialTimes, (TrialTimeArray{0, 0, 0, 0, 0}));
    EXPECT_TRUE(timer.running);
    respond(270);
    EXPECT_EQ(view.results.back(), QStringLiteral("第１回目 270m秒"));
    EXPECT_EQ(cell(1), QStringLiteral("270m秒"));
}

TEST_P(Protocol, EveryWaitSaysWhichTrialComesOrThatTheRunStartsAgain)
{
    protocol->start();
    EXPECT_EQ(view.progress, QStringList{QStringLiteral("１／５回目")});
    respond(250);
    respond(260);
    protocol->press(); // a false start in the third wait
    protocol->press(); // and another in the wait after it
    for (int ms : {270, 281, 300, 310})
        respond(ms);
    const QString again = QStringLiteral("フライング！　１回目からやり直します。");
    EXPECT_EQ(
        view.progress,
        (QStringList{QStringLiteral("１／５回目"), QStringLiteral("２／５回目"), QStringLiteral("３／５回目"),
                     again, again, QStringLiteral("２／５回目"), QStringLiteral("３／５回目"),
                     QStringLiteral("４／５回目"), QStringLiteral("５／５回目")}));
    // Said when a wait begins, never at the onset or the press.
    const qsizetype said = view.progress.size();
    protocol->waitElapsed();
    EXPECT_EQ(view.progress.size(), said);
}

TEST_P(Protocol, PressesBeforeStartOnlyBringTheTableForward)
{
    protocol->press();
    protocol->press();
    EXPECT_EQ(view.falseStarts, 0);
    EXPECT_EQ(table.raised, 2);
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(protocol->state(), TrialState::Ready);
}

TEST_P(Protocol, ClosingBeforeStartMarksTheRunGivenUp)
{
    protocol->closeQuery();
    EXPECT_EQ(cell(0), StimulusName(GetParam()));
    for (int col = 1; col <= 5; ++col)
        EXPECT_TRUE(cell(col).isEmpty());
    EXPECT_EQ(cell(6), QStringLiteral("リタイア"));
}

TEST_P(Protocol, ClosingDuringTheWaitAfterThreeTrialsKeepsTheirTimes)
{
    protocol->start();
    for (int ms : {250, 260, 270})
        respond(ms);
    protocol->closeQuery();
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(cell(3), QStringLiteral("270m秒"));
    EXPECT_TRUE(cell(4).isEmpty());
    EXPECT_EQ(cell(6), QStringLiteral("リタイア"));
    protocol->waitElapsed(); // a tick that was already queued does nothing
    protocol->press();
    EXPECT_EQ(cell(6), QStringLiteral("リタイア"));
    EXPECT_EQ(protocol->count(), 3);
}

TEST_P(Protocol, ClosingWhileAFeedbackWindowIsUpNeverTouchesTheRowAgain)
{
    protocol->start();
    respond(250);
    view.duringModal = [&] { protocol->closeQuery(); };
    protocol->press(); // false start, and the window is closed meanwhile
    EXPECT_EQ(cell(1), QStringLiteral("250m秒"));
    EXPECT_EQ(cell(6), QStringLiteral("リタイア"));
    EXPECT_FALSE(timer.running);
}

TEST_P(Protocol, HammeringTheMouseNeverMisnumbersATrial)
{
    protocol->start();
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 5; ++i)
            protocol->press(); // presses in the wait: false starts
        if (round % 7 == 6 && protocol->state() == TrialState::Waiting) {
            protocol->waitElapsed();
            clock.ms += 200;
            protocol->press();
            protocol->press(); // the next wait has begun: a false start again
        }
        ASSERT_GE(protocol->count(), 0);
        ASSERT_LE(protocol->count(), 1);
        for (int col = protocol->count() + 1; col <= 6; ++col)
            ASSERT_TRUE(cell(col).isEmpty());
        for (int k = protocol->count(); k < 5; ++k)
            ASSERT_EQ(run.trialTimes[size_t(k)], 0);
    }
    EXPECT_EQ(run.currentRow, 1);
}

TEST_P(Protocol, ALateResponseIsStillValid)
{
    protocol->start();
    respond(1284);
    EXPECT_EQ(cell(1), QStringLiteral("1秒　284m秒"));
}

TEST_P(Protocol, WaitsRunOnAcrossRunsAndTheNextRunOpensANewRow)
{
    protocol->start();
    respond(250);
    protocol->closeQuery();
    open();
    protocol->start();
    EXPECT_EQ(run.currentRow, 2);
    EXPECT_EQ(timer.intervals, (std::vector<int>{2000, 2060, 3720}));
}

TEST_P(Protocol, EveryRunThatEndsIsRecordedWithItsFalseStarts)
{
    protocol->start();
    respond(250);
    protocol->press(); // a false start: the run begins again
    for (int ms : {250, 260, 270, 281, 300})
        respond(ms);
    ASSERT_EQ(recorder.runs.size(), 1u);
    const RunOutcome &done = recorder.runs[0];
    EXPECT_EQ(done.kind, GetParam());
    EXPECT_TRUE(done.completed);
    EXPECT_EQ(done.measured, 5);
    EXPECT_EQ(done.times, (TrialTimeArray{250, 260, 270, 281, 300}));
    EXPECT_EQ(done.falseStarts, 1);

    // The next run is given up after two trials.
    open();
    protocol->start();
    respond(240);
    respond(230);
    protocol->closeQuery();
    protocol->closeQuery(); // closing twice records once
    ASSERT_EQ(recorder.runs.size(), 2u);
    EXPECT_FALSE(recorder.runs[1].completed);
    EXPECT_EQ(recorder.runs[1].measured, 2);
    EXPECT_EQ(recorder.runs[1].falseStarts, 0);
}

// A run counts from its first start, a false start included; a window
// opened and closed without one is given up in the table but not recorded.
TEST_P(Protocol, OnlyARunThatWasStartedIsRecorded)
{
    const struct {
        const char *what;
        std::function<void()> play;
        size_t recorded;
    } cases[] = {
        {"closed before a start", [] {}, 0},
        {"Start with no stimulus to put out",
         [this] {
             view.available = false;
             protocol->start();
             view.available = true;
         },
         0},
        {"a false start only",
         [this] {
             protocol->start();
             protocol->press();
         },
         1},
        {"started, nothing pressed", [this] { protocol->start(); }, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        recorder.runs.clear();
        open();
        c.play();
        protocol->closeQuery();
        EXPECT_EQ(cell(6), QStringLiteral("リタイア"));
        EXPECT_EQ(recorder.runs.size(), c.recorded);
    }
}

TEST_P(Protocol, ATrialWhoseStimulusFailedIsNotCountedAndTheRunGoesOn)
{
    protocol->start();
    respond(250);
    respond(260);

    // The stimulus cannot be put out when the third wait ends: nothing is
    // written, the window says why, and presses only bring the table forward.
    view.presented = false;
    protocol->waitElapsed();
    EXPECT_EQ(protocol->state(), TrialState::Ready);
    EXPECT_EQ(view.failures, std::vector<StimulusFailure>{StimulusFailure::NotPresented});
    EXPECT_FALSE(timer.running);
    protocol->press();
    EXPECT_EQ(view.falseStarts, 0);
    EXPECT_TRUE(cell(3).isEmpty());

    // Start again: it was put out, but the pupil could not perceive it.
    view.presented = true;
    view.perceived = false;
    protocol->start();
    protocol->waitElapsed();
    clock.ms += 300;
    protocol->press();
    EXPECT_EQ(view.failures.back(), StimulusFailure::NotPerceived);
    EXPECT_EQ(protocol->state(), TrialState::Ready);
    EXPECT_TRUE(cell(3).isEmpty());
    EXPECT_EQ(run.trialTimes, (TrialTimeArray{250, 260, 0, 0, 0}));
    EXPECT_EQ(view.results.size(), 2);

    // When it works again, the run goes on with trial three.
    view.perceived = true;
    protocol->start();
    for (int ms : {270, 281, 300})
        respond(ms);
    EXPECT_EQ(view.results[2], QStringLiteral("第３回目 270m秒"));
    EXPECT_EQ(run.trialTimes, (TrialTimeArray{250, 260, 270, 281, 300}));
    ASSERT_EQ(recorder.runs.size(), 1u);
    EXPECT_TRUE(recorder.runs[0].completed);
    EXPECT_EQ(recorder.runs[0].measured, 5);
}

TEST_P(Protocol, NoWaitBeginsWhileTheStimulusCannotBePutOut)
{
    view.available = false;
    protocol->start();
    EXPECT_EQ(view.failures, std::vector<StimulusFailure>{StimulusFailure::Unavailable});
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(protocol->state(), TrialState::Ready);
    protocol->closeQuery();
    EXPECT_EQ(cell(6), QStringLiteral("リタイア"));
}

INSTANTIATE_TEST_SUITE_P(BothKinds, Protocol, ::testing::Values(StimulusKind::Light, StimulusKind::Sound));

TEST(Placement, StimulusSquareAndFeedbackWindows)
{
    EXPECT_EQ(StimulusRect({1280, 1024}), QRect(320, 192, 640, 640));
    EXPECT_EQ(CenteredOver(QRect(0, 0, 1280, 1024), {200, 141}), QPoint(540, 441));
    EXPECT_EQ(ResultLabelLeft(200, 120), 60);
    EXPECT_EQ(ResultLabelRoom(200), 164);
    EXPECT_EQ(FitPicture({839, 870}, {640, 640}), QSize(617, 640));
    EXPECT_EQ(FitPicture({839, 870}, {1000, 1000}), QSize(839, 870));
}

TEST(Placement, TheTigerIsScaledDownFromTheSmallestRenderingLargeEnough)
{
    const QSize natural(839, 870);
    const struct {
        QSize pixels;
        int scale;
    } cases[] = {{{617, 640}, 1},   {{839, 870}, 1},   {{840, 870}, 2},  {{839, 871}, 2},
                 {{1049, 1088}, 2}, {{1678, 1740}, 2}, {{2517, 2610}, 2}};
    for (const auto &c : cases)
        EXPECT_EQ(RenderingScale(natural, c.pixels), c.scale) << c.pixels.width() << "x" << c.pixels.height();
}

TEST(Placement, TheRunsProgressStaysBesideTheStimulus)
{
    EXPECT_EQ(ProgressRect({1282, 1050}, {1280, 1024}), QRect(16, 16, 288, 992));
    for (const QSize client : {QSize(640, 480), QSize(1280, 1000), QSize(1920, 1050), QSize(2560, 1050),
                               QSize(1024, 1400), QSize(10, 10)}) {
        const QSize outer = client + QSize(2, 26);
        const QRect progress = ProgressRect(outer, client);
        EXPECT_FALSE(progress.intersects(StimulusRect(outer))) << client.width() << 'x' << client.height();
        EXPECT_TRUE(QRect(QPoint(0, 0), client).contains(progress) || progress.isEmpty());
    }
}

TEST(Placement, FontSizeForATextThatMustFit)
{
    // A text 20 px wide per point of size, with a bump at the sizes hinting
    // widens, against rooms it fits, nearly fits and cannot fit.
    const auto width = [](int size) { return 20 * size + (size == 9 ? 30 : 0); };
    struct Case {
        int size, minSize, room, expected;
    };
    for (const Case &c : {Case{12, 6, 240, 12}, Case{12, 6, 500, 12}, Case{12, 6, 239, 11},
                          Case{12, 6, 200, 10}, Case{12, 6, 199, 8}, Case{12, 6, 185, 8}, Case{12, 6, 100, 6},
                          Case{12, 6, -5, 6}, Case{6, 6, 10, 6}}) {
        EXPECT_EQ(FittingFontSize(c.size, c.minSize, c.room, width), c.expected)
            << c.size << ' ' << c.minSize << ' ' << c.room;
    }
}

} // namespace
