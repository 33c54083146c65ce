// Calls on a folder that may hang: made off the caller's thread, their late
// answers dropped once the caller is gone, a bound on how many can hang; and
// the wait's decisions in fake time.

#include "rules/FolderCalls.h"
#include "rules/ShareWatch.h"

#include "HeldFolderAccess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the event loop until done() holds; false after 10 s (a call that
// never came back).
template <typename Done> bool WaitFor(Done done)
{
    const QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

const QString Share = QStringLiteral("/share/名簿/");
const QString Other = QStringLiteral("/home/teacher/名簿/");

TEST(ShareWatch, SaysLookingWithinTheLimitAndTellsOnceAfterIt)
{
    ShareWatch watch(3000);
    watch.ask(Share, 1000);
    EXPECT_TRUE(watch.looking(1000));
    EXPECT_EQ(watch.msLeft(2000), 2000);
    EXPECT_FALSE(watch.overdue(3999));
    EXPECT_TRUE(watch.looking(3999));
    EXPECT_EQ(watch.overdue(4000), Share);
    EXPECT_FALSE(watch.looking(4000));
    EXPECT_FALSE(watch.overdue(9000)); // once
    // Another question to the same silent folder is not told again, nor
    // shown as looking: the teacher knows.
    watch.ask(Share, 10000);
    EXPECT_FALSE(watch.looking(10000));
    EXPECT_FALSE(watch.overdue(20000));
    // Another folder is its own wait.
    watch.ask(Other, 21000);
    EXPECT_TRUE(watch.looking(21000));
    EXPECT_EQ(watch.overdue(24000), Other);
}

TEST(ShareWatch, OnlyTheAnswerToTheLastQuestionIsTaken)
{
    const struct {
        const char *name;
        bool askAgain;   // a second question before the answer
        bool lateAnswer; // the answer comes after the limit
        bool answerFirst;
        bool taken;
    } cases[] = {
        {"in time", false, false, false, true},
        {"after the limit", false, true, false, true},
        {"to an earlier question", true, false, true, false},
        {"to the later question", true, false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ShareWatch watch(3000);
        const auto first = watch.ask(Share, 0);
        auto current = first;
        if (c.askAgain)
            current = watch.ask(Share, 100);
        if (c.lateAnswer)
            EXPECT_EQ(watch.overdue(5000), Share);
        EXPECT_EQ(watch.answered(c.answerFirst ? first : current), c.taken);
        EXPECT_EQ(watch.answered(current), c.answerFirst); // taken once only
    }
}

TEST(ShareWatch, AnAnsweringFolderIsToldOfAgainWhenItNextHangs)
{
    ShareWatch watch(3000);
    const auto first = watch.ask(Share, 0);
    ASSERT_EQ(watch.overdue(3000), Share);
    EXPECT_TRUE(watch.answered(first)); // late, but wanted
    watch.ask(Share, 4000);
    EXPECT_TRUE(watch.looking(4000));
    EXPECT_EQ(watch.overdue(7000), Share);
}

TEST(ShareWatch, AQuestionNotAskedIsOverAtOnceAndAForgottenOneNever)
{
    ShareWatch watch(3000);
    const auto ticket = watch.ask(Share, 0);
    watch.notAsked(ticket);
    EXPECT_FALSE(watch.looking(0));
    EXPECT_EQ(watch.msLeft(0), 0);
    EXPECT_EQ(watch.overdue(0), Share);

    watch.ask(Other, 0);
    watch.forget();
    EXPECT_FALSE(watch.looking(0));
    EXPECT_FALSE(watch.overdue(10000));
    // Asked afresh (the dialog opened again), the silent folder is told again.
    watch.ask(Share, 20000);
    EXPECT_EQ(watch.overdue(23000), Share);
}

class Calls : public ::testing::Test
{
protected:
    void TearDown() override { access->release(); }
    std::shared_ptr<HeldFolderAccess> access = std::make_shared<HeldFolderAccess>();
    QTemporaryDir folder;
};

// The caller goes on while a call hangs; a later call does not queue
// behind it; answers come on the caller's thread.
TEST_F(Calls, AHungCallHoldsNeitherTheCallerNorTheNextCall)
{
    FolderCalls calls(access, 3000, 4);
    QObject receiver;
    access->hold();
    std::optional<bool> first;
    ASSERT_TRUE(calls.run(
        &receiver, [path = folder.path()](FolderAccess &a) { return a.isFolder(path); },
        [&](bool isFolder) { first = isFolder; }));
    ASSERT_TRUE(WaitFor([&] { return access->held() == 1; }));
    EXPECT_FALSE(first);
    access->release();
    ASSERT_TRUE(WaitFor([&] { return first.has_value(); }));
    EXPECT_TRUE(*first);

    access->hold(QStringLiteral("/hung"));
    ASSERT_TRUE(calls.run(
        &receiver, [](FolderAccess &a) { return a.isFolder(QStringLiteral("/hung")); }, [](bool) {}));
    ASSERT_TRUE(WaitFor([&] { return access->held() == 1; }));
    QThread *answeredOn = nullptr;
    ASSERT_TRUE(calls.run(
        &receiver, [path = folder.path()](FolderAccess &a) { return a.isFolder(path); },
        [&](bool) { answeredOn = QThread::currentThread(); }));
    ASSERT_TRUE(WaitFor([&] { return answeredOn != nullptr; }));
    EXPECT_EQ(access->held(), 1);
    EXPECT_EQ(answeredOn, QCoreApplication::instance()->thread());
}

TEST_F(Calls, ACallerGoneBeforeTheAnswerGetsNothing)
{
    FolderCalls calls(access, 3000, 4);
    bool answered = false;
    access->hold();
    {
        QObject receiver;
        ASSERT_TRUE(calls.run(
            &receiver, [](FolderAccess &a) { return a.offeredGrades(QStringLiteral("/hung/")); },
            [&](const QStringList &) { answered = true; }));
        ASSERT_TRUE(WaitFor([&] { return access->held() == 1; }));
    }
    access->release();
    ASSERT_TRUE(WaitFor([&] { return calls.unfinished() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
}

// Every call to a hung share leaves a thread behind; only so many are made.
TEST_F(Calls, NoMoreThanTheBoundHangAtOnce)
{
    FolderCalls calls(access, 3000, 2);
    QObject receiver;
    access->hold();
    int answers = 0;
    const auto call = [](FolderAccess &a) { return a.isFolder(QStringLiteral("/hung")); };
    EXPECT_TRUE(calls.run(&receiver, call, [&](bool) { ++answers; }));
    EXPECT_TRUE(calls.run(&receiver, call, [&](bool) { ++answers; }));
    EXPECT_FALSE(calls.run(&receiver, call, [&](bool) { ++answers; }));
    ASSERT_TRUE(WaitFor([&] { return access->held() == 2; }));
    EXPECT_EQ(access->calls(), 2);
    access->release();
    ASSERT_TRUE(WaitFor([&] { return answers == 2; }));
    EXPECT_EQ(calls.unfinished(), 0);
    EXPECT_TRUE(calls.run(&receiver, call, [&](bool) { ++answers; }));
    ASSERT_TRUE(WaitFor([&] { return answers == 3; }));
}

} // namespace
