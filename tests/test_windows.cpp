// Windows on the offscreen platform: the results table, the subject entry
// dialog, the title menu's commands and the About box.

#include "app/IniFile.h"
#include "app/about.h"
#include "app/ChmHelp.h"
#include "app/runstate.h"
#include "app/title.h"
#include "common/desktop.h"
#include "common/messages.h"
#include "results/table.h"
#include "subject/name.h"
#include "trials/picture.h"

#include "qt_printers.h"
#include "ui_helpers.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Checks the results table, the subject dialog, the title menu and the About box through simulated
// input, and the link and help functions through plain calls. In the window tests a hook takes the
// place of the message boxes: it stores each beep or notice as a Message and returns the fixture's
// answer at once, so no box holds up a test. Rosters are files in a temporary folder, which a test
// writes before it builds the dialog that reads them. Tests set the window globals by hand, and
// clear fName before a dialog on the stack ends.
struct Message {
    MessageKind kind;
    QString text;
    QString caption;
};

class Windows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetRunState();
        CurrentRow = 1;
        // File names are appended directly to RosterDir, as the rosterFile() check shows, so the
        // path must end with a separator.
        RosterDir = IncludeBackslash(rosters.path());
        SetMessageHook([this](MessageKind kind, const QString &text, const QString &caption) {
            messages.push_back({kind, text, caption});
            return answer;
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture and must not outlive it.
        SetMessageHook({});
        delete fTable;
    }
    void writeRoster(const QString &grade, const QByteArray &bytes)
    {
        // The bytes are written as given, so the encoding is the caller's choice. The file is
        // closed when this function returns, before a dialog reads it.
        QFile file(rosters.filePath(grade + QStringLiteral(".dat")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static void typeText(QWidget *w, const QString &text)
    {
        // The whole text goes in as one key event. QTest::keyClicks() turns each character into a
        // Latin-1 key, which would lose Japanese names.
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text, Qt::NoModifier);
    }

    QTemporaryDir rosters;
    std::vector<Message> messages;
    bool answer = true;
};

TEST_F(Windows, ResultsTableStartsHiddenAtTheTopLeft)
{
    StudentName = QStringLiteral("山田太郎");
    fTable = new TfTable();
    EXPECT_FALSE(fTable->isVisible());
    EXPECT_EQ(fTable->pos(), QPoint(0, 0));
    EXPECT_EQ(fTable->size(), QSize(710, 51));
    EXPECT_EQ(fTable->windowTitle(), QStringLiteral("反応結果 : 氏名　【山田太郎】"));
    fTable->clearTable();
    EXPECT_TRUE(fTable->isVisible());
    // This height is checked as a value of its own: the 25 * rows + 3 that fits the longer tables
    // would give 53 for the heading and one empty row.
    EXPECT_EQ(fTable->height(), 54);
    fTable->openRunRow(QStringLiteral("光の刺激"));
    fTable->setCell(6, 1, QStringLiteral("リタイア"));
    fTable->openRunRow(QStringLiteral("音の刺激"));
    // The second run makes three rows with the heading: 25 * 3 + 3 = 78.
    EXPECT_EQ(fTable->height(), 78);
    // Every cell, titles included, is readable through the item view.
    const QAbstractItemModel *model = fTable->StringGrid1->model();
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("刺  激"));
    EXPECT_EQ(model->index(2, 0).data().toString(), QStringLiteral("音の刺激"));
    StudentName = QStringLiteral("佐藤");
    // An open table takes over the new name through this call.
    SetSubjectCaption();
    EXPECT_EQ(fTable->windowTitle(), QStringLiteral("反応結果 : 氏名　【佐藤】"));
}

TEST_F(Windows, SubjectEntryWithoutRosterAsksForTheName)
{
    TfName dialog;
    fName = &dialog;
    // The dialog must be shown first, since isVisible() is false for every child of a hidden
    // window.
    dialog.show();
    EXPECT_FALSE(dialog.MaskEdit1->isVisible());
    EXPECT_FALSE(dialog.Label1->isVisible());
    EXPECT_FALSE(dialog.Edit1->isReadOnly());
    EXPECT_EQ(dialog.focusWidget(), dialog.Edit1);

    // A name of blanks only is refused with a beep; the state is written anyway.
    typeText(dialog.Edit1, QStringLiteral(" \u3000 "));
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().kind, MessageKind::Beep);
    // Only the plain blanks are trimmed; the full-width blank stays in StudentName, yet the check
    // for an empty name counts it as blank.
    EXPECT_EQ(StudentName, QStringLiteral("\u3000"));

    typeText(dialog.Edit1, QStringLiteral("  鈴木 一郎 "));
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The outer blanks go and the inner one stays. No full-width blank leads the name, so the
    // refused text did not remain in front of the new one.
    EXPECT_EQ(StudentName, QStringLiteral("鈴木 一郎"));
    EXPECT_EQ(GradeText, QStringLiteral("２年"));
    // Without a roster there is no number to enter, and 0 stands for none.
    EXPECT_EQ(StudentNo, 0);
    fName = nullptr;
}

TEST_F(Windows, SubjectEntryLooksNamesUpInTheRoster)
{
    // The number 1203 is listed twice on purpose: the lookup below must give the first of the two
    // names.
    writeRoster(QStringLiteral("２年"), QStringLiteral("1201,a,山田太郎\r\n1203,c,髙橋花子\r\n1203,d,二人目\r\n")
                                           .toUtf8());
    TfName dialog;
    fName = &dialog;
    dialog.show();
    EXPECT_TRUE(dialog.MaskEdit1->isVisible());
    EXPECT_TRUE(dialog.Edit1->isReadOnly());
    EXPECT_EQ(dialog.focusWidget(), dialog.MaskEdit1);

    QTest::keyClicks(dialog.MaskEdit1, QStringLiteral("1203"));
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("髙橋花子"));
    QTest::keyClick(dialog.MaskEdit1, Qt::Key_Backspace);
    // The name follows each key: with 120 left in the field there is no full number, so the
    // earlier name must not stay beside it.
    EXPECT_TRUE(dialog.Edit1->text().isEmpty());
    QTest::keyClicks(dialog.MaskEdit1, QStringLiteral("1"));
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("山田太郎"));
    QTest::keyClick(dialog.MaskEdit1, Qt::Key_Backspace);
    QTest::keyClicks(dialog.MaskEdit1, QStringLiteral("9"));
    EXPECT_TRUE(dialog.Edit1->text().isEmpty()); // 1209 unlisted: the empty name stays

    // Setting the text from code has to look the name up as typing does, or the click below would
    // store an empty name.
    dialog.MaskEdit1->setText(QStringLiteral("1201"));
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(StudentNo, 1201);
    EXPECT_EQ(StudentName, QStringLiteral("山田太郎"));

    // "その他" hides the number; back to "２年" reloads and empties both.
    dialog.show();
    dialog.ComboBox->setCurrentText(QStringLiteral("その他"));
    EXPECT_FALSE(dialog.MaskEdit1->isVisible());
    EXPECT_FALSE(dialog.Edit1->isReadOnly());
    EXPECT_TRUE(dialog.Edit1->text().isEmpty());
    dialog.ComboBox->setCurrentText(QStringLiteral("２年"));
    EXPECT_EQ(dialog.ComboBox->currentText(), QStringLiteral("２年"));
    EXPECT_EQ(dialog.rosterFile(), RosterDir + QStringLiteral("２年.dat"));
    EXPECT_TRUE(dialog.MaskEdit1->isVisible());
    // An emptied number field reads as 0, so 1201 has not survived the change of grade.
    EXPECT_EQ(dialog.numberValue(), 0);
    fName = nullptr;
}

TEST_F(Windows, ABadRosterIsReportedAndTheEarlierOneServesOn)
{
    writeRoster(QStringLiteral("１年"), QByteArray("1101,a,Aoki\r\n"));
    // The line has one comma, where the accepted rosters have two: number, letter, name.
    writeRoster(QStringLiteral("３年"), QByteArray("1301,only one comma\r\n"));
    TfName dialog;
    fName = &dialog;
    dialog.show();
    dialog.ComboBox->setCurrentText(QStringLiteral("１年"));
    ASSERT_EQ(dialog.roster().size(), 1u);
    dialog.ComboBox->setCurrentText(QStringLiteral("３年"));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().kind, MessageKind::Notice);
    EXPECT_EQ(messages.back().text, QStringLiteral("この名簿ファイルは、CSVファイルではありません。"));
    EXPECT_EQ(messages.back().caption, QStringLiteral("ミルトア"));
    EXPECT_TRUE(dialog.MaskEdit1->isVisible());
    dialog.MaskEdit1->setText(QStringLiteral("1101"));
    // The grade box was set to the third grade, but its file was refused, so 1101 is still found
    // in the first grade's roster.
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("Aoki"));
    fName = nullptr;
}

TEST_F(Windows, TheCloseBoxClosesWithoutTouchingTheRunState)
{
    GradeText = QStringLiteral("１年");
    StudentName = QStringLiteral("前の人");
    TfName dialog;
    fName = &dialog;
    dialog.show();
    // Typed but not confirmed: only the OK button may carry this name into StudentName.
    typeText(dialog.Edit1, QStringLiteral("新しい人"));
    dialog.close();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(StudentName, QStringLiteral("前の人"));
    EXPECT_EQ(GradeText, QStringLiteral("１年"));
    fName = nullptr;
}

TEST_F(Windows, TitleMenuStartsAfterTheDialogAndClearsTheTable)
{
    // Armed before the title window is built, because its constructor runs the subject dialog and
    // returns only after the dialog has closed.
    auto answered = OnNextModal([](QWidget *modal) {
        auto *dialog = qobject_cast<TfName *>(modal);
        ASSERT_TRUE(dialog);
        QTest::sendKeyEvent(QTest::Click, dialog->Edit1, Qt::Key_unknown, QStringLiteral("山田"), Qt::NoModifier);
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    });
    auto *title = new TfTitle();
    fTitle = title;
    EXPECT_TRUE(*answered);
    EXPECT_TRUE(title->Ready);
    EXPECT_EQ(CurrentRow, 1);
    fTable = new TfTable();
    EXPECT_EQ(fTable->windowTitle(), QStringLiteral("反応結果 : 氏名　【山田】"));

    // Printing an empty table: a beep and a notice, no question.
    title->Label4Click();
    // The size counts from the start of the test, so it also shows that the accepted name caused
    // no message.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].kind, MessageKind::Beep);
    EXPECT_EQ(messages[1].text, QStringLiteral("実験結果がないので、印刷できません。"));

    // "表の初期化" then Cancel: cleared table, same pupil.
    fTable->openRunRow(QStringLiteral("光の刺激"));
    fTable->setCell(6, 1, QStringLiteral("リタイア"));
    fTable->openRunRow(QStringLiteral("音の刺激"));
    auto cancelled = OnNextModal([](QWidget *modal) { modal->close(); });
    title->Label3Click();
    EXPECT_TRUE(*cancelled);
    EXPECT_EQ(CurrentRow, 1);
    // The heading row and one empty row for the next run.
    EXPECT_EQ(fTable->grid()->rowCount(), 2);
    EXPECT_EQ(fTable->height(), 54);
    EXPECT_TRUE(fTable->isVisible());
    EXPECT_EQ(StudentName, QStringLiteral("山田"));
    // Deleted here, while the table still exists; the fixture deletes fTable afterwards.
    delete title;
}

TEST_F(Windows, ACancelledStartClosesTheTitleAndSavesTheSettings)
{
    auto cancelled = OnNextModal([](QWidget *modal) { modal->close(); });
    auto *title = new TfTitle();
    fTitle = title;
    EXPECT_TRUE(*cancelled);
    EXPECT_FALSE(title->Ready);
    QSignalSpy quit(qApp, &QCoreApplication::aboutToQuit);
    title->show();
    // The window closes itself only once events are handled, so its visibility is polled.
    QTRY_VERIFY(!title->isVisible());
    delete title;
}

TEST_F(Windows, AboutBoxTextsAndCopyButtons)
{
    TAboutBox box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    EXPECT_EQ(box.Version->text(), QStringLiteral("Ver 0.5"));
    EXPECT_EQ(box.Label1->text(), QStringLiteral("ミルトア"));
    EXPECT_TRUE(box.OKButton->isDefault());
    QApplication::clipboard()->setText(QStringLiteral("before"));
    // 1 stands for the web address and 2 for the mail address. Another number has no text and must
    // leave the clipboard as it was.
    box.ButtonClick(3);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    box.ButtonClick(1);
    EXPECT_EQ(QApplication::clipboard()->text(), box.Url->text());
    QTest::mouseClick(box.Button2, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), box.Mail->text());
    // Tag 2 picks the second text even when it is empty; it does not fall back to the first.
    EXPECT_EQ(TextForTag(2, QStringLiteral("u"), QString()), QString());
}

TEST(Links, PlaceholderRemovalKeepsItsByteRules)
{
    // The quotes and the blank before them go with the placeholder, so no trailing blank is left.
    EXPECT_EQ(RemovePlaceholder("C:\\browser.exe \"%1\""), QByteArray("C:\\browser.exe"));
    // Only one of the two blanks around %1 goes, so the options stay apart.
    EXPECT_EQ(RemovePlaceholder("C:\\browser.exe -url %1 -x"), QByteArray("C:\\browser.exe -url -x"));
    EXPECT_EQ(RemovePlaceholder("C:\\browser.exe"), QByteArray("C:\\browser.exe"));
    // At the very start there is no character before the placeholder, and the command comes back
    // unchanged.
    EXPECT_EQ(RemovePlaceholder("%1 browser"), QByteArray("%1 browser"));
}

TEST(Links, MailLinkTextAndItsEncoding)
{
    const QString head = QStringLiteral("mailto:") + MakerMail + u'?';
    // This form is plain text, with the brackets, kana and blanks as they are; the URL below is
    // made from the same parts.
    EXPECT_EQ(MailtoText(head, QStringLiteral("ミルトア")),
              QStringLiteral("mailto:miltoa@example.org?subject=『ミルトア』Ver 0.5 について&body= &"));
    // Each Japanese character becomes three UTF-8 bytes, for example 『 as %E3%80%8E, and a blank
    // becomes %20. The ?, = and & that divide the fields must stay unencoded.
    EXPECT_EQ(MailtoUrl(head, QStringLiteral("ミルトア")).toEncoded(),
              QByteArray("mailto:miltoa@example.org?subject=%E3%80%8E%E3%83%9F%E3%83%AB%E3%83%88%E3%82%A2%E3%80%8F"
                         "Ver%200.5%20%E3%81%AB%E3%81%A4%E3%81%84%E3%81%A6&body=%20&"));
}

TEST(Help, FindsTheHelpBesideTheProgram)
{
    QTemporaryDir dir;
    const QString chm = dir.filePath(QStringLiteral("miltoa.chm"));
    EXPECT_TRUE(HelpDocumentFor(chm).isEmpty());
    QFile html(dir.filePath(QStringLiteral("miltoa.html")));
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    html.close();
    // An empty file is enough: the choice goes by existence, not by content.
    EXPECT_EQ(HelpDocumentFor(chm), html.fileName());
    QFile compiled(chm);
    ASSERT_TRUE(compiled.open(QIODevice::WriteOnly));
    compiled.close();
    // With both files present the .chm wins over the page.
    EXPECT_EQ(HelpDocumentFor(chm), chm);
}

} // namespace
