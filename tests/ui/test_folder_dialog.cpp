// The folder chooser: its place and size, start folder, typed paths, result,
// and the place it remembers between two showings.

#include "subject/FolderDialog.h"

#include "rules/FolderCalls.h"

#include "HeldFolderAccess.h"
#include "ModalHelpers.h"
#include "QtPrinters.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Runs a folder chooser through modal showings and checks where it opens, what it displays and
// which folder it returns. Nearly all the tests follow one path: a handler is queued with
// OnNextModal, exec() then blocks in the dialog's own event loop, and the handler reads or drives
// the dialog and ends it. The handler has to be queued before exec(), and it has to close the
// dialog, or exec() would not return. What it sees goes into locals captured by reference, which
// are compared once exec() is over, and the dereferenced result of OnNextModal tells whether the
// handler ran.
QPushButton *OkButton(QWidget *dialog)
{
    return dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
}

// Every folder asked of has answered (within the test's patience, which a
// wine session starting on a busy machine needs).
bool Answered(QWidget *dialog)
{
    return QTest::qWaitFor([dialog] { return static_cast<FolderDialog *>(dialog)->folderAnswered(); }, 60000);
}

// The folders, held where a test says, as on a share that hangs.
class Folders
{
public:
    ~Folders() { access->release(); }
    std::shared_ptr<HeldFolderAccess> access = std::make_shared<HeldFolderAccess>();
    FolderCalls calls{access, 3000, 8};
};

TEST(FolderDialog, OpensCentredUntilItHasBeenPlaced)
{
    const QRect screen(0, 0, 1280, 1024);
    // A place of (0, 0) stands for "not placed yet" and gives a centred rectangle, with halves
    // rounded down: (1280 - 371) / 2 = 454 and (1024 - 311) / 2 = 356. One nonzero coordinate is
    // enough to count as placed, so (5, 0) is kept as it is.
    const struct {
        QPoint place;
        QRect expected;
    } cases[] = {
        {{0, 0}, {454, 356, 371, 311}},
        {{5, 0}, {5, 0, 371, 311}},
        {{40, 30}, {40, 30, 371, 311}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FolderDialogRect(c.place, QSize(371, 311), screen), c.expected) << c.place.x();
}

TEST(FolderDialog, FirstOpensCentredAtLeastAtItsSmallestSize)
{
    QTemporaryDir dir;
    QWidget owner;
    Folders folders;
    FolderDialog browse(folders.calls, &owner);
    browse.setStartFolder(dir.path());
    QRect opened;
    auto looked = OnNextModal([&](QWidget *dialog) {
        opened = QRect(dialog->pos(), dialog->size());
        static_cast<QDialog *>(dialog)->reject();
    });
    EXPECT_EQ(browse.exec(), QDialog::Rejected);
    EXPECT_TRUE(*looked);
    EXPECT_GE(opened.width(), 371);
    EXPECT_GE(opened.height(), 311);
    EXPECT_EQ(opened, FolderDialogRect({}, opened.size(), owner.screen()->geometry()));
}

TEST(FolderDialog, OpensAtTheStartFolderAndReturnsTheChoice)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("名簿"));
    const QString folder = dir.filePath(QStringLiteral("名簿"));
    QWidget owner;
    Folders folders;
    FolderDialog browse(folders.calls, &owner);
    browse.setStartFolder(folder + QDir::separator());
    browse.setWindowTitle(QStringLiteral("名簿フォルダー"));
    browse.setPrompt(QStringLiteral("名簿のフォルダーを選んでください。"));
    QString caption;
    QStringList shownTexts;
    bool okEnabled = false;
    auto answered = OnNextModal([&](QWidget *dialog) {
        EXPECT_TRUE(Answered(dialog));
        caption = dialog->windowTitle();
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            if (label->isVisible())
                shownTexts << label->text();
        EXPECT_EQ(dialog->findChild<QLineEdit *>(QStringLiteral("FolderPath"))->text(),
                  QDir::toNativeSeparators(folder));
        okEnabled = OkButton(dialog)->isEnabled();
        QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    });
    EXPECT_EQ(browse.exec(), QDialog::Accepted);
    EXPECT_TRUE(*answered);
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(caption, QStringLiteral("名簿フォルダー"));
    EXPECT_EQ(shownTexts, QStringList{QStringLiteral("名簿のフォルダーを選んでください。")});
    EXPECT_EQ(browse.selectedFolder(), QDir::toNativeSeparators(folder));
}

TEST(FolderDialog, CancelRemembersThePlaceAndReturnsNothing)
{
    QTemporaryDir dir;
    QWidget owner;
    Folders folders;
    FolderDialog browse(folders.calls, &owner);
    browse.setStartFolder(dir.path());
    // Accepted once the start folder has answered: until then the dialog is
    // at a folder of this computer.
    auto chosen = OnNextModal([](QWidget *dialog) {
        EXPECT_TRUE(Answered(dialog));
        static_cast<QDialog *>(dialog)->accept();
    });
    EXPECT_EQ(browse.exec(), QDialog::Accepted);
    EXPECT_EQ(browse.selectedFolder(), QDir::toNativeSeparators(dir.path()));

    auto cancelled = OnNextModal([](QWidget *dialog) {
        dialog->move(40, 30);
        dialog->resize(500, 420);
        static_cast<QDialog *>(dialog)->reject();
    });
    EXPECT_EQ(browse.exec(), QDialog::Rejected);
    EXPECT_TRUE(*cancelled);
    EXPECT_TRUE(browse.selectedFolder().isEmpty());

    QRect reopened;
    auto again = OnNextModal([&](QWidget *dialog) {
        reopened = QRect(dialog->pos(), dialog->size());
        static_cast<QDialog *>(dialog)->reject();
    });
    browse.exec();
    EXPECT_TRUE(*again);
    EXPECT_EQ(reopened, QRect(40, 30, 500, 420));
}

TEST(FolderDialog, ATypedPathChoosesItsFolder)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("３年"));
    const QString folder = dir.filePath(QStringLiteral("３年"));
    QWidget owner;
    Folders folders;
    FolderDialog browse(folders.calls, &owner);
    auto typed = OnNextModal([&](QWidget *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("FolderPath"));
        edit->selectAll();
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, folder, Qt::NoModifier);
        QTRY_COMPARE(dialog->findChild<QTreeView *>()->currentIndex().data().toString(),
                     QStringLiteral("３年"));
        QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    });
    EXPECT_EQ(browse.exec(), QDialog::Accepted);
    EXPECT_EQ(browse.selectedFolder(), QDir::toNativeSeparators(folder));
}

TEST(FolderDialog, ARelativePathIsReadAgainstTheShownFolder)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("クラス/rel-roster"));
    const QString shown = dir.filePath(QStringLiteral("クラス"));
    QWidget owner;
    Folders folders;
    FolderDialog browse(folders.calls, &owner);
    browse.setStartFolder(shown);
    QString hint;
    bool stayedOpen = false;
    auto typed = OnNextModal([&](QWidget *dialog) {
        EXPECT_TRUE(Answered(dialog)); // at the start folder
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("FolderPath"));
        // A folder that does not exist is refused with a hint.
        edit->selectAll();
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("no-such"), Qt::NoModifier);
        dialog->findChild<QDialogButtonBox *>()->accepted();
        EXPECT_TRUE(Answered(dialog));
        stayedOpen = dialog->isVisible();
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            if (label->isVisible() && !label->text().isEmpty())
                hint = label->text();
        edit->selectAll();
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("rel-roster"),
                            Qt::NoModifier);
        QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    });
    EXPECT_EQ(browse.exec(), QDialog::Accepted);
    EXPECT_TRUE(*typed);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(hint, QStringLiteral("このフォルダーは見つかりません。"));
    EXPECT_EQ(browse.selectedFolder(),
              QDir::toNativeSeparators(QDir(shown).filePath(QStringLiteral("rel-roster"))));

    // Opened again, it starts afresh: the start folder, no hint.
    QString path;
    bool hintShown = true;
    auto reopened = OnNextModal([&](QWidget *dialog) {
        EXPECT_TRUE(Answered(dialog));
        path = dialog->findChild<QLineEdit *>(QStringLiteral("FolderPath"))->text();
        hintShown = false;
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            hintShown = hintShown || (label->isVisible() && !label->text().isEmpty());
        static_cast<QDialog *>(dialog)->reject();
    });
    browse.exec();
    EXPECT_TRUE(*reopened);
    EXPECT_EQ(path, QDir::toNativeSeparators(shown));
    EXPECT_FALSE(hintShown);
}

TEST(FolderDialog, TheChosenFolderIsInViewWhenTheDialogOpens)
{
    // Many folders before the chosen one, so that it lies far below the top.
    QTemporaryDir dir;
    for (int i = 0; i < 300; ++i)
        QDir(dir.path()).mkdir(QStringLiteral("a%1").arg(i, 3, 10, QLatin1Char('0')));
    QDir(dir.path()).mkpath(QStringLiteral("zz/名簿"));
    QWidget owner;
    Folders folders;
    FolderDialog browse(folders.calls, &owner);
    browse.setStartFolder(dir.filePath(QStringLiteral("zz/名簿")));
    bool inView = false;
    auto looked = OnNextModal([&](QWidget *dialog) {
        auto *tree = dialog->findChild<QTreeView *>();
        const auto visible = [tree] {
            const QModelIndex current = tree->currentIndex();
            const QRect row = tree->visualRect(current);
            return current.data().toString() == QStringLiteral("名簿") && !row.isEmpty()
                && tree->viewport()->rect().contains(row.center());
        };
        // Rather than QTRY_VERIFY, whose early return would leave the dialog open.
        for (int waited = 0; waited < 5000 && !visible(); waited += 20)
            QTest::qWait(20);
        // Still there once every folder on the way has been listed and sorted.
        QTest::qWait(300);
        inView = visible();
        static_cast<QDialog *>(dialog)->reject();
    });
    browse.exec();
    EXPECT_TRUE(*looked);
    EXPECT_TRUE(inView);
}

// A start folder on a share that hangs: the dialog is there at once at a
// folder of this computer, names the silent folder after the limit, and
// another folder can be typed and chosen meanwhile.
TEST(FolderDialog, AHungStartFolderHoldsNeitherTheDialogNorAnotherChoice)
{
    QTemporaryDir share;
    QTemporaryDir local;
    QWidget owner;
    auto access = std::make_shared<HeldFolderAccess>();
    const auto letGo = qScopeGuard([&] { access->release(); });
    FolderCalls calls(access, 100, 8);
    access->hold(share.path());
    FolderDialog browse(calls, &owner);
    browse.setStartFolder(share.path());
    QString status;
    bool waitedForTheShare = false;
    auto looked = OnNextModal([&](QWidget *dialog) {
        // The call on the share is made on a thread of its own, which may start late.
        waitedForTheShare = QTest::qWaitFor([&] { return access->held() == 1; }, 60000);
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("FolderStatus"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return label->isVisible(); }));
        status = label->text();
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("FolderPath"));
        edit->selectAll();
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, local.path(), Qt::NoModifier);
        EXPECT_TRUE(Answered(dialog));
        EXPECT_TRUE(OkButton(dialog)->isEnabled());
        QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    });
    EXPECT_EQ(browse.exec(), QDialog::Accepted);
    EXPECT_TRUE(*looked);
    EXPECT_TRUE(waitedForTheShare);
    EXPECT_EQ(status,
              QStringLiteral("フォルダー %1 が応答しません。別のフォルダーを選んでください。")
                  .arg(QDir::toNativeSeparators(share.path())));
    EXPECT_EQ(browse.selectedFolder(), QDir::toNativeSeparators(local.path()));
}

} // namespace
