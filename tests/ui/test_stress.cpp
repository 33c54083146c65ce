// Stress: a results table with a thousand runs, and a trial window under a
// hail of mouse presses in every state.

#include "common/PlainDisplayTiming.h"
#include "results/ResultsTableWindow.h"
#include "rules/Session.h"
#include "trials/LightTrialWindow.h"
#include "trials/StretchedPicture.h"
#include "trials/TigerPicture.h"
#include "trials/TrialResultDialog.h"

#include "DoubleClickInterval.h"
#include "FakeRunRecorder.h"
#include "FakeSoundCues.h"
#include "QtPrinters.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(Stress, AThousandRunsInOneTableWindow)
{
    Session session;
    session.run.currentRow = 1;
    ResultsTableWindow table(session);
    table.show();
    for (int run = 1; run <= 1000; ++run) {
        table.setCell(6, session.run.currentRow, QStringLiteral("リタイア"));
        table.openRunRow(run % 2 ? QStringLiteral("光の刺激") : QStringLiteral("音の刺激"));
    }
    EXPECT_EQ(session.run.currentRow, 1000);
    // The window has grown with every row, and the view shows them all.
    EXPECT_EQ(table.height(), 25 * 1001 + 3);
    const QAbstractItemModel *model = table.grid->model();
    EXPECT_EQ(model->rowCount(), 1001);
    EXPECT_EQ(model->index(1000, 0).data().toString(), QStringLiteral("音の刺激"));
    EXPECT_EQ(model->index(999, 6).data().toString(), QStringLiteral("リタイア"));
}

// A child hammering the mouse: 50 presses a second, in every state, for
// several seconds; the row and the run's times must always agree.
TEST(Stress, FiftyPressesASecondKeepTheRowConsistent)
{
    // Every press counts, also one right after its wait began.
    const DoubleClickInterval pressesAtOnce{0};
    Session session;
    session.run.currentRow = 1;
    ResultsTableWindow table(session);
    FakeSoundCues cues;
    PlainDisplayTiming display{QStringLiteral("the offscreen platform")};
    FakeRunRecorder recorder;
    QPointer<LightTrialWindow> w = new LightTrialWindow(session, table, cues, display, recorder);
    w->showTrialWindow();
    const std::int32_t &row = session.run.currentRow;
    const TrialTimeArray &times = session.run.trialTimes;
    int presses = 0, checks = 0, waitsCut = 0, waits = 0, results = 0;
    bool consistent = true;
    const auto check = [&] {
        const int count = w->protocol().count();
        consistent = consistent && count >= 0 && count <= 5;
        for (int k = 1; k <= 5; ++k) {
            const QString text = table.cell(k, row);
            const bool done = k <= count;
            consistent = consistent && (done ? text == TimeText(times[size_t(k - 1)]) : text.isEmpty());
            consistent = consistent && (done || times[size_t(k - 1)] == 0);
        }
        consistent = consistent && table.cell(6, row).isEmpty();
        ++checks;
    };

    QTimer hail;
    hail.setInterval(20);
    QObject::connect(&hail, &QTimer::timeout, [&] {
        if (!w)
            return;
        if (QWidget *modal = QApplication::activeModalWidget(); qobject_cast<TrialResultDialog *>(modal)) {
            modal->close(); // the pupil dismisses the result at once
            ++results;
            return;
        }
        if (w->protocol().state() != TrialState::Feedback)
            check();
        // Two waits in three end early, so that stimuli come often; the third
        // gets a press: a false start. Other ticks press in whatever state.
        if (w->waitTimer.isActive() && ++waits % 3 != 0) {
            w->waitTimer.endNow();
            ++waitsCut;
            return;
        }
        QWidget *target = w->tiger->isVisible() ? static_cast<QWidget *>(w->tiger) : w->background;
        const Qt::MouseButton button = (presses % 3 == 0) ? Qt::RightButton : Qt::LeftButton;
        ++presses;
        if (QApplication::activeModalWidget()) {
            // A result or false-start window is up: the press must be lost.
            QTest::mousePress(target, button);
            QTest::mouseRelease(target, button);
            return;
        }
        // Pressed from the event loop, not from inside this timer, so that the
        // hail goes on while the window this press may open is up.
        QMetaObject::invokeMethod(
            target,
            [target, button] {
                QTest::mousePress(target, button);
                QTest::mouseRelease(target, button);
            },
            Qt::QueuedConnection);
    });
    QTest::mouseClick(w->startButton, Qt::LeftButton);
    hail.start();
    // Several seconds, and on a machine that the hail cannot keep pace on
    // (wine under load) as long as it takes to press in every state.
    QTest::qWait(6000);
    QTest::qWaitFor([&] { return presses > 100 && waitsCut > 10 && checks > 20 && results > 3; }, 120000);
    hail.stop();
    EXPECT_TRUE(consistent);
    EXPECT_GT(presses, 100);
    EXPECT_GT(waitsCut, 10);
    EXPECT_GT(checks, 20);
    EXPECT_GT(results, 3);
    std::printf("%d presses, %d checks, %d waits cut short, %d results\n", presses, checks, waitsCut,
                results);
    if (w) {
        w->close();
        EXPECT_FALSE(table.cell(6, row).isEmpty());
    }
    QTRY_VERIFY(w.isNull());
}

} // namespace
