// Windows on the offscreen platform: the results table, the subject entry
// dialog, the title menu's commands and the About box.

#include "app/AboutDialog.h"
#include "app/HelpOpener.h"
#include "app/HelpWindow.h"
#include "app/InstanceChannel.h"
#include "app/ProcessLock.h"
#include "app/SingleInstance.h"
#include "app/TitleWindow.h"
#include "common/CommandLabel.h"
#include "common/Desktop.h"
#include "common/DrawingIcon.h"
#include "common/HeldMessageBoxes.h"
#include "common/PlainDisplayTiming.h"
#include "common/RenderedPicture.h"
#include "results/ClassOverviewWindow.h"
#include "results/ResultsPrinter.h"
#include "results/ResultsTableWindow.h"
#include "rules/AppInfo.h"
#include "rules/FolderCalls.h"
#include "rules/FolderPath.h"
#include "rules/ResultsReader.h"
#include "rules/RunRecord.h"
#include "rules/Session.h"
#include "rules/SessionSettings.h"
#include "rules/SettingsLocation.h"
#include "rules/SettingsStorage.h"
#include "rules/TextCleaning.h"
#include "subject/SubjectDialog.h"
#include "trials/FalseStartDialog.h"
#include "trials/TrialResultDialog.h"
#include "trials/TrialWindow.h"

#include "FakeMessageBoxes.h"
#include "FakeSoundCues.h"
#include "FaultyRecordStorage.h"
#include "HeldFolderAccess.h"
#include "ModalHelpers.h"
#include "QtPrinters.h"
#include "SystemPrintDialog.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QThread>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <future>
#include <optional>
#include <vector>

#ifndef Q_OS_WIN
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace {

using Kind = FakeMessageBoxes::Kind;

class Windows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        session.run.currentRow = 1;
        session.rosterDir = WithTrailingSeparator(rosters.path());
    }
    void TearDown() override { folders->release(); }
    // The roster folder has answered (within the test's patience, which a
    // wine session starting on a busy machine needs).
    static void Settle(const SubjectDialog &dialog)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.folderAnswered(); }, 60000));
    }
    void writeRoster(const QString &grade, const QByteArray &bytes)
    {
        QFile file(rosters.filePath(grade + QStringLiteral(".dat")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The subject dialog that the title window opens at its start is answered
    // with the name and OK; true once it was.
    static std::shared_ptr<bool> AnswerSubject(const QString &name)
    {
        return OnNextModal([name](QWidget *modal) {
            auto *dialog = qobject_cast<SubjectDialog *>(modal);
            ASSERT_TRUE(dialog);
            QTest::sendKeyEvent(QTest::Click, dialog->nameField, Qt::Key_unknown, name, Qt::NoModifier);
            QTest::mouseClick(dialog->okButton, Qt::LeftButton);
        });
    }
    static void typeText(QWidget *w, const QString &text)
    {
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text, Qt::NoModifier);
    }

    QString settingsFile() const { return scratch.filePath(QStringLiteral("miltoa.ini")); }
    SettingsLocation settings() const
    {
        // The last folder is the one the fixture's journal works in.
        return {settingsFile(), WithTrailingSeparator(scratch.path()),
                scratch.filePath(QStringLiteral("data"))};
    }

    QTemporaryDir rosters;
    QTemporaryDir scratch;
    Session session;
    FakeMessageBoxes boxes;
    HeldMessageBoxes held{boxes};
    std::vector<FakeMessageBoxes::Message> &messages = boxes.messages;
    FakeSoundCues sound;
    PlainDisplayTiming display{QStringLiteral("the offscreen platform")};
    FileRecordStorage files;
    RunJournal journal{scratch.filePath(QStringLiteral("data")), files};
    RunDelivery delivery{journal, files, QStringLiteral("PC-07"), 60000};
    std::shared_ptr<HeldFolderAccess> folders = std::make_shared<HeldFolderAccess>();
    FolderCalls calls{folders, 3000, 8};
};

TEST_F(Windows, ResultsTableStartsHiddenAtTheTopLeft)
{
    // Set before the table is built, because the caption checked below is the one the table starts
    // with.
    session.subject.studentName = QStringLiteral("山田太郎");
    ResultsTableWindow table(session);
    EXPECT_FALSE(table.isVisible());
    EXPECT_EQ(table.pos(), QPoint(0, 0));
    EXPECT_EQ(table.size(), QSize(710, 51));
    EXPECT_EQ(table.windowTitle(), QStringLiteral("反応結果 : 氏名　【山田太郎】"));
    table.clearTable();
    EXPECT_TRUE(table.isVisible());
    EXPECT_EQ(table.height(), 54);
    // Fills the empty row that clearTable left; the second opening adds a row. Title and two runs
    // make three rows, and 3 * 25 + 3 is 78.
    table.openRunRow(QStringLiteral("光の刺激"));
    table.setCell(6, 1, QStringLiteral("リタイア"));
    table.openRunRow(QStringLiteral("音の刺激"));
    EXPECT_EQ(table.height(), 78);
    // Every cell, titles included, is readable through the item view.
    const QAbstractItemModel *model = table.grid->model();
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("刺  激"));
    EXPECT_EQ(model->index(2, 0).data().toString(), QStringLiteral("音の刺激"));
    session.subject.studentName = QStringLiteral("佐藤");
    table.setSubjectCaption();
    EXPECT_EQ(table.windowTitle(), QStringLiteral("反応結果 : 氏名　【佐藤】"));
}

TEST_F(Windows, SubjectEntryWithoutRosterAsksForTheName)
{
    SubjectDialog dialog(session, boxes, calls);
    dialog.show();
    Settle(dialog);
    EXPECT_FALSE(dialog.numberField->isVisible());
    EXPECT_FALSE(dialog.numberLabel->isVisible());
    EXPECT_FALSE(dialog.nameField->isReadOnly());
    EXPECT_EQ(dialog.focusWidget(), dialog.nameField);

    // A name of blanks only is refused, saying so once; the state is written anyway.
    typeText(dialog.nameField, QStringLiteral(" \u3000 "));
    QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.back().kind, Kind::Notice);
    EXPECT_EQ(messages.back().text, QStringLiteral("氏名を入力してください"));
    EXPECT_EQ(messages.back().caption, QStringLiteral("ミルトア"));
    EXPECT_EQ(dialog.focusWidget(), dialog.nameField);
    EXPECT_EQ(session.subject.studentName, QStringLiteral("\u3000"));

    typeText(dialog.nameField, QStringLiteral("  鈴木 一郎 "));
    QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(session.subject.studentName, QStringLiteral("鈴木 一郎"));
    EXPECT_EQ(session.subject.gradeText, QStringLiteral("２年"));
    EXPECT_EQ(session.subject.studentNo, 0);
}

TEST_F(Windows, SubjectEntryLooksNamesUpInTheRoster)
{
    writeRoster(QStringLiteral("２年"),
                QStringLiteral("1201,a,山田太郎\r\n1203,c,髙橋花子\r\n1203,d,二人目\r\n").toUtf8());
    SubjectDialog dialog(session, boxes, calls);
    dialog.show();
    Settle(dialog);
    EXPECT_TRUE(dialog.numberField->isVisible());
    EXPECT_TRUE(dialog.nameField->isReadOnly());
    EXPECT_EQ(dialog.focusWidget(), dialog.numberField);

    QTest::keyClicks(dialog.numberField, QStringLiteral("1203"));
    EXPECT_EQ(dialog.nameField->text(), QStringLiteral("髙橋花子"));
    QTest::keyClick(dialog.numberField, Qt::Key_Backspace);
    EXPECT_TRUE(dialog.nameField->text().isEmpty());
    QTest::keyClicks(dialog.numberField, QStringLiteral("1"));
    EXPECT_EQ(dialog.nameField->text(), QStringLiteral("山田太郎"));
    QTest::keyClick(dialog.numberField, Qt::Key_Backspace);
    QTest::keyClicks(dialog.numberField, QStringLiteral("9"));
    EXPECT_TRUE(dialog.nameField->text().isEmpty()); // 1209 unlisted: the empty name stays

    dialog.numberField->setText(QStringLiteral("1201"));
    QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    EXPECT_EQ(session.subject.studentNo, 1201);
    EXPECT_EQ(session.subject.studentName, QStringLiteral("山田太郎"));

    // "その他" hides the number; back to "２年" reloads and empties both.
    dialog.show();
    dialog.gradeBox->setCurrentText(QStringLiteral("その他"));
    EXPECT_FALSE(dialog.numberField->isVisible());
    EXPECT_FALSE(dialog.nameField->isReadOnly());
    EXPECT_TRUE(dialog.nameField->text().isEmpty());
    dialog.gradeBox->setCurrentText(QStringLiteral("２年"));
    Settle(dialog);
    EXPECT_EQ(dialog.gradeBox->currentText(), QStringLiteral("２年"));
    EXPECT_EQ(dialog.rosterFile(), session.rosterDir + QStringLiteral("２年.dat"));
    EXPECT_TRUE(dialog.numberField->isVisible());
    EXPECT_EQ(dialog.numberValue(), 0);
}

// A name pasted from a spreadsheet cell, and a grade, are kept on one line:
// what the field shows is what is stored.
TEST_F(Windows, PastedNamesAndGradesKeepToOneLine)
{
    SubjectDialog dialog(session, boxes, calls);
    dialog.show();
    Settle(dialog);
    QApplication::clipboard()->setText(QStringLiteral("特別\r\n支援"));
    dialog.gradeBox->lineEdit()->selectAll();
    dialog.gradeBox->lineEdit()->paste();
    EXPECT_EQ(dialog.gradeBox->currentText(), QStringLiteral("特別 支援"));
    QApplication::clipboard()->setText(QStringLiteral("山田\r\n太郎\t\u0007\r\n"));
    dialog.nameField->paste();
    EXPECT_EQ(dialog.nameField->text(), QStringLiteral("山田 太郎  "));
    typeText(dialog.nameField, QStringLiteral("様"));
    EXPECT_EQ(dialog.nameField->text(), QStringLiteral("山田 太郎  様"));
    QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(session.subject.studentName, QStringLiteral("山田 太郎  様"));
    EXPECT_EQ(session.subject.gradeText, QStringLiteral("特別 支援"));
}

// A click leaves the cursor where it lands; the mask's positions then took
// the digits from there ("___2"). A click selects the field instead.
TEST_F(Windows, FourDigitsTypedAfterAClickAreThoseFour)
{
    writeRoster(QStringLiteral("２年"), QStringLiteral("2101,a,青木葵\r\n2102,b,伊藤結衣\r\n").toUtf8());
    SubjectDialog dialog(session, boxes, calls);
    dialog.show();
    Settle(dialog);
    dialog.activateWindow(); // so that focus changes arrive as on a desktop
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const int middle = dialog.numberField->height() / 2;
    for (const int x : {dialog.numberField->width() - 3, dialog.numberField->width() / 2}) {
        QTest::mouseClick(dialog.numberField, Qt::LeftButton, {}, QPoint(x, middle));
        QTest::keyClicks(dialog.numberField, QStringLiteral("2102"));
        EXPECT_EQ(dialog.numberField->displayText(), QStringLiteral("2102")) << x;
        EXPECT_EQ(dialog.nameField->text(), QStringLiteral("伊藤結衣")) << x;
    }
    // Tab away and back: four digits again replace the four there.
    QTest::keyClick(dialog.numberField, Qt::Key_Tab);
    QTest::keyClick(dialog.nameField, Qt::Key_Backtab);
    ASSERT_EQ(dialog.focusWidget(), dialog.numberField);
    QTest::keyClicks(dialog.numberField, QStringLiteral("2101"));
    EXPECT_EQ(dialog.numberField->displayText(), QStringLiteral("2101"));
    EXPECT_EQ(dialog.nameField->text(), QStringLiteral("青木葵"));
}

// A number that is not in the roster has no name, also when it was reached
// from one that is by a corrected digit.
TEST_F(Windows, ACorrectedNumberDoesNotKeepTheEarlierName)
{
    writeRoster(QStringLiteral("２年"), QStringLiteral("1201,a,山田太郎\r\n").toUtf8());
    SubjectDialog dialog(session, boxes, calls);
    dialog.show();
    Settle(dialog);
    QTest::keyClicks(dialog.numberField, QStringLiteral("1201"));
    ASSERT_EQ(dialog.nameField->text(), QStringLiteral("山田太郎"));
    dialog.numberField->setCursorPosition(3);
    QTest::keyClicks(dialog.numberField, QStringLiteral("9"));
    ASSERT_EQ(dialog.numberField->displayText(), QStringLiteral("1209"));
    EXPECT_TRUE(dialog.nameField->text().isEmpty());
    QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(session.subject.studentNo, 1209);
    EXPECT_TRUE(session.subject.studentName.isEmpty());
}

// A grade whose roster is rejected or cannot be read has no names from
// another grade's roster: its name is typed. The message names the file, the
// line and why.
TEST_F(Windows, AGradeWithoutAValidRosterHasItsNameTyped)
{
    writeRoster(QStringLiteral("２年"), QStringLiteral("2102,a,伊藤結衣\r\n").toUtf8());
    writeRoster(QStringLiteral("３年"), QStringLiteral("3101\tいとう\t伊藤").toUtf8());
#ifdef Q_OS_WIN
    // Reading this file fails: another program holds it open for itself alone.
    writeRoster(QStringLiteral("１年"), QStringLiteral("1101,a,一年生\r\n").toUtf8());
    const HANDLE alone
        = CreateFileW(reinterpret_cast<const wchar_t *>(
                          QDir::toNativeSeparators(rosters.filePath(QStringLiteral("１年.dat"))).utf16()),
                      GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(alone, INVALID_HANDLE_VALUE);
    const auto letGo = qScopeGuard([alone] { CloseHandle(alone); });
#else
    // Reading this "file" fails: the process's memory at address 0.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), rosters.filePath(QStringLiteral("１年.dat"))));
#endif
    const QString third = QDir::toNativeSeparators(rosters.filePath(QStringLiteral("３年.dat")));
    const QString first = QDir::toNativeSeparators(rosters.filePath(QStringLiteral("１年.dat")));
    const QString fifth = QDir::toNativeSeparators(rosters.filePath(QStringLiteral("５年.dat")));
    writeRoster(QStringLiteral("５年"), QString(60, u'名').toUtf8()); // a long line, cut in the message
    const struct {
        const char *grade;
        Kind kind;
        QString text;
    } cases[] = {
        {"３年", Kind::Notice,
         QStringLiteral("この名簿ファイルは、CSVファイルではありません。\n%1\n1行目：「3101 いとう 伊藤」\n"
                        "欄がタブで区切られています。欄はカンマ（,）で区切ってください"
                        "（表計算ソフトでは「CSV」の形式で保存します）。")
             .arg(third)},
        {"５年", Kind::Notice,
         QStringLiteral("この名簿ファイルは、CSVファイルではありません。\n%1\n1行目：「%2…」\n"
                        "カンマ（,）がありません。")
             .arg(fifth, QString(40, u'名'))},
        {"１年", Kind::Error, QStringLiteral("名簿ファイルを読み込めません（%1）").arg(first)},
    };
    SubjectDialog dialog(session, boxes, calls);
    dialog.show();
    Settle(dialog);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.grade);
        messages.clear();
        dialog.gradeBox->setCurrentText(QStringLiteral("２年"));
        Settle(dialog);
        dialog.numberField->setText(QStringLiteral("2102"));
        ASSERT_EQ(dialog.nameField->text(), QStringLiteral("伊藤結衣"));
        dialog.gradeBox->setCurrentText(QString::fromUtf8(c.grade));
        Settle(dialog);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages.back().kind, c.kind);
        EXPECT_TRUE(messages.back().text.startsWith(c.text)) << messages.back().text.toStdString();
        EXPECT_FALSE(dialog.numberField->isVisible());
        EXPECT_FALSE(dialog.nameField->isReadOnly());
        EXPECT_TRUE(dialog.nameField->text().isEmpty());
        EXPECT_EQ(dialog.focusWidget(), dialog.nameField);
        EXPECT_TRUE(dialog.roster().empty());
        typeText(dialog.nameField, QStringLiteral("佐藤"));
        QTest::mouseClick(dialog.okButton, Qt::LeftButton);
        EXPECT_EQ(session.subject.gradeText, QString::fromUtf8(c.grade));
        EXPECT_EQ(session.subject.studentNo, 0);
        EXPECT_EQ(session.subject.studentName, QStringLiteral("佐藤"));
        dialog.show();
    }
}

// The next pupil is most often of the last one's grade; the list offers the
// grades that have a roster in the folder, also after a new folder is chosen.
TEST_F(Windows, TheGradeStartsAtTheLastPupilsAndTheListHasTheFoldersGrades)
{
    writeRoster(QStringLiteral("５年"), QStringLiteral("5101,a,五年生\r\n").toUtf8());
    writeRoster(QStringLiteral("４年"), QStringLiteral("4101,a,四年生\r\n").toUtf8());
    const QString other = scratch.filePath(QStringLiteral("rosters-2027"));
    ASSERT_TRUE(QDir().mkpath(other));
    QFile special(other + QStringLiteral("/特別支援.dat"));
    ASSERT_TRUE(special.open(QIODevice::WriteOnly));
    special.write(QStringLiteral("9101,a,九組\r\n").toUtf8());
    special.close();
    auto items = [](const QComboBox *box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    };
    const QStringList standard
        = {QStringLiteral("１年"), QStringLiteral("２年"), QStringLiteral("３年"), QStringLiteral("その他")};
    const QStringList here = standard + QStringList{QStringLiteral("４年"), QStringLiteral("５年")};
    const QStringList there = standard + QStringList{QStringLiteral("特別支援")};

    {
        SubjectDialog first(session, boxes, calls);
        EXPECT_EQ(first.gradeBox->currentText(), QStringLiteral("２年"));
    }
    session.subject.gradeText = QStringLiteral("４年");
    SubjectDialog dialog(session, boxes, calls);
    dialog.show();
    Settle(dialog);
    EXPECT_EQ(dialog.gradeBox->currentText(), QStringLiteral("４年"));
    EXPECT_EQ(items(dialog.gradeBox), here);
    ASSERT_TRUE(dialog.numberField->isVisible());
    dialog.numberField->setText(QStringLiteral("4101"));
    EXPECT_EQ(dialog.nameField->text(), QStringLiteral("四年生"));

    auto chosen = OnNextModal([&](QWidget *modal) {
        auto *path = modal->findChild<QLineEdit *>(QStringLiteral("FolderPath"));
        ASSERT_TRUE(path);
        path->setText(other);
        qobject_cast<QDialog *>(modal)->accept();
    });
    QTest::mouseClick(dialog.folderButton, Qt::LeftButton);
    ASSERT_TRUE(*chosen);
    Settle(dialog);
    EXPECT_EQ(session.rosterDir, WithTrailingSeparator(other));
    EXPECT_EQ(items(dialog.gradeBox), there);
    EXPECT_EQ(dialog.gradeBox->currentText(), QStringLiteral("４年"));
    EXPECT_FALSE(dialog.numberField->isVisible()); // no roster for it there
    EXPECT_TRUE(messages.empty());
    dialog.gradeBox->setCurrentIndex(4);
    Settle(dialog);
    EXPECT_TRUE(dialog.numberField->isVisible());
    dialog.numberField->setText(QStringLiteral("9101"));
    EXPECT_EQ(dialog.nameField->text(), QStringLiteral("九組"));
}

// A roster folder on a share that stopped answering: the dialog is there at
// once with the name typed, says it is reading the roster, and after the
// limit names the folder once. The hang lasts until the test lets it go,
// so a short limit cannot race a slow machine.
TEST_F(Windows, AHungRosterFolderHoldsNeitherTheDialogNorTheName)
{
    writeRoster(QStringLiteral("２年"), QStringLiteral("1201,a,山田太郎\r\n").toUtf8());
    writeRoster(QStringLiteral("３年"), QStringLiteral("3101,a,三年生\r\n").toUtf8());
    FolderCalls quick{folders, 100, 8};
    folders->hold(rosters.path());
    SubjectDialog dialog(session, boxes, quick);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return folders->held() == 2; })); // the grades and the roster
    EXPECT_FALSE(dialog.numberField->isVisible());
    EXPECT_FALSE(dialog.nameField->isReadOnly());
    EXPECT_EQ(dialog.focusWidget(), dialog.nameField);
    EXPECT_EQ(dialog.nameField->placeholderText(), QStringLiteral("名簿を読み込み中…"));
    typeText(dialog.nameField, QStringLiteral("山田"));
    EXPECT_EQ(dialog.nameField->text(), QStringLiteral("山田"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, Kind::Error);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("名簿フォルダー %1 が応答しません。")
                                                .arg(QDir::toNativeSeparators(session.rosterDir))))
        << messages[0].text.toStdString();
    EXPECT_TRUE(dialog.nameField->placeholderText().isEmpty());

    // Another grade of the same silent folder is not told again.
    dialog.gradeBox->setCurrentText(QStringLiteral("３年"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return folders->held() == 3; }));
    QTest::qWait(300);
    EXPECT_EQ(messages.size(), 1u);
    typeText(dialog.nameField, QStringLiteral("佐藤"));

    // The share answers: the pupil's name stays, the late roster is not
    // taken over it; the folder's grades are listed.
    folders->release();
    Settle(dialog);
    EXPECT_FALSE(dialog.numberField->isVisible());
    EXPECT_EQ(dialog.nameField->text(), QStringLiteral("佐藤"));
    QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(session.subject.studentName, QStringLiteral("佐藤"));
    EXPECT_EQ(session.subject.gradeText, QStringLiteral("３年"));
}

// A roster that comes late is taken when it is the grade's shown and no name
// was begun; one for a grade no longer shown is dropped.
TEST_F(Windows, ALateRosterCountsOnlyForTheGradeShown)
{
    writeRoster(QStringLiteral("２年"), QStringLiteral("1201,a,山田太郎\r\n").toUtf8());
    writeRoster(QStringLiteral("３年"), QStringLiteral("3101,a,三年生\r\n").toUtf8());
    writeRoster(QStringLiteral("５年"), QStringLiteral("5101,a,五年生\r\n").toUtf8());
    FolderCalls quick{folders, 100, 8};
    folders->hold(rosters.path());
    SubjectDialog dialog(session, boxes, quick);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return folders->held() == 2; }));
    dialog.gradeBox->setCurrentText(QStringLiteral("３年"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return folders->held() == 3; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() == 1; }));
    folders->release();
    Settle(dialog);
    ASSERT_TRUE(dialog.numberField->isVisible());
    EXPECT_EQ(dialog.focusWidget(), dialog.numberField);
    dialog.numberField->setText(QStringLiteral("1201"));
    EXPECT_TRUE(dialog.nameField->text().isEmpty());
    dialog.numberField->setText(QStringLiteral("3101"));
    EXPECT_EQ(dialog.nameField->text(), QStringLiteral("三年生"));
    // The grades came late too, and the grade typed meanwhile stays.
    EXPECT_EQ(dialog.gradeBox->count(), 5);
    EXPECT_EQ(dialog.gradeBox->currentText(), QStringLiteral("３年"));
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(Windows, TheCloseBoxClosesWithoutTouchingTheRunState)
{
    session.subject.gradeText = QStringLiteral("１年");
    session.subject.studentName = QStringLiteral("前の人");
    SubjectDialog dialog(session, boxes, calls);
    dialog.show();
    Settle(dialog);
    typeText(dialog.nameField, QStringLiteral("新しい人"));
    dialog.close();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(session.subject.studentName, QStringLiteral("前の人"));
    EXPECT_EQ(session.subject.gradeText, QStringLiteral("１年"));
}

TEST_F(Windows, TitleMenuStartsAfterTheDialogAndClearsTheTable)
{
    auto answered = AnswerSubject(QStringLiteral("山田"));
    TitleWindow title(session, held, sound, display, settings(), journal, delivery);
    EXPECT_TRUE(*answered);
    EXPECT_TRUE(title.subjectConfirmed());
    EXPECT_EQ(session.run.currentRow, 1);
    ResultsTableWindow &table = title.resultsTable();
    EXPECT_EQ(table.windowTitle(), QStringLiteral("反応結果 : 氏名　【山田】"));
    EXPECT_EQ(title.subjectLabel->text(), QStringLiteral("測定する人：２年　山田"));

    // Printing an empty table: a beep and a notice, no question.
    title.printResults();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].kind, Kind::Beep);
    EXPECT_EQ(messages[1].text, QStringLiteral("実験結果がないので、印刷できません。"));

    // "表の初期化" then Cancel: cleared table, same pupil.
    table.openRunRow(QStringLiteral("光の刺激"));
    table.setCell(6, 1, QStringLiteral("リタイア"));
    table.openRunRow(QStringLiteral("音の刺激"));
    auto cancelled = OnNextModal([](QWidget *modal) { modal->close(); });
    title.clearResults();
    EXPECT_TRUE(*cancelled);
    EXPECT_EQ(session.run.currentRow, 1);
    EXPECT_EQ(session.results.rowCount(), 2);
    EXPECT_EQ(table.height(), 54);
    EXPECT_TRUE(table.isVisible());
    EXPECT_EQ(session.subject.studentName, QStringLiteral("山田"));
    // The runs from now on are still 山田's, and the menu says so.
    EXPECT_EQ(title.subjectLabel->text(), QStringLiteral("測定する人：２年　山田"));
}

// The drawings come as images rendered by the build at each size a window
// shows them, at 1x, 1.25x, 1.5x and 2x, so that no SVG renderer is needed.
TEST_F(Windows, TheDrawingsAreImagesAtEverySizeAndScaleTheyAreShownAt)
{
    auto answered = AnswerSubject(QStringLiteral("山田"));
    TitleWindow title(session, held, sound, display, settings(), journal, delivery);
    EXPECT_TRUE(*answered);
    SubjectDialog dialog(session, boxes, calls);
    AboutDialog about(display);
    std::vector<std::pair<QIcon, int>> shown{{title.windowIcon(), 32}, {title.windowIcon(), 16}};
    for (auto *button : title.findChildren<QToolButton *>())
        shown.emplace_back(button->icon(), button->iconSize().width());
    shown.emplace_back(dialog.folderButton->icon(), dialog.folderButton->iconSize().width());
    shown.emplace_back(dialog.okButton->icon(), dialog.okButton->iconSize().width());
    ASSERT_EQ(shown.size(), 9u);
    for (const auto &[icon, size] : shown) {
        const QList<QSize> sizes = icon.availableSizes();
        for (const int pixels : {size, size * 5 / 4, size * 3 / 2, size * 2})
            EXPECT_TRUE(sizes.contains(QSize(pixels, pixels))) << size << " at " << pixels;
        EXPECT_EQ(icon.pixmap(QSize(size, size), 1.25).size(), QSize(size * 5 / 4, size * 5 / 4));
    }
    EXPECT_EQ(about.programIcon->pixmap().size(), QSize(32, 32));
}

// The program's pictures are read without an image reader, which would load
// every image format plugin (the SVG one with Qt Svg), and a start loads no
// print support (CUPS) before something is printed. Each test runs in a
// process of its own.
TEST_F(Windows, ThePicturesAndTheStartLoadNoImageOrPrintPlugin)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.exists())
        GTEST_SKIP() << "no /proc/self/maps here";
    const auto mapped = [&maps](const char *library) {
        maps.open(QIODevice::ReadOnly);
        const bool found = maps.readAll().contains(library);
        maps.close();
        return found;
    };
    for (const char *name : {"miltoa", "help", "printer", "folder", "chart", "ok"})
        EXPECT_FALSE(DrawingIcon(QString::fromLatin1(name)).isNull()) << name;
    for (const char *name : {"tiger", "tiger@2x", "meadow", "sky"})
        EXPECT_FALSE(RenderedPicture(QStringLiteral(":/pictures/%1.argb").arg(QLatin1String(name))).isNull())
            << name;
    auto answered = AnswerSubject(QStringLiteral("山田"));
    TitleWindow title(session, held, sound, display, settings(), journal, delivery);
    EXPECT_TRUE(*answered);
    for (const char *library : {"/imageformats/", "/iconengines/", "libQt6Svg", "/printsupport/"})
        EXPECT_FALSE(mapped(library)) << library;
}

TEST_F(Windows, ACancelledStartEndsTheProgramAndSavesTheSettings)
{
    // The roster folder chosen in the cancelled dialog is still saved.
    auto cancelled = OnNextModal([this](QWidget *modal) {
        session.rosterDir = WithTrailingSeparator(scratch.path());
        modal->close();
    });
    TitleWindow title(session, held, sound, display, settings(), journal, delivery);
    EXPECT_TRUE(*cancelled);
    EXPECT_FALSE(title.subjectConfirmed());
    // Shown, the window closes itself, which ends the program's event loop.
    QTimer::singleShot(0, &title, [&title] { title.show(); });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    giveUp.start(5000);
    QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(quitting.count(), 1);
    EXPECT_FALSE(title.isVisible());
    EXPECT_EQ(LoadRosterDir(settingsFile(), QStringLiteral("/d/")), WithTrailingSeparator(scratch.path()));
}

// Runs that cannot reach the results folder wait in the journal: the title
// window counts them quietly, says the reason once, and says so again when
// the program ends with runs still waiting.
TEST_F(Windows, RunsWaitingForTheResultsFolderAreShownAndToldOnce)
{
    const QString share = scratch.filePath(QStringLiteral("share"));
    const QString results = share + QStringLiteral("/結果/");
    FileSettingsStorage settingsFiles;
    ASSERT_TRUE(SaveDirectories(settingsFile(), session.rosterDir, results, settingsFiles));
    auto answered = AnswerSubject(QStringLiteral("山田"));
    ASSERT_FALSE(journal.open());
    TitleWindow title(session, held, sound, display, settings(), journal, delivery);
    ASSERT_TRUE(*answered);
    messages.clear();
    const RunOutcome run{StimulusKind::Light, {250, 260, 270, 280, 290}, 5, true, 0};
    for (int i = 0; i < 2; ++i) {
        title.recordRun(run);
        QCoreApplication::sendPostedEvents(); // the delivery runs on this thread here
    }
    EXPECT_TRUE(title.pendingRunsLabel->isVisibleTo(&title));
    EXPECT_EQ(title.pendingRunsLabel->text(), QStringLiteral("未送信の記録：２件"));
    EXPECT_TRUE(title.pendingRunsLabel->toolTip().contains(
        QDir::toNativeSeparators(share + QStringLiteral("/結果"))));
    EXPECT_TRUE(title.pendingRunsLabel->toolTip().contains(QStringLiteral("フォルダーが見つかりません")));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, Kind::Error);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("フォルダーが見つかりません")))
        << messages[0].text.toStdString();

    title.close();
    // Closing asked the application's loop to end; a loop run to its end
    // leaves the application as it was for the tests after this one.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].kind, Kind::Notice);
    EXPECT_TRUE(messages[1].text.contains(QStringLiteral("２件"))) << messages[1].text.toStdString();

    // The share is back: both runs arrive, and the count goes away.
    ASSERT_TRUE(QDir().mkpath(share));
    delivery.deliver();
    EXPECT_FALSE(title.pendingRunsLabel->isVisibleTo(&title));
    EXPECT_EQ(ReadResultsFolder(results).runs.size(), 2u);
    EXPECT_EQ(messages.size(), 2u);
}

// A delivery's failure that comes while a trial window is open is not said
// over the trial, where its box would take the pupil's press while the wait
// ran on beneath it: the count goes on, and the box comes once the menu is
// back. A beep meanwhile (a sound trial would take it for the bird) is left
// out.
TEST_F(Windows, NoBoxOpensWhileATrialWindowIsOpen)
{
    const QString results = scratch.filePath(QStringLiteral("share")) + QStringLiteral("/結果/");
    FileSettingsStorage settingsFiles;
    ASSERT_TRUE(SaveDirectories(settingsFile(), session.rosterDir, results, settingsFiles));
    auto answered = AnswerSubject(QStringLiteral("山田"));
    ASSERT_FALSE(journal.open());
    TitleWindow title(session, held, sound, display, settings(), journal, delivery);
    ASSERT_TRUE(*answered);
    title.show();
    QCoreApplication::sendPostedEvents();
    messages.clear();

    title.startLightRun();
    QPointer<TrialWindow> trial = title.trialWindow();
    ASSERT_TRUE(trial);
    // A run recorded earlier fails to arrive now (the delivery runs on this
    // thread here).
    title.recordRun({StimulusKind::Light, {250, 260, 270, 280, 290}, 5, true, 0});
    QCoreApplication::sendPostedEvents();
    held.beep();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(title.pendingRunsLabel->text(), QStringLiteral("未送信の記録：１件"));

    trial->close();
    QTRY_VERIFY(!trial);
    EXPECT_TRUE(title.isVisible());
    QTRY_COMPARE(messages.size(), size_t(1));
    EXPECT_EQ(messages[0].kind, Kind::Error);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("フォルダーが見つかりません")))
        << messages[0].text.toStdString();
    // Told once: a failure after the menu is back is not said again.
    title.recordRun({StimulusKind::Light, {250, 260, 270, 280, 290}, 5, true, 0});
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(messages.size(), size_t(1));
}

// A results folder that hangs holds only the delivery's thread: the next run
// is recorded at once, and the title window counts the runs it has not
// taken, names the folder (the delivery hangs from its first call here, a
// run left from an earlier start) and says once that the folder does not
// answer. Closed meanwhile, it says the runs that wait in the journal.
TEST_F(Windows, AResultsFolderThatHangsIsCountedWithoutHoldingTheWindow)
{
    FileSettingsStorage settingsFiles;
    const QString results = scratch.filePath(QStringLiteral("結果"));
    ASSERT_TRUE(SaveDirectories(settingsFile(), session.rosterDir, results, settingsFiles));
    FaultyRecordStorage share;
    RunDelivery hanging(journal, share, QStringLiteral("PC-07"), 60000);
    QThread thread;
    hanging.moveToThread(&thread);
    thread.start();
    // Whatever ends the test, the delivery is let go and its thread ended.
    const std::unique_ptr<QThread, void (*)(QThread *)> ending(&thread, [](QThread *t) {
        t->quit();
        t->wait();
    });
    auto answered = AnswerSubject(QStringLiteral("山田"));
    ASSERT_FALSE(journal.open());
    const RunOutcome run{StimulusKind::Sound, {250, 260, 0, 0, 0}, 2, false, 1};
    const RunRecord earlier{QDateTime::currentDateTime(),
                            {QStringLiteral("２年"), 1201, QStringLiteral("前の人")},
                            run,
                            QStringLiteral("PC-07"),
                            QStringLiteral("Ver 0.5"),
                            RunId()};
    ASSERT_FALSE(journal.add(RunRecordLine(earlier).toUtf8()));
    share.holdAppends = true;
    const auto letGo = [&share] {
        share.holdAppends = false;
        share.releaseAppend.release();
    };
    const auto letGoAtTheEnd = qScopeGuard(letGo);
    {
        TitleWindow title(session, held, sound, display, settings(), journal, hanging);
        ASSERT_TRUE(*answered);
        share.appendHeld.acquire(); // the delivery hangs in its first write
        messages.clear();
        title.recordRun(run);
        title.recordRun(run);
        QTRY_VERIFY_WITH_TIMEOUT(title.pendingRunsLabel->isVisibleTo(&title), 30000);
        EXPECT_EQ(title.pendingRunsLabel->text(), QStringLiteral("未送信の記録：３件"));
        EXPECT_TRUE(title.pendingRunsLabel->toolTip().contains(QStringLiteral("応答しません")));
        EXPECT_TRUE(title.pendingRunsLabel->toolTip().contains(QDir::toNativeSeparators(results)))
            << title.pendingRunsLabel->toolTip().toStdString();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, Kind::Error);
        EXPECT_TRUE(messages[0].text.contains(QDir::toNativeSeparators(results)))
            << messages[0].text.toStdString();
        EXPECT_TRUE(messages[0].text.contains(QStringLiteral("応答しません")));
        // Said once while the hang lasts.
        title.recordRun(run);
        QTRY_COMPARE_WITH_TIMEOUT(title.pendingRunsLabel->text(), QStringLiteral("未送信の記録：４件"),
                                  30000);
        EXPECT_EQ(messages.size(), 1u);

        title.close();
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1].kind, Kind::Notice);
        EXPECT_TRUE(messages[1].text.contains(QStringLiteral("４件"))) << messages[1].text.toStdString();

        letGo();
        QTRY_VERIFY_WITH_TIMEOUT(!title.pendingRunsLabel->isVisibleTo(&title), 30000);
        EXPECT_EQ(messages.size(), 2u);
    }
    EXPECT_EQ(ReadResultsFolder(results).runs.size(), 4u);
}

// A roster folder chosen in the subject dialog is in the settings file at
// once, not only when the program ends; a file that cannot be written is
// named with the reason.
TEST_F(Windows, AChosenRosterFolderIsSavedAtOnceOrTheFailureSaid)
{
    QFile plain(scratch.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const struct {
        const char *what;
        QString ini;
        bool saved;
    } cases[] = {
        {"a settings file that can be written", settingsFile(), true},
        {"a settings file below a plain file", plain.fileName() + QStringLiteral("/miltoa.ini"), false},
    };
    const QString chosen = WithTrailingSeparator(scratch.filePath(QStringLiteral("rosters-2027")));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        session.rosterDir = WithTrailingSeparator(rosters.path());
        std::optional<QString> savedBeforeTheEnd;
        auto chose = OnNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<SubjectDialog *>(modal);
            ASSERT_TRUE(dialog);
            session.rosterDir = chosen;
            emit dialog->rosterFolderChosen();
            savedBeforeTheEnd = LoadRosterDir(c.ini, QStringLiteral("/d/"));
            modal->close();
        });
        TitleWindow title(session, held, sound, display, {c.ini, WithTrailingSeparator(scratch.path()), {}},
                          journal, delivery);
        ASSERT_TRUE(*chose);
        ASSERT_TRUE(savedBeforeTheEnd);
        EXPECT_EQ(*savedBeforeTheEnd == chosen, c.saved);
        const auto errors
            = std::count_if(messages.begin(), messages.end(),
                            [](const FakeMessageBoxes::Message &m) { return m.kind == Kind::Error; });
        EXPECT_EQ(errors, c.saved ? 0 : 1);
        if (!c.saved) {
            EXPECT_TRUE(messages.back().text.contains(QDir::toNativeSeparators(c.ini)))
                << messages.back().text.toStdString();
            EXPECT_TRUE(messages.back().text.contains(QStringLiteral("フォルダーが見つかりません")));
        }
    }
}

TEST_F(Windows, EscapeDoesNothingInDialogsWithoutACancelButton)
{
    SubjectDialog subject(session, boxes, calls);
    TrialResultDialog result(nullptr);
    AboutDialog about(display);
    FalseStartDialog falseStart(sound, QStringLiteral("tiger"), nullptr);
    for (QDialog *dialog : std::initializer_list<QDialog *>{&subject, &result, &about, &falseStart}) {
        dialog->show();
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible()) << dialog->objectName().toStdString();
    }
    // The close box still cancels the subject entry.
    subject.close();
    EXPECT_FALSE(subject.isVisible());
    EXPECT_NE(subject.result(), QDialog::Accepted);
}

TEST_F(Windows, APrintingErrorEndsTheCommandInTheErrorBox)
{
    auto answered = AnswerSubject(QStringLiteral("山田"));
    TitleWindow title(session, held, sound, display, settings(), journal, delivery);
    ASSERT_TRUE(*answered);
    title.resultsTable().openRunRow(QStringLiteral("光の刺激"));
    // A printer that does not exist, whether or not the print server has one.
    title.printer().printer().setPrinterName(QStringLiteral("no such printer"));
    EXPECT_NO_THROW(title.printResults());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().kind, Kind::Error);
    EXPECT_TRUE(messages.back().text == ErrorBoxText(NoPrinterMessage())
                || messages.back().text == ErrorBoxText(InvalidPrinterMessage()))
        << messages.back().text.toStdString();
}

TEST(ClassOverview, ShowsEveryComputersRunsFiltersExportsAndPrints)
{
    QTemporaryDir folder;
    // Appends one finished run to the folder. Its five times rise in steps of ten, so their mean
    // and their median are both base + 20.
    const auto record
        = [&](const char *computer, const char *grade, const char *name, StimulusKind kind, int base) {
              RunRecord run{QDateTime(QDate(2026, 12, 14), QTime(10, 0)),
                            {QString::fromUtf8(grade), 1201, QString::fromUtf8(name)},
                            {kind, {base, base + 10, base + 20, base + 30, base + 40}, 5, true, 1},
                            QLatin1String(computer),
                            VersionText,
                            RunId()};
              ASSERT_EQ(AppendRunRecord(folder.path(), run), QString());
          };
    // The light runs come to 270 and 320 ms, which gives the class mean and median of 295 expected
    // below.
    record("PC-01", "２年", "山田", StimulusKind::Light, 250);
    record("PC-02", "２年", "佐藤", StimulusKind::Sound, 200);
    record("PC-02", "３年", "鈴木", StimulusKind::Light, 300);
    ResultsPrinter printer;
    FakeMessageBoxes boxes;
    ClassOverviewWindow overview(folder.path(), printer, boxes);
    // The folder is read in the background.
    QTRY_VERIFY_WITH_TIMEOUT(overview.isLoaded(), 30000);
    // One row for each pupil, gathered from the records of two computers.
    EXPECT_EQ(overview.pupilTable->rowCount(), 3);
    EXPECT_TRUE(
        overview.figuresLabel->text().contains(QStringLiteral("光：平均 295 ms・中央値 295 ms（2人）")))
        << overview.figuresLabel->text().toStdString();
    // Drops the third-grade pupil. The one sound run left has times from 200 to 240, hence the
    // mean of 220.
    overview.gradeBox->setCurrentText(QStringLiteral("２年"));
    EXPECT_EQ(overview.pupilTable->rowCount(), 2);
    EXPECT_TRUE(overview.figuresLabel->text().contains(QStringLiteral("音：平均 220 ms")));

    const QString csv = folder.filePath(QStringLiteral("class.csv"));
    ASSERT_TRUE(overview.exportTo(csv));
    QFile exported(csv);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    // The export is the filtered list as shown, behind a UTF-8 byte order mark by which
    // spreadsheet programs recognise the encoding.
    EXPECT_EQ(exported.readAll(), QByteArray("\xEF\xBB\xBF") + PupilsCsv(overview.shownPupils()).toUtf8());

    const QString pdf = folder.filePath(QStringLiteral("class.pdf"));
    printer.printer().setOutputFormat(QPrinter::PdfFormat);
    // This name must still be set at the end; the preview gets another one.
    printer.printer().setOutputFileName(pdf);
    // Printing shows the report in a preview first; printing from there to a
    // file the print dialog chose leaves the title window's printer as it was.
    const QString chosen = folder.filePath(QStringLiteral("chosen.pdf"));
    auto previewed = OnNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QPrintPreviewDialog *>(modal);
        auto *preview = modal->findChild<QPrintPreviewWidget *>();
        if (dialog && preview) {
            EXPECT_EQ(preview->pageCount(), 1);
            // Changes the preview's printer only. If it were the shared one, the last check of
            // this test would find the new name.
            dialog->printer()->setOutputFileName(chosen);
            preview->print();
        }
        // Outside the condition, so that an unexpected window is closed too and the test does not
        // hang in it.
        modal->close();
    });
    overview.printOverview();
    EXPECT_TRUE(*previewed);
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_GT(QFileInfo(chosen).size(), 1000);
    EXPECT_EQ(printer.printer().outputFileName(), pdf);
}

TEST(ClassOverview, ListsTheFilesItCouldNotReadWithTheReason)
{
    QTemporaryDir folder;
    ResultsPrinter printer;
    FakeMessageBoxes boxes;
    {
        ClassOverviewWindow overview(folder.path(), printer, boxes);
        QTRY_VERIFY_WITH_TIMEOUT(overview.isLoaded(), 30000);
        // The window is not shown here, so isVisible would say nothing; isHidden tells whether the
        // list itself was hidden.
        EXPECT_TRUE(overview.unreadableList->isHidden());
    }
    QFile big(folder.filePath(QStringLiteral("反応時間_2026-12-14_PC-09.csv")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over the limit, reached by setting the size, without writing that much content.
    ASSERT_TRUE(big.resize(ResultsFileMaxBytes + 1));
    big.close();
    // A new window, because the folder was read for the first one before this file existed.
    ClassOverviewWindow overview(folder.path(), printer, boxes);
    QTRY_VERIFY_WITH_TIMEOUT(overview.isLoaded(), 30000);
    EXPECT_FALSE(overview.unreadableList->isHidden());
    ASSERT_EQ(overview.unreadableList->count(), 1);
    EXPECT_EQ(overview.unreadableList->item(0)->text(),
              QStringLiteral("反応時間_2026-12-14_PC-09.csv：16 MB を超えているため読みませんでした"));
    EXPECT_TRUE(overview.figuresLabel->text().contains(QStringLiteral("読めなかったファイル 1")));

    const QString gone = folder.filePath(QStringLiteral("gone"));
    ClassOverviewWindow missing(gone, printer, boxes);
    QTRY_VERIFY_WITH_TIMEOUT(missing.isLoaded(), 30000);
    // A missing folder takes a single line of the same list, with its path, instead of a message
    // box.
    ASSERT_EQ(missing.unreadableList->count(), 1);
    EXPECT_EQ(missing.unreadableList->item(0)->text(),
              QStringLiteral("結果フォルダー %1：見つかりません").arg(QDir::toNativeSeparators(gone)));
}

TEST(Japanese, StandardButtonsAndThePrinterSetupSpeakJapanese)
{
    QMessageBox question(QMessageBox::Question, AppTitle, QStringLiteral("?"),
                         QMessageBox::Yes | QMessageBox::No);
    const QString yes = question.button(QMessageBox::Yes)->text();
    const QString no = question.button(QMessageBox::No)->text();
    EXPECT_TRUE(yes.contains(QStringLiteral("はい"))) << yes.toStdString();
    EXPECT_TRUE(no.contains(QStringLiteral("いいえ"))) << no.toStdString();
    if (SystemPrintDialog())
        GTEST_SKIP() << SystemPrintDialogSkip;

    ResultsPrinter printer;
    QPrintDialog setup(&printer.printer());
    ResultsPrinter::prepareSetupDialog(setup);
    QStringList texts;
    for (const QPushButton *button : setup.findChildren<QPushButton *>())
        texts << button->text().remove(u'&');
    EXPECT_TRUE(texts.contains(QStringLiteral("このプリンタを使う"))) << texts.join(u'|').toStdString();
    for (const char *english : {"Print", "Cancel", "Options >>", "Properties", "OK"})
        EXPECT_FALSE(texts.contains(QLatin1String(english))) << english;
}

// A later start on a thread of its own, while this one's event loop turns;
// whether it is to run, and whether it listens.
static std::pair<bool, bool> LaterStart(const QString &name)
{
    std::future<std::pair<bool, bool>> later = std::async(std::launch::async, [name] {
        SingleInstance copy(name);
        const bool first = copy.becomeFirst();
        return std::pair(first, copy.listening());
    });
    while (later.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return later.get();
}

TEST(SingleInstance, ARunningCopyThatCannotBeReachedDoesNotStopTheStart)
{
    // A copy holds the lock but never listens, as when its socket failed.
    const QString name = QStringLiteral("miltoa-test-%1").arg(QCoreApplication::applicationPid());
    ProcessLock held(InstanceFilePath(name + QStringLiteral(".lock")));
    ASSERT_TRUE(held.tryTake(ProcessLock::Kind::Alone));
    SingleInstance later(name);
    EXPECT_TRUE(later.becomeFirst());
    EXPECT_FALSE(later.listening());
}

TEST(SingleInstance, ACopyThatIsEndingOrSilentDoesNotStopTheStart)
{
    const QString name = QStringLiteral("miltoa-test-ending-%1").arg(QCoreApplication::applicationPid());
    SingleInstance running(name);
    ASSERT_TRUE(running.becomeFirst());
    ASSERT_TRUE(running.listening());
    // Listening, but its event loop never turns (a copy stuck in its end):
    // the later start hears no answer and runs.
    {
        SingleInstance later(name);
        EXPECT_TRUE(later.becomeFirst());
    }
    // The copy that ends lets go first: a later start runs and takes requests.
    running.giveUp();
    EXPECT_FALSE(running.listening());
    SingleInstance later(name);
    EXPECT_TRUE(later.becomeFirst());
    EXPECT_TRUE(later.listening());
}

// Sessions with runtime folders of their own (each test run's services) have
// a first copy each, though the sockets' namespace is the whole machine's
// (so is the pipes' on Windows, where the lock lies in the temporary folder).
TEST(SingleInstance, ACopyOfAnotherRuntimeFolderIsNotReached)
{
    const char *const folderVariable = QSysInfo::productType() == u"windows" ? "TMP" : "XDG_RUNTIME_DIR";
    const QString name = QStringLiteral("miltoa-test-folders-%1").arg(QCoreApplication::applicationPid());
    SingleInstance first(name);
    ASSERT_TRUE(first.becomeFirst());
    ASSERT_TRUE(first.listening());
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const QByteArray runtime = qgetenv(folderVariable);
    const auto restore = qScopeGuard([&] { qputenv(folderVariable, runtime); });
    qputenv(folderVariable, QDir::toNativeSeparators(other.path()).toLocal8Bit());
    SingleInstance elsewhere(name);
    EXPECT_TRUE(elsewhere.becomeFirst());
    EXPECT_TRUE(elsewhere.listening());
    EXPECT_NE(elsewhere.serverName(), first.serverName());
}

#ifndef Q_OS_WIN
// A copy stuck for good takes no connection, and its queue fills with the
// starts that waited for it in vain: the next start does not wait on it.
TEST(SingleInstance, ACopyWhoseQueueIsFullDoesNotHoldTheStart)
{
    const QByteArray name
        = QStringLiteral("miltoa-test-queue-%1").arg(QCoreApplication::applicationPid()).toUtf8();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
    const int stuck = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::bind(stuck, reinterpret_cast<const sockaddr *>(&address), length), 0);
    ASSERT_EQ(::listen(stuck, 0), 0);
    std::vector<int> waiting;
    const auto closeAll = qScopeGuard([&] {
        for (const int fd : waiting)
            ::close(fd);
        ::close(stuck);
    });
    for (int i = 0; i < 4; ++i) {
        waiting.push_back(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        ::connect(waiting.back(), reinterpret_cast<const sockaddr *>(&address), length);
    }
    QElapsedTimer clock;
    clock.start();
    const std::optional<QByteArray> answer = AskRunningCopy(QString::fromUtf8(name), "raise\n", 300);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(!answer || answer->isEmpty());
}
#endif

TEST(SingleInstance, ALaterStartHandsOverItsActivationToken)
{
    const QString name = QStringLiteral("miltoa-test-token-%1").arg(QCoreApplication::applicationPid());
    SingleInstance first(name);
    ASSERT_TRUE(first.becomeFirst());
    ASSERT_TRUE(first.listening());
    QSignalSpy requests(&first, &SingleInstance::raiseRequested);
    // What the launcher gave the later start, and what reaches the running copy.
    const std::vector<std::pair<QByteArray, QString>> cases = {
        {"gnome-shell/Files/2345-5-miltoa_TIME42", QStringLiteral("gnome-shell/Files/2345-5-miltoa_TIME42")},
        {"", QString()},
        {"two words", QString()},
        {QByteArray(600, 'x'), QString()},
    };
    for (const auto &[token, expected] : cases) {
        requests.clear();
        if (token.isEmpty())
            qunsetenv("XDG_ACTIVATION_TOKEN");
        else
            qputenv("XDG_ACTIVATION_TOKEN", token);
        // The running copy answers from its event loop, as a running program does.
        EXPECT_FALSE(LaterStart(name).first) << token.constData();
        ASSERT_TRUE(requests.count() == 1 || requests.wait(2000)) << token.constData();
        EXPECT_EQ(requests.first().first().toString(), expected) << token.constData();
    }
    qunsetenv("XDG_ACTIVATION_TOKEN");
}

TEST_F(Windows, AboutBoxTextsAndCopyButtons)
{
    AboutDialog box(display);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    EXPECT_EQ(box.version->text(), QStringLiteral("Ver 0.5"));
    EXPECT_EQ(box.programName->text(), QStringLiteral("ミルトア"));
    EXPECT_TRUE(box.okButton->isDefault());
    // Each button copies the link beside it, and keeps no number for it.
    for (const auto &[button, link] :
         {std::pair{box.copyUrlButton, box.urlLink}, {box.copyMailButton, box.mailLink}}) {
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(QApplication::clipboard()->text(), link->text());
        EXPECT_TRUE(button->dynamicPropertyNames().isEmpty())
            << button->dynamicPropertyNames().join(' ').constData();
    }
}

TEST(Links, MailLinkTextAndItsEncoding)
{
    const QString head = QStringLiteral("mailto:") + MakerMail + u'?';
    // The readable form keeps Japanese, blanks and brackets as they are; the link form below
    // encodes them.
    EXPECT_EQ(MailtoText(head, QStringLiteral("ミルトア")),
              QStringLiteral("mailto:miltoa@example.org?subject=『ミルトア』Ver 0.5 について&body= &"));
    // Japanese becomes percent-encoded UTF-8 and a blank %20: the opening bracket 『 turns into
    // %E3%80%8E. The & between the fields stays as it is, or the body would become part of the
    // subject.
    EXPECT_EQ(
        MailtoUrl(head, QStringLiteral("ミルトア")).toEncoded(),
        QByteArray("mailto:miltoa@example.org?subject=%E3%80%8E%E3%83%9F%E3%83%AB%E3%83%88%E3%82%A2%E3%80%8F"
                   "Ver%200.5%20%E3%81%AB%E3%81%A4%E3%81%84%E3%81%A6&body=%20&"));
}

TEST(Help, FindsTheInstalledHelpInTheDataFolder)
{
    QTemporaryDir prefix;
    QDir(prefix.path()).mkpath(QStringLiteral("bin"));
    QDir(prefix.path()).mkpath(QStringLiteral("share/miltoa"));
    const QString chm = prefix.filePath(QStringLiteral("bin/miltoa.chm"));
    // With no help file in either place the answer is empty.
    EXPECT_TRUE(HelpDocumentFor(chm).isEmpty());
    QFile html(prefix.filePath(QStringLiteral("share/miltoa/miltoa.html")));
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    html.close();
    // The caller names a .chm file beside the program; the page is found from there, one folder up
    // and down into share/miltoa.
    EXPECT_EQ(HelpDocumentFor(chm), html.fileName());
}

TEST(Help, FindsTheHelpBesideTheProgram)
{
    QTemporaryDir dir;
    const QString chm = dir.filePath(QStringLiteral("miltoa.chm"));
    EXPECT_TRUE(HelpDocumentFor(chm).isEmpty());
    QFile html(dir.filePath(QStringLiteral("miltoa.html")));
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    html.close();
    // Without the .chm file, the page of the same name beside it is taken.
    EXPECT_EQ(HelpDocumentFor(chm), html.fileName());
    QFile compiled(chm);
    ASSERT_TRUE(compiled.open(QIODevice::WriteOnly));
    compiled.close();
    // With both present, the named .chm file comes before the page.
    EXPECT_EQ(HelpDocumentFor(chm), chm);
}

TEST(Help, EnglishOpensTheEnglishPageWhereThereIsOne)
{
    // Which page each language opens of the pages beside the program and in
    // the data folder of an installed one.
    struct Case {
        std::vector<const char *> files;
        UiLanguage language;
        // Relative to the temporary prefix, like the names in files.
        const char *opened;
    };
    for (const Case &c : {
             // The third case shows that the language counts before the place: the English page in
             // the data folder is chosen over the Japanese one beside the program.
             Case{{"bin/miltoa.html", "bin/miltoa_en.html"}, UiLanguage::English, "bin/miltoa_en.html"},
             Case{{"bin/miltoa.html", "bin/miltoa_en.html"}, UiLanguage::Japanese, "bin/miltoa.html"},
             Case{{"bin/miltoa.html", "share/miltoa/miltoa_en.html"},
                  UiLanguage::English,
                  "share/miltoa/miltoa_en.html"},
             // Without an English page, the Japanese help serves.
             Case{{"bin/miltoa.chm", "bin/miltoa.html"}, UiLanguage::English, "bin/miltoa.chm"},
             Case{{"share/miltoa/miltoa.html"}, UiLanguage::English, "share/miltoa/miltoa.html"},
         }) {
        // New for each case, so that pages from the case before are not found.
        QTemporaryDir prefix;
        QDir(prefix.path()).mkpath(QStringLiteral("bin"));
        QDir(prefix.path()).mkpath(QStringLiteral("share/miltoa"));
        for (const char *name : c.files) {
            // The files may stay empty, because only their presence decides which one is chosen.
            QFile file(prefix.filePath(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(HelpDocumentFor(prefix.filePath(QStringLiteral("bin/miltoa.chm")), c.language),
                  prefix.filePath(QLatin1String(c.opened)))
            << c.opened;
    }
}

TEST(Help, OwnWindowWhenTheDesktopCannotOpenTheHelp)
{
    // The desktop's opener as a stand-in that answers with the given exit
    // code, or none at all: a failure brings the program's own help window,
    // over the same document, one per owner window.
    if (QSysInfo::productType() == u"windows")
        GTEST_SKIP() << "the desktop's opener is ShellExecute, for which no program can stand in";
    QTemporaryDir dir;
    QFile html(dir.filePath(QStringLiteral("miltoa.html")));
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    html.write(
        QStringLiteral("<h1>ミルトア ヘルプ</h1><p><a href=\"#end\">下へ</a></p><p id=\"end\">本文</p>")
            .toUtf8());
    html.close();
    const QString chm = dir.filePath(QStringLiteral("miltoa.chm"));
    const QByteArray path = qgetenv("PATH");
    struct Case {
        const char *opener; // the stand-in's script, or none
        bool ownWindow;
    };
    for (const Case &c :
         {Case{nullptr, true}, Case{"#!/bin/sh\nexit 3\n", true}, Case{"#!/bin/sh\nexit 0\n", false}}) {
        QTemporaryDir bin;
        if (c.opener) {
            QFile script(bin.filePath(QStringLiteral("xdg-open")));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(c.opener);
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", bin.path().toLocal8Bit());
        QWidget owner;
        ShowHelp(&owner, chm);
        ShowHelp(&owner, chm);
        // Both hand-overs have had their answer.
        QTRY_VERIFY(owner.findChildren<QProcess *>().isEmpty());
        qputenv("PATH", path);
        const QList<HelpWindow *> windows = owner.findChildren<HelpWindow *>();
        if (!c.ownWindow) {
            EXPECT_TRUE(windows.isEmpty());
            continue;
        }
        ASSERT_EQ(windows.size(), 1) << (c.opener ? c.opener : "no opener");
        HelpWindow *help = windows.front();
        EXPECT_TRUE(help->isWindow());
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->windowTitle(), QStringLiteral("ミルトア ヘルプ"));
        EXPECT_FALSE(help->accessibleName().isEmpty());
        EXPECT_EQ(help->browser->source(), QUrl::fromLocalFile(html.fileName()));
        EXPECT_TRUE(help->browser->toPlainText().contains(QStringLiteral("本文")));
        // A place in the help stays in the window.
        emit help->browser->anchorClicked(QUrl(QStringLiteral("#end")));
        EXPECT_EQ(help->browser->source().adjusted(QUrl::RemoveFragment),
                  QUrl::fromLocalFile(html.fileName()));
        EXPECT_EQ(help->browser->source().fragment(), QStringLiteral("end"));
    }
}

} // namespace
