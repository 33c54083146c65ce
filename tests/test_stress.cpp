// Stress: a results table with a thousand runs, and a trial window under a
// hail of mouse presses in every state.

#include "app/runstate.h"
#include "results/table.h"
#include "trials/flying.h"
#include "trials/picture.h"
#include "trials/second.h"

#include "qt_printers.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(Stress, AThousandRunsInOneTable)
{
    ResetRunState();
    CurrentRow = 1;
    TfTable table;
    table.show();
    QElapsedTimer clock;
    qint64 firstHundred = 0, lastHundred = 0;
    clock.start();
    for (int run = 1; run <= 1000; ++run) {
        table.setCell(6, CurrentRow, QStringLiteral("リタイア"));
        table.openRunRow(run % 2 ? QStringLiteral("光の刺激") : QStringLiteral("音の刺激"));
        if (run == 100)
            firstHundred = clock.restart();
        if (run == 900)
            clock.restart();
    }
    lastHundred = clock.elapsed();
    EXPECT_EQ(CurrentRow, 1000);
    EXPECT_EQ(table.grid()->rowCount(), 1001);
    EXPECT_EQ(table.height(), 25 * 1001 + 3);
    EXPECT_EQ(table.cell(0, 1000), QStringLiteral("音の刺激"));
    EXPECT_EQ(table.cell(6, 999), QStringLiteral("リタイア"));
    std::printf("first 100 runs %lld ms, last 100 runs %lld ms\n", static_cast<long long>(firstHundred),
                static_cast<long long>(lastHundred));
    // Linear growth keeps the two alike; a cost per row that grows with the
    // table would make the last hundred many times slower.
    EXPECT_LT(lastHundred, 20 * std::max<qint64>(firstHundred, 5));
}

// A child hammering the mouse: 50 presses a second, in every state, for
// several seconds; the row and TrialTimes must always agree.
TEST(Stress, FiftyPressesASecondKeepTheRowConsistent)
{
    ResetRunState();
    CurrentRow = 1;
    fTable = new TfTable();
    fPicture = new TfPicture();
    TfPicture *w = fPicture;
    w->showTrialWindow();
    int presses = 0, checks = 0, waitsCut = 0, waits = 0, results = 0;
    bool consistent = true;
    const auto check = [&] {
        const int count = w->protocol().count();
        consistent = consistent && count >= 0 && count <= 5;
        for (int k = 1; k <= 5; ++k) {
            const QString text = fTable->cell(k, CurrentRow);
            const bool done = k <= count;
            consistent = consistent && (done ? text == TimeText(TrialTimes[size_t(k - 1)]) : text.isEmpty());
            consistent = consistent && (done || TrialTimes[size_t(k - 1)] == 0);
        }
        consistent = consistent && fTable->cell(6, CurrentRow).isEmpty();
        ++checks;
    };

    QTimer hail;
    hail.setInterval(20);
    QObject::connect(&hail, &QTimer::timeout, [&] {
        if (!fPicture)
            return;
        if (QWidget *modal = QApplication::activeModalWidget(); qobject_cast<TfSecond *>(modal)) {
            modal->close(); // the pupil dismisses the result at once
            ++results;
            return;
        }
        if (w->protocol().state() != TrialState::Feedback)
            check();
        // Two waits in three end early, so that stimuli come often; the third
        // gets a press: a false start. Other ticks press in whatever state.
        if (w->Timer1.Timer.isActive() && ++waits % 3 != 0) {
            w->Timer1.Timer.start(0);
            ++waitsCut;
            return;
        }
        QWidget *target = w->Image2->isVisible() ? static_cast<QWidget *>(w->Image2) : w->Image1;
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
    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    hail.start();
    QTest::qWait(6000);
    hail.stop();
    EXPECT_TRUE(consistent);
    EXPECT_GT(presses, 100);
    EXPECT_GT(waitsCut, 10);
    EXPECT_GT(checks, 20);
    EXPECT_GT(results, 3);
    std::printf("%d presses, %d checks, %d waits cut short, %d results\n", presses, checks, waitsCut, results);
    if (fPicture) {
        w->close();
        EXPECT_FALSE(fTable->cell(6, CurrentRow).isEmpty());
    }
    QTest::qWait(0);
    delete fTable;
}

} // namespace
