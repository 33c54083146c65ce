// The folder chooser: sizes, initial folder, result, and the place it
// remembers between two showings.

#include "subject/FolderDialog.h"

#include "ModalHelpers.h"
#include "QtPrinters.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

QPushButton *OkButton(QWidget *dialog)
{
    return dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
}

TEST(FolderDialog, SizeSettersKeepTheMinimums)
{
    QWidget owner;
    FolderDialog browse(&owner);
    EXPECT_EQ(browse.FormWidth(), 371);
    EXPECT_EQ(browse.FormHeight(), 311);
    browse.setFormHeight(400);
    EXPECT_EQ(browse.FormHeight(), 400);
    browse.setFormHeight(100);
    EXPECT_EQ(browse.FormHeight(), 311);
    browse.setFormWidth(10);
    EXPECT_EQ(browse.FormWidth(), 371);
    EXPECT_EQ(BrowseDialogRect(0, 0, 371, 311, QRect(0, 0, 1280, 1024)), QRect(454, 356, 371, 311));
    EXPECT_EQ(BrowseDialogRect(5, 0, 371, 311, QRect(0, 0, 1280, 1024)), QRect(5, 0, 371, 311));
}

TEST(FolderDialog, OpensAtTheInitialFolderAndReturnsTheChoice)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("名簿"));
    const QString folder = dir.filePath(QStringLiteral("名簿"));
    QWidget owner;
    FolderDialog browse(&owner);
    browse.InitDir = folder + QDir::separator();
    browse.Caption = QStringLiteral("名簿フォルダー");
    QStringList changes;
    bool shown = false;
    browse.OnShow = [&](FolderDialog *) { shown = true; };
    browse.OnSelectionChanged
        = [&](FolderDialog *, QDialog *, const QString &path, QString &status, bool &ok) {
              changes << path;
              status = QStringLiteral("選択中");
              EXPECT_TRUE(ok);
          };
    QString caption;
    bool setterIgnored = false;
    auto answered = OnNextModal([&](QWidget *dialog) {
        caption = dialog->windowTitle();
        browse.setFormWidth(900);
        setterIgnored = browse.FormWidth() != 900;
        EXPECT_EQ(dialog->findChild<QLineEdit *>(QStringLiteral("FolderPath"))->text(), folder);
        QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    });
    EXPECT_TRUE(browse.Execute());
    EXPECT_TRUE(*answered);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(setterIgnored);
    EXPECT_EQ(caption, QStringLiteral("名簿フォルダー"));
    EXPECT_EQ(browse.Directory(), folder);
    EXPECT_EQ(browse.DisplayName(), QStringLiteral("名簿"));
    EXPECT_TRUE(changes.contains(folder));
}

TEST(FolderDialog, CancelRemembersThePlaceAndReturnsNothing)
{
    QTemporaryDir dir;
    QWidget owner;
    FolderDialog browse(&owner);
    browse.InitDir = dir.path();
    auto cancelled = OnNextModal([](QWidget *dialog) {
        dialog->move(40, 30);
        dialog->resize(500, 420);
        static_cast<QDialog *>(dialog)->reject();
    });
    EXPECT_FALSE(browse.Execute());
    EXPECT_TRUE(*cancelled);
    EXPECT_TRUE(browse.Directory().isEmpty());
    EXPECT_EQ(browse.FormLeft, 40);
    EXPECT_EQ(browse.FormTop, 30);
    EXPECT_EQ(browse.FormWidth(), 500);
    EXPECT_EQ(browse.FormHeight(), 420);

    QPoint reopenedAt;
    auto again = OnNextModal([&](QWidget *dialog) {
        reopenedAt = dialog->pos();
        static_cast<QDialog *>(dialog)->reject();
    });
    browse.Execute();
    EXPECT_EQ(reopenedAt, QPoint(40, 30));
}

TEST(FolderDialog, ATypedPathChoosesItsFolder)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("３年"));
    const QString folder = dir.filePath(QStringLiteral("３年"));
    QWidget owner;
    FolderDialog browse(&owner);
    auto typed = OnNextModal([&](QWidget *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("FolderPath"));
        edit->selectAll();
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, folder, Qt::NoModifier);
        QTRY_COMPARE(dialog->findChild<QTreeView *>()->currentIndex().data().toString(),
                     QStringLiteral("３年"));
        QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    });
    EXPECT_TRUE(browse.Execute());
    EXPECT_EQ(browse.Directory(), folder);
}

TEST(FolderDialog, ARelativePathIsReadAgainstTheShownFolder)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("クラス/rel-roster"));
    const QString shown = dir.filePath(QStringLiteral("クラス"));
    QWidget owner;
    FolderDialog browse(&owner);
    browse.InitDir = shown;
    QString hint;
    bool stayedOpen = false;
    auto typed = OnNextModal([&](QWidget *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("FolderPath"));
        // A folder that does not exist is refused with a hint.
        edit->selectAll();
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("no-such"), Qt::NoModifier);
        dialog->findChild<QDialogButtonBox *>()->accepted();
        stayedOpen = dialog->isVisible();
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            if (label->isVisible() && !label->text().isEmpty())
                hint = label->text();
        edit->selectAll();
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("rel-roster"),
                            Qt::NoModifier);
        QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    });
    EXPECT_TRUE(browse.Execute());
    EXPECT_TRUE(*typed);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(hint, QStringLiteral("このフォルダーは見つかりません。"));
    EXPECT_EQ(browse.Directory(), QDir(shown).filePath(QStringLiteral("rel-roster")));
}

TEST(FolderDialog, TheChosenFolderIsInViewWhenTheDialogOpens)
{
    // Many folders before the chosen one, so that it lies far below the top.
    QTemporaryDir dir;
    for (int i = 0; i < 300; ++i)
        QDir(dir.path()).mkdir(QStringLiteral("a%1").arg(i, 3, 10, QLatin1Char('0')));
    QDir(dir.path()).mkpath(QStringLiteral("zz/名簿"));
    QWidget owner;
    FolderDialog browse(&owner);
    browse.InitDir = dir.filePath(QStringLiteral("zz/名簿"));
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
    browse.Execute();
    EXPECT_TRUE(*looked);
    EXPECT_TRUE(inView);
}

} // namespace
