// The program in English: the language chosen from the desktop's languages,
// and the windows a pupil and a teacher see, the printouts and the help, with
// no Japanese left in them but the pupils' data and the stored words. This
// test runs in the English test main (tests/CMakeLists.txt), which prepares
// the windows as main() does on an English desktop.

#include "app/AboutDialog.h"
#include "app/HelpOpener.h"
#include "app/HelpWindow.h"
#include "app/MiltoaApplication.h"
#include "app/TitleWindow.h"
#include "common/Fonts.h"
#include "common/HeldMessageBoxes.h"
#include "common/PlainDisplayTiming.h"
#include "results/ClassOverviewWindow.h"
#include "results/OverviewChart.h"
#include "results/OverviewReport.h"
#include "results/PainterCanvas.h"
#include "results/PairChart.h"
#include "results/ResultsPrinter.h"
#include "results/ResultsTableWindow.h"
#include "rules/DiskFolderAccess.h"
#include "rules/FileRecordStorage.h"
#include "rules/FolderCalls.h"
#include "rules/FolderPath.h"
#include "rules/OverviewReportLayout.h"
#include "rules/PrintLayout.h"
#include "rules/RunDelivery.h"
#include "rules/RunJournal.h"
#include "rules/RunProtocol.h"
#include "rules/RunRecord.h"
#include "rules/Session.h"
#include "rules/SettingsLocation.h"
#include "rules/StoredWords.h"
#include "subject/FolderDialog.h"
#include "subject/SubjectDialog.h"
#include "trials/FalseStartDialog.h"
#include "trials/LightTrialWindow.h"
#include "trials/SoundTrialWindow.h"
#include "trials/StretchedPicture.h"
#include "trials/TigerPicture.h"
#include "trials/TrialResultDialog.h"

#include "ChartChecks.h"
#include "DoubleClickInterval.h"
#include "FakeMessageBoxes.h"
#include "FakeRunRecorder.h"
#include "FakeSoundCues.h"
#include "HeldFolderAccess.h"
#include "MeasuringCanvas.h"
#include "ModalHelpers.h"
#include "RecordingCanvas.h"
#include "SystemPrintDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {

// The stored words a window shows as they are, whatever the language: the
// grade box's grades (also named in the name field's hint) and the results
// folder's default name, a folder on disk.
QStringList ShownStoredWords()
{
    // The copy comes first, so the two words are added to a new list and ListedGrades stays as it
    // is.
    return QStringList(ListedGrades) << OtherGrade << DefaultResultsFolderName;
}

// Whether a text holds kana, kanji or full-width forms once the stored words
// and the pupil's name are taken out.
bool IsJapanese(QString text, const QString &pupil)
{
    // Static, so the pattern is compiled once and not at each of the many calls. The three ranges
    // are CJK punctuation with hiragana and katakana, the common kanji, and the half- and
    // full-width forms, so a full-width digit or colon left in an English text counts as Japanese
    // too.
    static const QRegularExpression japanese(
        QStringLiteral("[\\x{3000}-\\x{30ff}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    // The text is the function's own copy, so cutting words out of it leaves the caller's string
    // whole for the failure message.
    for (const QString &word : ShownStoredWords())
        text.remove(word);
    // An empty pupil means that no name is expected in the text, and nothing more is taken out.
    if (!pupil.isEmpty())
        text.remove(pupil);
    return text.contains(japanese);
}

// The stored words a page that explains the records names (the help),
// longest first so that none is cut by a shorter one inside it.
QStringList RecordWords()
{
    // A copy again, since it is added to and sorted below.
    QStringList words = ListedGrades;
    // The heading for runs that were too fast is built from TooFastMs, so the help page must name
    // it with the limit in force now. With another figure the heading would not be found, and what
    // is left of it could count as Japanese.
    words << OtherGrade << RecordFilePrefix << DefaultResultsFolderName << WhenHeading << GradeHeading
          << NumberHeading << NameHeading << KindHeading << AverageHeading << OutcomeHeading
          << FalseStartsHeading << TooFastHeading(TooFastMs) << ComputerHeading << VersionHeading
          << RunIdHeading << LightWord << SoundWord << CompletedWord << GaveUpWord << RosterDirKey
          << ResultsDirKey;
    for (int trial = 1; trial <= 5; ++trial)
        words << TrialHeading(trial);
    // Words of equal length may come in either order: neither can hold the other unless they are
    // the same.
    std::sort(words.begin(), words.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    return words;
}

// Every text of a window and its children that a person reads or hears
// (titles, labels, buttons, hints, names for screen readers, list and grid
// cells) that is still Japanese.
QStringList JapaneseTexts(const QWidget *window, const QString &pupil = QString())
{
    // The result is a list of the offending texts rather than a yes or no. The tests join it with
    // '|' and compare it with an empty string, so a failure prints just what is still Japanese.
    QStringList texts;
    // findChildren() gives the descendants only, so the window itself is put in first; otherwise
    // its title would go unread. Hidden children are found as well, so a text that shows up only
    // later is checked too.
    QList<const QWidget *> widgets{window};
    for (const QWidget *child : window->findChildren<QWidget *>())
        widgets << child;
    for (const QWidget *w : widgets) {
        // Most widgets have none of these set. The empty strings do no harm, since IsJapanese
        // finds nothing in them.
        texts << w->windowTitle() << w->toolTip() << w->accessibleName() << w->accessibleDescription();
        if (const auto *label = qobject_cast<const QLabel *>(w))
            texts << label->text();
        if (const auto *button = qobject_cast<const QAbstractButton *>(w))
            texts << button->text();
        // Only the hint is taken, not what stands in the field: that is the pupil's or the
        // teacher's own input.
        if (const auto *line = qobject_cast<const QLineEdit *>(w))
            texts << line->placeholderText();
        // The whole list is read, not just the chosen entry, because a person sees the others on
        // opening the box.
        if (const auto *box = qobject_cast<const QComboBox *>(w)) {
            for (int i = 0; i < box->count(); ++i)
                texts << box->itemText(i);
        }
        // A view that has no model yet has no cells to read. The cells are read from the model, so
        // those scrolled out of sight or in hidden columns count too.
        if (const auto *view = qobject_cast<const QAbstractItemView *>(w); view && view->model()) {
            const QAbstractItemModel *model = view->model();
            for (int row = 0; row < model->rowCount(); ++row)
                for (int column = 0; column < model->columnCount(); ++column)
                    texts << model->index(row, column).data().toString();
        }
    }
    QStringList found;
    for (const QString &text : std::as_const(texts))
        if (IsJapanese(text, pupil))
            found << text;
    return found;
}

// A desktop's languages in its order of preference, and whether the program should then be in
// English.
struct LanguageCase {
    QStringList uiLanguages;
    bool english;
};

class ChosenLanguage : public ::testing::TestWithParam<LanguageCase>
{};

// Only the first language counts: Japanese or German followed by en-US is not English, so a German
// desktop gets the Japanese program.
TEST_P(ChosenLanguage, EnglishOnlyWhenTheDesktopWantsItFirst)
{
    EXPECT_EQ(PrefersEnglish(GetParam().uiLanguages), GetParam().english);
}

// The last two rows are desktops that name no real language, "C" and an empty list; both must stay
// Japanese.
INSTANTIATE_TEST_SUITE_P(
    Desktops, ChosenLanguage,
    ::testing::Values(LanguageCase{{QStringLiteral("en-US"), QStringLiteral("en")}, true},
                      LanguageCase{{QStringLiteral("en-GB")}, true},
                      LanguageCase{{QStringLiteral("en")}, true},
                      LanguageCase{{QStringLiteral("ja-JP"), QStringLiteral("en-US")}, false},
                      LanguageCase{{QStringLiteral("de-DE"), QStringLiteral("en-US")}, false},
                      LanguageCase{{QStringLiteral("ja")}, false}, LanguageCase{{QStringLiteral("C")}, false},
                      LanguageCase{{}, false}));

// The C locale must give an empty list, which the table above says is not English. The two real
// locales then go through both functions together, as one check of the path from a locale to the
// choice.
TEST(English, TheCLocaleChoosesNoLanguage)
{
    EXPECT_EQ(DesktopLanguages(QLocale::c()), QStringList());
    EXPECT_TRUE(PrefersEnglish(DesktopLanguages(QLocale(QLocale::English, QLocale::UnitedStates))));
    EXPECT_FALSE(PrefersEnglish(DesktopLanguages(QLocale(QLocale::Japanese, QLocale::Japan))));
}

TEST(English, TheCompiledTranslationIsInstalled)
{
    // translate() gives the source text back when it finds no translation, so a missing catalogue
    // would return the Japanese. The other window tests would then fail in many places; this one
    // names the cause.
    EXPECT_EQ(QCoreApplication::translate("TitleWindow", "送っています"), QStringLiteral("sending"));
}

// What the windows need, made anew for each test in a folder of its own. The order of the members
// matters: they are built from top to bottom and destroyed in reverse, and held refers to boxes,
// journal to scratch and files, and delivery to journal and files. A member moved above one it
// uses would be built from an object that does not exist yet.
class EnglishWindows : public ::testing::Test
{
protected:
    // Settings that keep the title window inside the scratch folder. The last path is the same
    // "data" folder that journal is made with, so the two must be changed together.
    SettingsLocation settings() const
    {
        return {scratch.filePath(QStringLiteral("miltoa.ini")), WithTrailingSeparator(scratch.path()),
                scratch.filePath(QStringLiteral("data"))};
    }

    // Japanese on purpose: the pupils' data stay as they are in the English program, so tests that
    // show this name must pass it on to be left out.
    const QString pupil = QStringLiteral("山田");
    QTemporaryDir scratch;
    Session session;
    FakeMessageBoxes boxes;
    // Passes messages on to boxes, where the tests read them.
    HeldMessageBoxes held{boxes};
    FakeSoundCues sound;
    PlainDisplayTiming display{QStringLiteral("the offscreen platform")};
    FakeRunRecorder recorder;
    FileRecordStorage files;
    RunJournal journal{scratch.filePath(QStringLiteral("data")), files};
    RunDelivery delivery{journal, files, QStringLiteral("PC-07"), 60000};
};

TEST_F(EnglishWindows, TheTitleMenuTheSubjectDialogAndTheirMessages)
{
    // Set before the title window is made, because its constructor already opens the subject
    // dialog on this folder.
    session.rosterDir = WithTrailingSeparator(scratch.path());
    // A roster saved with tabs: its message, then OK with no name.
    QFile roster(scratch.filePath(QStringLiteral("２年.dat")));
    ASSERT_TRUE(roster.open(QIODevice::WriteOnly));
    // The other rosters in these tests part their fields with commas; the tabs here are what
    // brings the message.
    roster.write("1201\tyamada\tYamada\r\n");
    roster.close();
    QStringList subjectTexts;
    // Must be set up before the title window is made: the constructor does not return until the
    // subject dialog is closed, and only this handler closes it. It runs from a timer inside the
    // dialog's own event loop.
    auto answered = OnNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<SubjectDialog *>(modal);
        ASSERT_TRUE(dialog);
        // Read here and compared later, because the dialog is gone once the constructor returns.
        subjectTexts = JapaneseTexts(dialog);
        // The first OK has to wait until the roster has been read, or the messages would not be
        // the ones counted below.
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->folderAnswered(); }, 60000));
        QTest::mouseClick(dialog->okButton, Qt::LeftButton);
        // The first OK came with no name, so the dialog stayed open after its message. The name is
        // sent as the text of one key event, since kanji have no key of their own; the second OK
        // then closes the dialog.
        QTest::sendKeyEvent(QTest::Click, dialog->nameField, Qt::Key_unknown, pupil, Qt::NoModifier);
        QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    });
    TitleWindow title(session, held, sound, display, settings(), journal, delivery);
    ASSERT_TRUE(*answered);
    // No pupil is passed here: the texts were read before the name was typed. The title window and
    // the table are checked with the name left out.
    EXPECT_EQ(subjectTexts.join(u'|').toStdString(), "");
    EXPECT_EQ(JapaneseTexts(&title, pupil).join(u'|').toStdString(), "");
    EXPECT_EQ(title.windowTitle(), QStringLiteral("Miltoa"));
    EXPECT_EQ(JapaneseTexts(&title.resultsTable(), pupil).join(u'|').toStdString(), "");

    title.printResults();
    // The exact count also keeps the loop below from passing on an empty or short list.
    ASSERT_EQ(boxes.messages.size(), 4u); // the roster, the empty name, printing's beep and notice
    for (const FakeMessageBoxes::Message &message : boxes.messages)
        EXPECT_FALSE(IsJapanese(message.text, pupil)) << message.text.toStdString();
}

TEST_F(EnglishWindows, ALightRunItsResultItsFalseStartAndTheTable)
{
    const DoubleClickInterval pressesAtOnce{0}; // the false start comes as its wait begins
    session.run.currentRow = 1;
    session.subject.studentName = pupil;
    ResultsTableWindow table(session);
    // The window deletes itself after it is closed, so a plain pointer would be left dangling; the
    // QPointer turns null and lets the test wait for that.
    QPointer<LightTrialWindow> w = new LightTrialWindow(session, table, sound, display, recorder);
    w->showTrialWindow();
    EXPECT_EQ(JapaneseTexts(w).join(u'|').toStdString(), "");

    QTest::mouseClick(w->startButton, Qt::LeftButton);
    ASSERT_TRUE(w->waitTimer.isActive());
    EXPECT_EQ(JapaneseTexts(w).join(u'|').toStdString(), ""); // the trial to come
    // Ends the wait before the stimulus at once, so the test does not sit through it; the tiger
    // then appears from the event loop.
    w->waitTimer.endNow();
    QTRY_VERIFY(w->tiger->isVisible());
    QStringList resultTexts;
    QString trialLabel;
    // Set up before the press on the tiger, because that press opens the result and mouseClick()
    // returns only when the result is closed. The flag can therefore be checked straight after the
    // click.
    auto resultShown = OnNextModal([&](QWidget *modal) {
        auto *result = qobject_cast<TrialResultDialog *>(modal);
        ASSERT_TRUE(result);
        resultTexts = JapaneseTexts(result);
        trialLabel = result->trialLabel->text();
        QTest::mouseClick(result->okButton, Qt::LeftButton);
    });
    QTest::mouseClick(w->tiger, Qt::LeftButton);
    ASSERT_TRUE(*resultShown);
    EXPECT_EQ(resultTexts.join(u'|').toStdString(), "");
    // The exact text shows that the number is put into the translated label, which a check for
    // leftover Japanese alone would not.
    EXPECT_EQ(trialLabel, QStringLiteral("Trial 1"));

    QStringList falseStartTexts;
    // This handler presses nothing: the false start window goes away by itself, and the click
    // below returns then.
    auto flying = OnNextModal([&](QWidget *modal) {
        ASSERT_TRUE(qobject_cast<FalseStartDialog *>(modal));
        falseStartTexts = JapaneseTexts(modal);
    });
    // Closing the result has begun the wait for the next trial, so a press on the background now
    // comes too early and is a false start.
    QTest::mouseClick(w->background, Qt::MiddleButton);
    ASSERT_TRUE(*flying);
    EXPECT_EQ(falseStartTexts.join(u'|').toStdString(), "");
    EXPECT_EQ(JapaneseTexts(w).join(u'|').toStdString(), ""); // the run starts again

    w->close();
    // The deletion happens in the event loop, after close() has returned. The window uses the
    // table and the session, so the test lets it go before it reads the table.
    QTRY_VERIFY(w.isNull());
    EXPECT_EQ(JapaneseTexts(&table, pupil).join(u'|').toStdString(), "");
    EXPECT_EQ(table.windowTitle(), QStringLiteral("Results: ") + pupil);
}

TEST_F(EnglishWindows, TheSoundTrialTheFolderDialogAndTheAboutBox)
{
    session.run.currentRow = 1;
    ResultsTableWindow table(session);
    QPointer<SoundTrialWindow> w = new SoundTrialWindow(session, table, sound, display, recorder);
    w->showTrialWindow();
    EXPECT_EQ(JapaneseTexts(w).join(u'|').toStdString(), "");
    w->close();
    QTRY_VERIFY(w.isNull());

    FolderCalls calls(std::make_shared<DiskFolderAccess>(), 3000, 8);
    FolderDialog folders(calls);
    // No such folder is made, so the chooser opens on a path that does not exist.
    folders.setStartFolder(scratch.filePath(QStringLiteral("none")));
    folders.show();
    EXPECT_EQ(JapaneseTexts(&folders).join(u'|').toStdString(), "");

    AboutDialog about(display);
    EXPECT_EQ(JapaneseTexts(&about).join(u'|').toStdString(), "");
}

// What the dialogs say of a folder that does not answer: the roster being
// read, the roster folder's box, the folder chooser's check and its line.
TEST_F(EnglishWindows, AFolderThatDoesNotAnswerIsSaidInEnglish)
{
    session.rosterDir = WithTrailingSeparator(scratch.path());
    auto access = std::make_shared<HeldFolderAccess>();
    // A held call waits with no time limit, so it must be released on every way out of the test, a
    // failed ASSERT included.
    const auto letGo = qScopeGuard([&] { access->release(); });
    FolderCalls calls(access, 100, 8);
    // Before the dialog is made, so that its first look at the folder is already caught. The hold
    // goes by the start of the path, so it takes in the roster folder with its trailing separator
    // and the files in it.
    access->hold(scratch.path());
    SubjectDialog dialog(session, boxes, calls);
    dialog.show();
    // An empty hint would pass the check for Japanese, so the test first makes sure that there is
    // a text to check.
    ASSERT_FALSE(dialog.nameField->placeholderText().isEmpty());
    EXPECT_EQ(JapaneseTexts(&dialog).join(u'|').toStdString(), "");
    // The folder stays held, so this message can only come from giving up on the answer, not from
    // an answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.messages.empty(); }));
    EXPECT_FALSE(IsJapanese(boxes.messages[0].text, pupil)) << boxes.messages[0].text.toStdString();

    FolderDialog folders(calls);
    folders.setStartFolder(scratch.path());
    QStringList checking;
    QStringList silent;
    // Runs inside exec() below. It reads the dialog twice: once the status line says that the
    // folder is silent, and again while the typed path is being checked.
    auto looked = OnNextModal([&](QWidget *modal) {
        auto *status = modal->findChild<QLabel *>(QStringLiteral("FolderStatus"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return status->isVisible(); }));
        silent = JapaneseTexts(modal);
        modal->findChild<QLineEdit *>(QStringLiteral("FolderPath"))->setText(scratch.path());
        // The folder is still held, so the check cannot finish and the texts read next are those
        // shown while it runs.
        folders.accept();
        checking = JapaneseTexts(modal);
        // Ends exec(), which would otherwise wait for an answer that is not coming.
        folders.reject();
    });
    folders.exec();
    ASSERT_TRUE(*looked);
    EXPECT_EQ(silent.join(u'|').toStdString(), "");
    EXPECT_EQ(checking.join(u'|').toStdString(), "");
}

TEST_F(EnglishWindows, TheOtherGradeTakesATypedNameAndIsStoredAsItIs)
{
    // Every listed grade has a roster, so only the other grade's item lets
    // the name be typed.
    session.rosterDir = WithTrailingSeparator(scratch.path());
    for (const QString &grade : ListedGrades) {
        // Made inside the loop, so each file is flushed and closed before the dialog reads the
        // folder.
        QFile roster(scratch.filePath(grade + QStringLiteral(".dat")));
        ASSERT_TRUE(roster.open(QIODevice::WriteOnly));
        roster.write("1201,a,Aoki\r\n");
    }
    FolderCalls calls(std::make_shared<DiskFolderAccess>(), 3000, 8);
    SubjectDialog dialog(session, boxes, calls);
    dialog.show();
    // The folder is read in the background; before the answer the dialog does not know which
    // grades have a roster.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.folderAnswered(), 60000);
    EXPECT_TRUE(dialog.numberField->isVisible());
    // The other grade is the last item of the box, after the listed ones.
    const int other = dialog.gradeBox->count() - 1;
    EXPECT_EQ(dialog.gradeBox->itemText(other), OtherGrade);
    dialog.gradeBox->setCurrentIndex(other);
    EXPECT_FALSE(dialog.numberField->isVisible());
    EXPECT_FALSE(dialog.nameField->isReadOnly());
    QTest::sendKeyEvent(QTest::Click, dialog.nameField, Qt::Key_unknown, pupil, Qt::NoModifier);
    QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The stored word goes into the session, not a translation of it, so records from English and
    // Japanese desktops name the grade alike. A typed name has no roster number, hence 0.
    EXPECT_EQ(session.subject.gradeText, OtherGrade);
    EXPECT_EQ(session.subject.studentNo, 0);
    EXPECT_EQ(session.subject.studentName, pupil);
}

TEST_F(EnglishWindows, TheClassOverviewItsGradesItsPreviewAndThePrinterSetup)
{
    const QString folder = scratch.filePath(QStringLiteral("results"));
    // Appends one finished run whose five times rise by 10 ms: a base of 250 gives 250, 260, 270,
    // 280 and 290, with a median of 270. The lambda returns nothing, as ASSERT_EQ needs.
    const auto record = [&](const QString &grade, const char *name, StimulusKind kind, int base) {
        RunRecord run{QDateTime(QDate(2026, 12, 14), QTime(10, 0)),
                      {grade, 0, QLatin1String(name)},
                      {kind, {base, base + 10, base + 20, base + 30, base + 40}, 5, true, 0},
                      QStringLiteral("PC-07"),
                      QStringLiteral("Ver 0.5"),
                      RunId()};
        // An empty string means success; otherwise the failure shows the error text. The folder is
        // not made beforehand, so the first append has to create it.
        ASSERT_EQ(AppendRunRecord(folder, run), QString());
    };
    // Three records but two pupils: Aoki's light and sound runs have the same grade, number and
    // name and share a row, so the table below has 2 rows.
    record(ListedGrades[1], "Aoki", StimulusKind::Light, 250);
    record(ListedGrades[1], "Aoki", StimulusKind::Sound, 200);
    record(ListedGrades[2], "Baba", StimulusKind::Light, 300);
    ResultsPrinter printer;
    ClassOverviewWindow overview(folder, printer, boxes);
    QTRY_VERIFY_WITH_TIMEOUT(overview.isLoaded(), 30000);
    EXPECT_EQ(JapaneseTexts(&overview).join(u'|').toStdString(), "");

    // The grade is the item's, whatever it says: every grade, one, and every
    // grade again.
    EXPECT_EQ(overview.pupilTable->rowCount(), 2);
    // Looked up by the stored grade kept as the item's data, so the test does not depend on the
    // item's wording. Only Baba is in this grade, and the grade column is hidden because it would
    // say the same in each row.
    overview.gradeBox->setCurrentIndex(overview.gradeBox->findData(ListedGrades[2]));
    EXPECT_EQ(overview.pupilTable->rowCount(), 1);
    EXPECT_TRUE(overview.pupilTable->isColumnHidden(ClassOverviewWindow::GradeColumn));
    overview.gradeBox->setCurrentIndex(0);
    EXPECT_EQ(overview.pupilTable->rowCount(), 2);
    EXPECT_FALSE(overview.pupilTable->isColumnHidden(ClassOverviewWindow::GradeColumn));

    // Output to a PDF file in the scratch folder, so the test needs no printer.
    printer.printer().setOutputFormat(QPrinter::PdfFormat);
    printer.printer().setOutputFileName(scratch.filePath(QStringLiteral("class.pdf")));
    QStringList previewTexts;
    // printOverview() does not return until the preview is closed, so the handler has to close it.
    auto previewed = OnNextModal([&](QWidget *modal) {
        EXPECT_TRUE(qobject_cast<QPrintPreviewDialog *>(modal));
        previewTexts = JapaneseTexts(modal);
        modal->close();
    });
    overview.printOverview();
    ASSERT_TRUE(*previewed);
    EXPECT_EQ(previewTexts.join(u'|').toStdString(), "");
    EXPECT_FALSE(IsJapanese(printer.printer().docName(), {})) << printer.printer().docName().toStdString();
    EXPECT_TRUE(boxes.messages.empty());
    // This message did not come up in the run above, so its text is checked directly.
    EXPECT_FALSE(IsJapanese(InvalidPrinterMessage(), {}));

    // Placed last because GTEST_SKIP leaves the test here: on Windows the checks above have still
    // been made.
    if (SystemPrintDialog())
        GTEST_SKIP() << SystemPrintDialogSkip;
    // A fresh printer, because the first one has been turned into a PDF writer.
    ResultsPrinter chosen;
    QPrintDialog setup(&chosen.printer());
    ResultsPrinter::prepareSetupDialog(setup);
    EXPECT_EQ(JapaneseTexts(&setup).join(u'|').toStdString(), "");
    QStringList buttons;
    // The '&' that marks a button's shortcut key is taken out, or the text would not match the
    // plain one.
    for (const QPushButton *button : setup.findChildren<QPushButton *>())
        buttons << button->text().remove(u'&');
    EXPECT_TRUE(buttons.contains(PrinterSetupAcceptText())) << buttons.join(u'|').toStdString();
}

TEST_F(EnglishWindows, ThePrintedResultsAndTheClassReport)
{
    // The results printout as the recording printer gets it: the job's name,
    // the heading with the grade as stored, the table's heading row.
    session.run.currentRow = 1;
    session.subject = {ListedGrades[1], 1203, pupil};
    ResultsTableWindow table(session);
    // Gives the printout a run to print, with the kind of stimulus in its row.
    table.openRunRow(StimulusName(StimulusKind::Light));
    RecordingPrinter printed(600, 4760);
    PrintResults(session.results, session.subject, 6, printed);
    // The recorder writes the job's name as "begin " and the title, and drawn text as "text x,y
    // words". The coordinates are plain ASCII, so the whole line can be checked without cutting
    // them off.
    QStringList texts = printed.calls.filter(QStringLiteral("begin "));
    texts << printed.canvas.log.filter(QRegularExpression(QStringLiteral("^text ")));
    ASSERT_GT(texts.size(), 2);
    for (const QString &text : std::as_const(texts))
        EXPECT_FALSE(IsJapanese(text, pupil)) << text.toStdString();
    // The last two digits are the number in the class and those before them the class: 1203 is
    // class 12, no. 3.
    EXPECT_EQ(PrintHeaderText(1203, ListedGrades[1], pupil),
              ListedGrades[1] + QStringLiteral(", class 12, no. 3    Name: ") + pupil);

    // The class report over every grade, over more than one page.
    ClassReport report{{}, QDate(2026, 12, 1), QDate(2026, 12, 14), QDate(2026, 12, 15), {}, {}};
    for (int i = 1; i <= 120; ++i) {
        PupilSummary one;
        one.gradeText = ListedGrades[i % 3];
        one.studentNo = 1200 + i;
        one.name = QStringLiteral("Pupil %1").arg(i);
        one.lightBest = one.lightFigure = 250 + i;
        one.soundBest = one.soundFigure = 240 + 2 * (i % 20);
        one.runs = 2;
        // The comparison is stored as 0 or 1, so every ninth pupil, 13 of the 120, has one
        // too-fast trial and one lapse, and these columns are not all zeros.
        one.tooFast = one.lapses = i % 9 == 0;
        report.pupils.push_back(one);
    }
    report.figures = FiguresOf(report.pupils);
    RecordingCanvas canvas(600, 4760);
    OverviewReportLayout layout(report, canvas);
    ASSERT_GT(layout.pageCount(), 1);
    // The charts are left out here: the layout only hands over their places. Their texts are
    // checked in the chart tests below.
    layout.draw([](ReportChart, const QRect &) {});
    const QStringList reportTexts = canvas.log.filter(QRegularExpression(QStringLiteral("^text ")));
    // Guards the loop: a filter that matched little or nothing would otherwise let it pass.
    ASSERT_GT(reportTexts.size(), 60);
    for (const QString &text : reportTexts)
        EXPECT_FALSE(IsJapanese(text, {})) << text.toStdString();
}

TEST_F(EnglishWindows, TheClassReportsTableFitsThePageAtItsSizeAndCutsAVeryLongName)
{
    // Through the real painter and fonts on A4, as the Japanese report does
    // (test_print): the table at its regular size, its columns measured
    // from the English texts, and everything inside the margins; a very long
    // name cut short.
    const QString longName = QStringLiteral("Alexandra Konstantinopoulou-Featherstonehaugh-Montgomery");
    ClassReport report{{}, QDate(2026, 12, 1), QDate(2026, 12, 14), QDate(2026, 12, 15), {}, {}};
    for (int i = 1; i <= 120; ++i) {
        PupilSummary one;
        one.gradeText = ListedGrades[i % 3];
        one.studentNo = 1200 + i;
        one.name = i == 7 ? longName : QStringLiteral("Pupil %1").arg(i);
        one.lightBest = one.lightFigure = 250 + i;
        one.soundBest = one.soundFigure = 240 + 2 * (i % 20);
        one.runs = 12;
        // Runs and false starts of two digits, so the columns have to make room for more than
        // single figures.
        one.falseStarts = 10 + i % 3;
        one.tooFast = one.lapses = i % 9 == 0;
        report.pupils.push_back(one);
    }
    report.figures = FiguresOf(report.pupils);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(scratch.filePath(QStringLiteral("class.pdf")));
    QPainter painter;
    ASSERT_TRUE(painter.begin(&printer));
    PainterCanvas painted(painter, printer);
    MeasuringCanvas canvas;
    // Has to be set before the layout is made: its constructor already measures text, and the
    // measuring canvas passes each such call on through this pointer.
    canvas.inner = &painted;
    OverviewReportLayout layout(report, canvas);
    // The layout may choose a smaller size when the columns do not fit; here the long name must be
    // cut instead.
    EXPECT_EQ(layout.tablePointSize(), ReportTablePointSize);
    layout.draw([](ReportChart, const QRect &) {});
    ASSERT_TRUE(painter.end());
    // The right edge less a margin of 10 mm, turned into device pixels at 25.4 mm to the inch: at
    // 600 dpi that is 236 pixels.
    const int right = printer.width() - int(std::lround(10 * printer.logicalDpiX() / 25.4));
    EXPECT_LE(canvas.lineRight, right);
    int cut = 0;
    for (const MeasuringCanvas::Text &t : canvas.texts) {
        EXPECT_LE(t.x + t.width, right) << t.text.toStdString();
        EXPECT_NE(t.text, longName);
        // Adds 1 for a text that starts like the long name and ends in an ellipsis. The name
        // belongs to one pupil, so the sum must be 1: cut, but not dropped.
        cut += t.text.startsWith(QStringLiteral("Alexandra")) && t.text.endsWith(u'…');
    }
    EXPECT_EQ(cut, 1);
}

TEST(EnglishCharts, ATitleTooWideForItsChartIsBrokenIntoLinesNotCut)
{
    // The width the report gives a chart (at the charts' 96 dpi) and the
    // overview window's narrowest: the English title in lines that each fit.
    for (const qreal width : {331.0, 300.0, 900.0}) {
        OverviewChart chart(UiFont(FontGothicP, 15));
        chart.layOut(QSizeF(width, 320));
        const qreal room = chart.frame().content().width();
        EXPECT_EQ(chart.fullTitle(), QStringLiteral("Light and sound reaction times (each pupil's median)"));
        const QStringList &lines = chart.frame().titleLines();
        // More than one line exactly when the title is wider than its room. Measuring it here
        // keeps the test true whatever font the machine has.
        EXPECT_EQ(lines.size() > 1,
                  QFontMetricsF(chart.titleFont()).horizontalAdvance(chart.fullTitle()) > room)
            << width;
        for (const QString &line : lines)
            EXPECT_LE(QFontMetricsF(chart.titleFont()).horizontalAdvance(line), room) << line.toStdString();
        // Joined with spaces the lines give the title back, so it is broken only between words and
        // nothing is lost.
        EXPECT_EQ(lines.join(u' '), chart.fullTitle());
    }
}

// Charts whose every text is long in English: an outlier in the legend,
// pupils faster to light and to sound.
ClassReport EnglishClass()
{
    ClassReport report{{}, QDate(2026, 12, 1), QDate(2026, 12, 14), QDate(2026, 12, 15), {}, {}};
    for (int i = 1; i <= 30; ++i) {
        PupilSummary one;
        one.gradeText = ListedGrades[i % 3];
        one.studentNo = 1200 + i;
        one.name = QStringLiteral("Pupil %1").arg(i);
        // Pupil 30's 900 ms lies far from the others' 251 to 279 and is the outlier. Pupil 5 has
        // light 255 and sound 250, so is faster to sound; pupil 15 has 265 and 270, so is faster
        // to light; pupil 10 has 260 for both.
        one.lightBest = one.lightFigure = i == 30 ? 900 : 250 + i;
        one.soundBest = one.soundFigure = 240 + 2 * (i % 20);
        one.runs = 2;
        report.pupils.push_back(one);
    }
    report.figures = FiguresOf(report.pupils);
    return report;
}

TEST_F(EnglishWindows, NothingOfTheClassReportsChartsIsCut)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(scratch.filePath(QStringLiteral("class.pdf")));
    OverviewReport report(EnglishClass());
    // Printing lays the charts out for the page, so they are checked afterwards, in the size they
    // were printed in.
    ASSERT_TRUE(report.print(printer));
    EXPECT_EQ(report.spreadChart().legendTexts(),
              (QStringList{QStringLiteral("Pupils"), QStringLiteral("Outliers (far from the box)"),
                           QStringLiteral("Class mean")}));
    // The casts give both charts their common base type; a braced list of two different pointer
    // types would not compile.
    for (const ClassChart *chart : {static_cast<const ClassChart *>(&report.spreadChart()),
                                    static_cast<const ClassChart *>(&report.pairsChart())})
        ExpectNothingCut(*chart);
}

TEST_F(EnglishWindows, NothingOfTheClassOverviewsChartsIsCutAtItsSmallestSize)
{
    const QString folder = scratch.filePath(QStringLiteral("results"));
    // The loop's reference to the member keeps the whole temporary report alive until the loop
    // ends.
    for (const PupilSummary &pupil : EnglishClass().pupils) {
        // Two runs for each of the 30 pupils. The five times are equal, so the median read back is
        // the figure itself and the window's charts get the same outlier as the printed ones.
        for (const auto &[kind, figure] : {std::pair{StimulusKind::Light, *pupil.lightFigure},
                                           std::pair{StimulusKind::Sound, *pupil.soundFigure}}) {
            const RunRecord run{QDateTime(QDate(2026, 12, 14), QTime(10, 0)),
                                {pupil.gradeText, pupil.studentNo, pupil.name},
                                {kind, {figure, figure, figure, figure, figure}, 5, true, 0},
                                QStringLiteral("PC-07"),
                                QStringLiteral("Ver 0.5"),
                                RunId()};
            ASSERT_EQ(AppendRunRecord(folder, run), QString());
        }
    }
    ResultsPrinter printer;
    ClassOverviewWindow overview(folder, printer, boxes);
    overview.show();
    QTRY_VERIFY_WITH_TIMEOUT(overview.isLoaded(), 30000);
    // Qt does not go below a window's minimum size, so asking for 1 by 1 gives the smallest size a
    // user can reach.
    overview.resize(1, 1);
    // Lets the layout pass the new size on to the charts before they are checked.
    QCoreApplication::processEvents();
    for (const ClassChart *chart : {static_cast<const ClassChart *>(overview.overviewChart),
                                    static_cast<const ClassChart *>(overview.pairChart)})
        ExpectNothingCut(*chart);
}

TEST_F(EnglishWindows, TheHelpCommandShowsTheEnglishPage)
{
    // Both pages beside the program, as the build puts them (named like this
    // test's program), and no desktop to open them: the title window's help
    // command shows the English page in the program's own window.
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QString japanesePage = program.dir().filePath(program.completeBaseName() + QStringLiteral(".html"));
    const QString englishPage
        = program.dir().filePath(program.completeBaseName() + QStringLiteral("_en.html"));
    // QFile::copy does not overwrite, so pages left from an earlier run would make the copies
    // fail.
    QFile::remove(japanesePage);
    QFile::remove(englishPage);
    ASSERT_TRUE(QFile::copy(QStringLiteral(MILTOA_HELP_DIR "/miltoa.html"), japanesePage));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MILTOA_HELP_DIR "/miltoa_en.html"), englishPage));
    QTemporaryDir noOpener;
    const QByteArray path = qgetenv("PATH");
    // PATH belongs to the whole process and the pages lie beside the program, so both are put
    // right even when an ASSERT ends the test early; later tests would otherwise run with them.
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", path);
        QFile::remove(japanesePage);
        QFile::remove(englishPage);
    });

    auto answered = OnNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<SubjectDialog *>(modal);
        ASSERT_TRUE(dialog);
        QTest::sendKeyEvent(QTest::Click, dialog->nameField, Qt::Key_unknown, pupil, Qt::NoModifier);
        QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    });
    TitleWindow title(session, held, sound, display, settings(), journal, delivery);
    ASSERT_TRUE(*answered);
    title.setHelpLanguage(UiLanguage::English);
    // An empty folder as the whole PATH, so no program that opens pages can be found there. It is
    // changed only just before the help is asked for.
    qputenv("PATH", noOpener.path().toLocal8Bit());
    title.showHelp();
    // The help window may come only after the try to open the page elsewhere has failed, so the
    // test waits for it.
    QTRY_VERIFY(title.findChild<HelpWindow *>());
    const HelpWindow *help = title.findChild<HelpWindow *>();
    // Both pages are there, so this shows that the language decided between them.
    EXPECT_EQ(help->browser->source(), QUrl::fromLocalFile(englishPage));
    EXPECT_EQ(help->browser->documentTitle(), QStringLiteral("Miltoa Help"));
    EXPECT_EQ(JapaneseTexts(help).join(u'|').toStdString(), "");
    // The page is English but for the stored words it explains.
    QString text = help->browser->toPlainText();
    // The words come longest first, and that order must be kept: a short word taken out of the
    // middle of a longer one would leave Japanese pieces behind.
    for (const QString &word : RecordWords())
        text.remove(word);
    EXPECT_FALSE(IsJapanese(text, {})) << text.toStdString();
}

} // namespace
