// The run protocol in fake time: waits, onsets, presses, false starts and
// closing at every state, for both kinds of run.

#include "app/runstate.h"
#include "results/ResultsModel.h"
#include "trials/RunProtocol.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives a RunProtocol through its states without real time, windows or sound. Tests end a wait by
// calling waitElapsed() and move the clock's ms by hand, while the timer, view and table fakes
// record what the protocol asks of them. The table keeps its cells in the real ResultsModel, so
// tests compare the texts written there. CurrentRow and TrialTimes are globals that outlive a
// test, so the fixture resets the run state before it opens the first run.
constexpr double Day = 46000;

class FakeClock : public ResponseClock
{
public:
    double now() override
    {
        ++reads;
        // A whole day count plus the fraction of the day gone: 10:00 gives 46000 + 36,000,000 /
        // 86,400,000, about 46000.4167.
        return Day + ms / double(MsPerDay);
    }
    double ms = 36'000'000; // 10:00
    int reads = 0;
};

class FakeTimer : public WaitTimer
{
public:
    void start(int ms) override
    {
        running = true;
        intervals.push_back(ms);
    }
    // Only stop() clears running; a test's call to waitElapsed() does not, so the protocol must
    // stop the timer itself when a wait ends.
    void stop() override { running = false; }
    bool running = false;
    std::vector<int> intervals;
};

class FakeTable : public RunTable
{
public:
    FakeTable() { SetTitles(grid, TableTitles, 6); }
    void openRunRow(const QString &stimulus) override
    {
        if (OpenRunRow(grid, CurrentRow, shown, stimulus).show)
            shown = true;
    }
    QString cell(int col, int row) const override { return grid.cell(col, row); }
    void setCell(int col, int row, const QString &text) override { grid.setCell(col, row, text); }
    void clearRow(int row) override { grid.ClearRow(row); }
    void showAndRaise() override { ++raised; }
    ResultsModel grid;
    bool shown = false;
    int raised = 0;
};

class FakeView : public TrialView
{
public:
    void prepareStimulus() override { log.push_back("prepare"); }
    void hideInstructions() override { log.push_back("hide"); }
    void presentStimulus() override
    {
        log.push_back("present");
        // Saved to prove that no clock reading slips in between the end of the wait and the
        // stimulus.
        readsAtPresent = clock->reads;
    }
    void afterOnsetReading() override { log.push_back("after-onset"); }
    void withdrawStimulus() override { log.push_back("withdraw"); }
    void playResponseSound() override { log.push_back("kasya"); }
    void showResult(const QString &trial, const QString &time) override
    {
        results.push_back(trial + u' ' + time);
        // Runs while the protocol is still inside this call, so an action here can re-enter it, as
        // closing the window during feedback does.
        if (duringModal)
            duringModal();
    }
    void showFalseStart() override
    {
        ++falseStarts;
        if (duringModal)
            duringModal();
    }
    void bringToFront() override { log.push_back("front"); }
    void closeWindow() override
    {
        ++closes;
        // Calls back before returning, so closeQuery() runs inside the protocol's own request to
        // close.
        protocol->closeQuery();
    }
    FakeClock *clock = nullptr;
    RunProtocol *protocol = nullptr;
    std::vector<std::string> log;
    QStringList results;
    int falseStarts = 0;
    int closes = 0;
    int readsAtPresent = -1;
    std::function<void()> duringModal;
};

class Protocol : public ::testing::TestWithParam<StimulusKind>
{
protected:
    void SetUp() override
    {
        ResetRunState();
        CurrentRow = 1;
        view.clock = &clock;
        open();
    }
    // Also opens a later run within a test: clock, timer, table and view carry on, only the
    // protocol is new.
    void open()
    {
        run = std::make_unique<RunProtocol>(GetParam(), clock, timer, view, table);
        // Set before create(), so that view calls made from there on reach the new protocol and
        // not the one just destroyed.
        view.protocol = run.get();
        run->create();
    }
    // The wait ends, and the pupil answers after ms.
    void respond(int ms)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(timer.running);
        run->waitElapsed();
        clock.ms += ms;
        run->press();
        clock.ms += 1000;
    }
    QString cell(int col) const { return table.cell(col, CurrentRow); }

    FakeClock clock;
    FakeTimer timer;
    FakeTable table;
    FakeView view;
    // Declared last so that it is destroyed first, while the fakes it was given still exist.
    std::unique_ptr<RunProtocol> run;
};

TEST_P(Protocol, AWholeRunWritesFiveTimesAndTheAverage)
{
    run->start();
    for (int ms : {250, 260, 270, 281, 300})
        respond(ms);
    EXPECT_EQ(run->state(), TrialState::Closed);
    EXPECT_EQ(view.closes, 1);
    EXPECT_EQ(cell(0), StimulusName(GetParam()));
    EXPECT_EQ(cell(1), QStringLiteral("250m秒"));
    EXPECT_EQ(cell(5), QStringLiteral("300m秒"));
    // 1361 / 5 = 272.2, shown without the fraction.
    EXPECT_EQ(cell(6), QStringLiteral("272m秒"));
    EXPECT_EQ(TrialTimes, (TrialTimeArray{250, 260, 270, 281, 300}));
    ASSERT_EQ(view.results.size(), 5);
    EXPECT_EQ(view.results[0], QStringLiteral("第１回目 250m秒"));
    EXPECT_EQ(view.results[4], QStringLiteral("第５回目 300m秒"));
    // Five entries, so no sixth wait begins after the last trial.
    EXPECT_EQ(timer.intervals, (std::vector<int>{2000, 2060, 3720, 2400, 2540}));
}

TEST_P(Protocol, OnsetIsReadRightAfterTheStimulusIsPresented)
{
    run->start();
    const int before = clock.reads;
    run->waitElapsed();
    EXPECT_EQ(view.readsAtPresent, before);
    EXPECT_EQ(clock.reads, before + 1);
    EXPECT_EQ(view.log.back(), "after-onset");
    EXPECT_FALSE(timer.running);
}

TEST_P(Protocol, ThePressIsReadBeforeAnythingElse)
{
    run->start();
    run->waitElapsed();
    clock.ms += 300;
    // Runs inside showResult(); a press read only after it would give 5300 instead of 300.
    view.duringModal = [&] { clock.ms += 5000; }; // slow work after the press
    run->press();
    EXPECT_EQ(TrialTimes[0], 300);
}

TEST_P(Protocol, AFifthResultIsShownBeforeTheWindowCloses)
{
    run->start();
    view.duringModal = [&] { EXPECT_EQ(view.closes, 0); };
    for (int i = 0; i < 5; ++i)
        respond(200);
    EXPECT_EQ(view.closes, 1);
}

TEST_P(Protocol, FalseStartAfterTwoTrialsStartsTheRunAgain)
{
    run->start();
    respond(250);
    respond(260);
    run->press(); // during the third wait
    EXPECT_EQ(view.falseStarts, 1);
    // The false start wipes 250 and 260 but keeps the stimulus name, and the next trial counts as
    // the first again.
    for (int col = 1; col <= 6; ++col)
        EXPECT_TRUE(cell(col).isEmpty());
    EXPECT_EQ(cell(0), StimulusName(GetParam()));
    EXPECT_EQ(TrialTimes, (TrialTimeArray{0, 0, 0, 0, 0}));
    EXPECT_TRUE(timer.running);
    respond(270);
    EXPECT_EQ(view.results.back(), QStringLiteral("第１回目 270m秒"));
    EXPECT_EQ(cell(1), QStringLiteral("270m秒"));
}

TEST_P(Protocol, PressesBeforeStartOnlyBringTheTableForward)
{
    run->press();
    run->press();
    EXPECT_EQ(view.falseStarts, 0);
    EXPECT_EQ(table.raised, 2);
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(run->state(), TrialState::Ready);
}

TEST_P(Protocol, ClosingBeforeStartMarksTheRunGivenUp)
{
    run->closeQuery();
    EXPECT_EQ(cell(0), StimulusName(GetParam()));
    for (int col = 1; col <= 5; ++col)
        EXPECT_TRUE(cell(col).isEmpty());
    EXPECT_EQ(cell(6), QStringLiteral("リタイア"));
}

TEST_P(Protocol, ClosingDuringTheWaitAfterThreeTrialsKeepsTheirTimes)
{
    run->start();
    for (int ms : {250, 260, 270})
        respond(ms);
    run->closeQuery();
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(cell(3), QStringLiteral("270m秒"));
    EXPECT_TRUE(cell(4).isEmpty());
    EXPECT_EQ(cell(6), QStringLiteral("リタイア"));
    run->waitElapsed(); // a tick that was already queued does nothing
    run->press();
    EXPECT_EQ(cell(6), QStringLiteral("リタイア"));
    EXPECT_EQ(run->count(), 3);
}

TEST_P(Protocol, ClosingWhileAFeedbackWindowIsUpNeverTouchesTheRowAgain)
{
    run->start();
    respond(250);
    // The close arrives inside showFalseStart(). Once that returns, the protocol must not go on to
    // clear the row or restart the wait, or the 250 kept by the close would be lost.
    view.duringModal = [&] { run->closeQuery(); };
    run->press(); // false start, and the window is closed meanwhile
    EXPECT_EQ(cell(1), QStringLiteral("250m秒"));
    EXPECT_EQ(cell(6), QStringLiteral("リタイア"));
    EXPECT_FALSE(timer.running);
}

TEST_P(Protocol, HammeringTheMouseNeverMisnumbersATrial)
{
    run->start();
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 5; ++i)
            run->press(); // presses in the wait: false starts
        // Taken in rounds 6, 13, 20 and so on to 48: one valid trial, at once undone by a false
        // start.
        if (round % 7 == 6 && run->state() == TrialState::Waiting) {
            run->waitElapsed();
            clock.ms += 200;
            run->press();
            run->press(); // the next wait has begun: a false start again
        }
        ASSERT_GE(run->count(), 0);
        ASSERT_LE(run->count(), 1);
        // Columns and times past the count must be blank, so no old result survives a restart.
        for (int col = run->count() + 1; col <= 6; ++col)
            ASSERT_TRUE(cell(col).isEmpty());
        for (int k = run->count(); k < 5; ++k)
            ASSERT_EQ(TrialTimes[size_t(k)], 0);
    }
    EXPECT_EQ(CurrentRow, 1);
}

TEST_P(Protocol, ALateResponseIsStillValid)
{
    run->start();
    respond(1284);
    EXPECT_EQ(cell(1), QStringLiteral("1秒　284m秒"));
}

TEST_P(Protocol, WaitsRunOnAcrossRunsAndTheNextRunOpensANewRow)
{
    run->start();
    respond(250);
    run->closeQuery();
    open();
    run->start();
    EXPECT_EQ(CurrentRow, 2);
    // The second run's first wait is 3720, not 2000 again; 2060 went to the wait that was cut off
    // by closing.
    EXPECT_EQ(timer.intervals, (std::vector<int>{2000, 2060, 3720}));
}

INSTANTIATE_TEST_SUITE_P(BothKinds, Protocol, ::testing::Values(StimulusKind::Light, StimulusKind::Sound));

TEST(Placement, StimulusSquareAndFeedbackWindows)
{
    // Centred both ways: (1280 - 640) / 2 = 320 and (1024 - 640) / 2 = 192.
    EXPECT_EQ(StimulusRect({1280, 1024}), QRect(320, 192, 640, 640));
    EXPECT_EQ(CenteredOver(QRect(0, 0, 1280, 1024), {200, 141}), QPoint(540, 441));
    EXPECT_EQ(ResultLabelLeft(200, 120), 60);
    // Height limits the fit: 839 * 640 / 870 = 617.2. With room to spare, as in the next case, the
    // picture keeps its size and is not enlarged.
    EXPECT_EQ(FitPicture({839, 870}, {640, 640}), QSize(617, 640));
    EXPECT_EQ(FitPicture({839, 870}, {1000, 1000}), QSize(839, 870));
}

} // namespace
