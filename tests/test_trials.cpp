// The trial windows on the offscreen platform: the protocol wired to real
// widgets, feedback windows and sound cues.

#include "app/runstate.h"
#include "common/sound.h"
#include "results/table.h"
#include "trials/flying.h"
#include "trials/picture.h"
#include "trials/second.h"
#include "trials/wave.h"

#include "qt_printers.h"
#include "ui_helpers.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the light and sound trial windows with simulated mouse input and checks the results row,
// the cue names and the window globals after each step. A test opens a window through fPicture or
// fWave, starts it with BitBtn1, cuts the wait short and answers the modal window that a press
// opens. OnNextModal() has to be armed before that press, because the modal window has come and
// gone by the time the press returns. The run state is global, so the fixture resets it and builds
// a new table for each test.
class Trials : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetRunState();
        CurrentRow = 1;
        fTable = new TfTable();
        SetSoundListener([this](const QString &name) { sounds << name; });
    }
    void TearDown() override
    {
        // The listener captures this fixture, so it is removed before the fixture goes away.
        SetSoundListener({});
        // Closing the window sets fPicture to null, so this deletes a window only when a test
        // stopped before closing it.
        delete fPicture;
        delete fWave;
        delete fTable;
    }
    // Ends the running wait at once.
    static void endWait(TrialForm *w)
    {
        ASSERT_TRUE(w->Timer1.Timer.isActive());
        // A zero interval fires on the next pass of the event loop, not inside this call, so
        // callers poll for the stimulus afterwards.
        w->Timer1.Timer.start(0);
    }
    QString cell(int col) const { return fTable->cell(col, CurrentRow); }
    QStringList sounds;
};

TEST_F(Trials, LightRunThroughTheWindow)
{
    fPicture = new TfPicture();
    TfPicture *w = fPicture;
    w->showTrialWindow();
    EXPECT_TRUE(fTable->isVisible());
    EXPECT_EQ(cell(0), QStringLiteral("光の刺激"));
    EXPECT_EQ(w->Label1->text().split(u'\n').size(), 5);

    // A press before Start counts for nothing.
    QTest::mouseClick(w->Image1, Qt::LeftButton);
    EXPECT_FALSE(w->Timer1.Timer.isActive());

    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(w->Label1->isVisibleTo(w));
    EXPECT_FALSE(w->BitBtn1->isVisibleTo(w));
    EXPECT_EQ(w->Timer1.Timer.interval(), 2000);
    EXPECT_EQ(w->Image2->geometry(), StimulusRect(w->frameGeometry().size()));

    endWait(w);
    QTRY_VERIFY(w->Image2->isVisible());

    QString trialLabel;
    auto resultShown = OnNextModal([&](QWidget *modal) {
        auto *second = qobject_cast<TfSecond *>(modal);
        ASSERT_TRUE(second);
        trialLabel = second->Label1->text();
        QTest::mouseClick(second->BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(w->Image2, Qt::RightButton);
    EXPECT_TRUE(*resultShown);
    EXPECT_EQ(trialLabel, QStringLiteral("第１回目"));
    EXPECT_FALSE(w->Image2->isVisible());
    EXPECT_TRUE(cell(1).endsWith(QStringLiteral("m秒")));
    EXPECT_TRUE(sounds.contains(QStringLiteral("kasya")));
    // endWait() left the interval at 0, so 2060 shows that the window has set a new wait for the
    // second trial.
    EXPECT_EQ(w->Timer1.Timer.interval(), 2060);

    // A middle-button press during the wait: the false start with the tiger.
    auto flying = OnNextModal([](QWidget *modal) { EXPECT_TRUE(qobject_cast<TfFlying *>(modal)); });
    QTest::mouseClick(w->Image1, Qt::MiddleButton);
    EXPECT_TRUE(*flying);
    EXPECT_TRUE(sounds.contains(QStringLiteral("tiger")));
    // The false start takes back the trial just measured: both its cell and its time are cleared,
    // and a new wait runs.
    EXPECT_TRUE(cell(1).isEmpty());
    EXPECT_EQ(TrialTimes[0], 0);
    EXPECT_TRUE(w->Timer1.Timer.isActive());

    w->close();
    EXPECT_EQ(cell(6), QStringLiteral("リタイア"));
    EXPECT_EQ(fPicture, nullptr);
    QTest::qWait(0); // the window deletes itself
}

TEST_F(Trials, SoundRunPlaysTheBirdAtOnsetAndTheCrowAtAFalseStart)
{
    fWave = new TfWave();
    TfWave *w = fWave;
    w->showTrialWindow();
    EXPECT_EQ(cell(0), QStringLiteral("音の刺激"));
    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);

    auto flying = OnNextModal([](QWidget *) {});
    QTest::mouseClick(w->Image1, Qt::LeftButton);
    EXPECT_TRUE(*flying);
    // The whole list is compared, so neither the start nor the wait may have played a cue before
    // the crow.
    EXPECT_EQ(sounds, QStringList{QStringLiteral("karasu")});

    endWait(w);
    QTRY_VERIFY(w->Sounding);
    EXPECT_EQ(sounds.last(), QStringLiteral("bird"));
    auto result = OnNextModal([](QWidget *modal) { modal->close(); });
    QTest::mouseDClick(w->Image1, Qt::LeftButton); // press and a quick second press
    EXPECT_TRUE(*result);
    // The second press comes after the result has closed. Had it counted as a false start, cell 1
    // would be empty again, as in the light run.
    EXPECT_FALSE(cell(1).isEmpty());
    w->close();
    QTest::qWait(0);
}

TEST_F(Trials, FiveValidTrialsCloseTheWindowAfterTheLastResult)
{
    fPicture = new TfPicture();
    TfPicture *w = fPicture;
    w->showTrialWindow();
    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    for (int trial = 1; trial <= 5; ++trial) {
        endWait(w);
        QTRY_VERIFY(w->Image2->isVisible());
        bool openWhileShown = false;
        auto shown = OnNextModal([&](QWidget *modal) {
            // Read while the result is up: even after the fifth trial the trial window may go only
            // once its result is dismissed.
            openWhileShown = fPicture != nullptr;
            modal->close();
        });
        QTest::mouseClick(w->Image2, Qt::LeftButton);
        ASSERT_TRUE(*shown);
        EXPECT_TRUE(openWhileShown);
        // The next pass uses w again, so the test stops here if the window has closed too early.
        if (trial < 5)
            ASSERT_TRUE(fPicture);
    }
    EXPECT_EQ(fPicture, nullptr);
    EXPECT_TRUE(cell(6).endsWith(QStringLiteral("m秒")));
    EXPECT_EQ(cell(6), RunAverageText(TrialTimes));
    QTest::qWait(0);
}

TEST_F(Trials, ResultWindowKeepsItsTimeTwentyPixelsFromTheRight)
{
    TfSecond dialog;
    dialog.setTexts(QStringLiteral("第３回目"), TimeText(12345));
    // 12345 ms is 12 whole seconds and a rest of 345 ms.
    EXPECT_EQ(dialog.Label2->text(), QStringLiteral("12秒　345m秒"));
    EXPECT_EQ(dialog.Label2->x() + dialog.Label2->width(), dialog.outerSize().width() - 20);
}

TEST_F(Trials, FalseStartWindowClosesItselfAfterASecond)
{
    TfFlying dialog;
    EXPECT_EQ(dialog.size(), QSize(308, 64));
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("フライング!!"));
    QElapsedTimer elapsed;
    elapsed.start();
    dialog.exec();
    // Nothing closes the dialog from outside, so exec() returns only through its own timing. The
    // bound is below 1000 because a coarse Qt timer may fire up to 5% early.
    EXPECT_GE(elapsed.elapsed(), 900);
    EXPECT_EQ(FalseStartSound(true), QStringLiteral("tiger"));
    EXPECT_EQ(FalseStartSound(false), QStringLiteral("karasu"));
}

} // namespace
