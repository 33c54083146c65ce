#include "TitleWindow.h"

#include "app/AboutDialog.h"
#include "app/HelpOpener.h"
#include "common/CommandLabel.h"
#include "common/DrawingIcon.h"
#include "common/Fonts.h"
#include "common/HeldMessageBoxes.h"
#include "results/ClassOverviewWindow.h"
#include "results/ResultsTableWindow.h"
#include "rules/AppError.h"
#include "rules/AppInfo.h"
#include "rules/BesideProgram.h"
#include "rules/DiskFolderAccess.h"
#include "rules/ErrorNumbers.h"
#include "rules/FolderPath.h"
#include "rules/NumberTexts.h"
#include "rules/RunRecord.h"
#include "rules/Session.h"
#include "rules/SessionSettings.h"
#include "rules/Subject.h"
#include "rules/WindowPlacement.h"
#include "subject/FolderDialog.h"
#include "subject/SubjectDialog.h"
#include "trials/LightTrialWindow.h"
#include "trials/SoundTrialWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QSysInfo>
#include <QTimer>
#include <QToolButton>

#include <cerrno>
#include <system_error>
#include <utility>

namespace {

// A delivery answers within milliseconds unless the results folder hangs.
constexpr int DeliveryAnswerMs = 3000;
// A folder answers within milliseconds, a share after a server's pause
// within a second or two; one that is longer silent is said to the teacher.
constexpr int FolderAnswerMs = 3000;
// Threads left in calls on hung shares; more are not started meanwhile.
constexpr int MostHungFolderCalls = 8;

// The accessible name repeats the text as it is at creation, so a later change of the text would
// have to set both. The label takes no keyboard focus.
CommandLabel *MakeCommand(QWidget *parent, const QString &name, const QString &text, QPoint at, QColor color)
{
    auto *label = new CommandLabel(text, parent);
    label->setObjectName(name);
    label->setFont(UiFont(FontGothicP, 37, true));
    label->setCursor(Qt::PointingHandCursor);
    label->setFocusPolicy(Qt::NoFocus);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    label->move(at);
    label->adjustSize();
    label->setAccessibleName(text);
    return label;
}

QToolButton *MakePictureButton(QWidget *parent, const QString &name, const QString &hint,
                               const QString &drawing, QPoint at, int iconSize)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setGeometry(at.x(), at.y(), 49, 41);
    button->setIcon(DrawingIcon(drawing));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TitleWindow::TitleWindow(Session &session, HeldMessageBoxes &messages, SoundCues &sound,
                         DisplayTiming &display, const SettingsLocation &settings, const RunJournal &journal,
                         RunDelivery &delivery, QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_session(session)
    , m_messages(messages)
    , m_sound(sound)
    , m_display(display)
    , m_settings(settings)
    , m_journal(journal)
    , m_delivery(delivery)
    , m_folderCalls(std::make_shared<DiskFolderAccess>(), FolderAnswerMs, MostHungFolderCalls)
{
    setObjectName(QStringLiteral("title"));
    setWindowTitle(tr("ミルトア"));
    setWindowIcon(DrawingIcon(QStringLiteral("miltoa")));
    setFixedSize(350, 270);
    setFont(UiFont(FontGothicP, 12));

    // Quiet, beside the quit command: the runs are safe in the journal.
    pendingRunsLabel = new QLabel(this);
    pendingRunsLabel->setObjectName(QStringLiteral("pendingRunsLabel"));
    pendingRunsLabel->setFont(UiFont(FontGothicP, 9));
    pendingRunsLabel->setGeometry(4, 226, 100, 18);
    pendingRunsLabel->hide();
    connect(&m_delivery, &RunDelivery::statusChanged, this, &TitleWindow::showDeliveryStatus);

    // Below the menu, across the window: the teacher sees at a glance whose
    // runs these are before a run starts.
    subjectLabel = new QLabel(this);
    subjectLabel->setObjectName(QStringLiteral("subjectLabel"));
    subjectLabel->setFont(UiFont(FontGothicP, 14, true));
    subjectLabel->setGeometry(4, 246, 342, 22);
    subjectLabel->setAlignment(Qt::AlignCenter);
    subjectLabel->setTextFormat(Qt::PlainText);

    LoadSettings(m_session, m_settings);
    // Runs left from an earlier start go out while the pupil is asked for.
    deliverRuns();
    m_session.run.currentRow = 1;
    m_subjectConfirmed = askForSubject();
    // The menu is made once the dialog is answered: its text and pictures
    // would otherwise come before the dialog's first paint.
    makeMenu();
    showSubject();
    // The table takes the pupil's name into its caption when it is made.
    m_table = std::make_unique<ResultsTableWindow>(m_session);
}

void TitleWindow::makeMenu()
{
    lightRunLink
        = MakeCommand(this, QStringLiteral("lightRunLink"), tr("光の刺激"), {88, 8}, QColor(255, 255, 0));
    lightRunLink->setFixedSize(152, 37);
    soundRunLink
        = MakeCommand(this, QStringLiteral("soundRunLink"), tr("音の刺激"), {88, 56}, QColor(128, 0, 0));
    clearResultsLink = MakeCommand(this, QStringLiteral("clearResultsLink"), tr("表の初期化"), {72, 104},
                                   QColor(128, 128, 0));
    printResultsLink = MakeCommand(this, QStringLiteral("printResultsLink"), tr("反応結果の印刷"), {40, 152},
                                   QColor(0, 255, 255));
    quitLink = MakeCommand(this, QStringLiteral("quitLink"), tr("終　　了"), {104, 200}, QColor(255, 0, 0));
    aboutButton = MakePictureButton(this, QStringLiteral("aboutButton"), tr("バージョン情報"),
                                    QStringLiteral("miltoa"), {293, 8}, 32);
    printerSetupButton = MakePictureButton(this, QStringLiteral("printerSetupButton"), tr("プリンタ設定"),
                                           QStringLiteral("printer"), {293, 55}, 20);
    resultsFolderButton
        = MakePictureButton(this, QStringLiteral("resultsFolderButton"), tr("結果フォルダー設定"),
                            QStringLiteral("folder"), {293, 149}, 20);
    classResultsButton = MakePictureButton(this, QStringLiteral("classResultsButton"), tr("クラスの結果"),
                                           QStringLiteral("chart"), {293, 196}, 20);
    helpButton = MakePictureButton(this, QStringLiteral("helpButton"), tr("ヘルプ表示"),
                                   QStringLiteral("help"), {293, 102}, 32);

    connect(lightRunLink, &CommandLabel::clicked, this, &TitleWindow::startLightRun);
    connect(soundRunLink, &CommandLabel::clicked, this, &TitleWindow::startSoundRun);
    connect(clearResultsLink, &CommandLabel::clicked, this, &TitleWindow::clearResults);
    connect(printResultsLink, &CommandLabel::clicked, this, &TitleWindow::printResults);
    connect(quitLink, &CommandLabel::clicked, this, &QWidget::close);
    connect(aboutButton, &QToolButton::clicked, this, &TitleWindow::showAbout);
    connect(helpButton, &QToolButton::clicked, this, &TitleWindow::showHelp);
    connect(printerSetupButton, &QToolButton::clicked, this, &TitleWindow::setUpPrinter);
    connect(resultsFolderButton, &QToolButton::clicked, this, &TitleWindow::chooseResultsFolder);
    connect(classResultsButton, &QToolButton::clicked, this, &TitleWindow::showClassResults);
}

TitleWindow::~TitleWindow()
{
    // The trial was handed references to the table and to this window, so it goes in the
    // destructor's body, before the members are destroyed. Deleting a null pointer does nothing.
    delete m_trial;
}

bool TitleWindow::askForSubject()
{
    SubjectDialog dialog(m_session, m_messages, m_folderCalls);
    connect(&dialog, &SubjectDialog::subjectEntered, this, [this] {
        if (m_table)
            m_table->setSubjectCaption();
    });
    connect(&dialog, &SubjectDialog::rosterFolderChosen, this, [this] {
        saveSettings();
        deliverRuns(); // the results folder may lie in the roster folder
    });
    return dialog.exec() == QDialog::Accepted;
}

void TitleWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimized window is
    // restored, and need neither placing nor the check below.
    if (event->spontaneous())
        return;
    // The window is shown again after each trial; the flag keeps it where the user has moved it.
    if (!m_placed) {
        m_placed = true;
        // Wayland leaves placing to the compositor, which ignores this.
        if (const QScreen *s = screen())
            move(CenteredOver(s->availableGeometry(), frameGeometry().size()));
    }
    // Put off to the event loop, so that the window is not closed in the middle of its own show
    // event. The close then takes the usual way through closeEvent.
    if (!m_subjectConfirmed)
        QTimer::singleShot(0, this, &QWidget::close);
}

void TitleWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        m_closing = true;
        // A delivery that has not answered since the last run hangs in the
        // results folder: what waits is what the journal still holds.
        const int waiting
            = m_statusesSeen == m_statusesAtRun ? int(m_journal.pending().entries.size()) : m_pendingRuns;
        if (waiting > 0)
            m_messages.showNotice(WithCount(tr("結果フォルダーにまだ送れていない記録が%1件あります。\n"
                                               "このコンピューターに残しておき、次に起動したときに送ります。",
                                               nullptr, waiting),
                                            waiting),
                                  this);
        saveSettings();
        // exit() rather than quit(): quit() would first ask every window to close.
        QCoreApplication::exit(0);
    }
    QWidget::closeEvent(event);
}

void TitleWindow::openTrial(TrialWindow *trial)
{
    // Held from before the menu hides until after it is back: a delivery's
    // failure or the run's own record may be said only then.
    m_messages.hold();
    hide();
    m_trial = trial;
    connect(trial, &TrialWindow::closed, this, &TitleWindow::trialClosed);
    trial->showTrialWindow();
}

void TitleWindow::trialClosed()
{
    m_trial = nullptr; // it deletes itself
    show();
    // After the menu is on the screen, out of the trial window's closing;
    // unless another run has begun by then, which holds them on.
    QTimer::singleShot(0, this, [this] {
        if (!m_trial)
            m_messages.release(this);
    });
}

void TitleWindow::startLightRun()
{
    openTrial(new LightTrialWindow(m_session, *m_table, m_sound, m_display, *this));
}

void TitleWindow::startSoundRun()
{
    openTrial(new SoundTrialWindow(m_session, *m_table, m_sound, m_display, *this));
}

void TitleWindow::clearResults()
{
    m_table->clearTable();
    askForSubject();
    showSubject();
}

void TitleWindow::showSubject()
{
    const QString text = tr("測定する人：%1").arg(SubjectLine(m_session.subject));
    // A long typed name is cut visibly rather than pushed out of the window.
    subjectLabel->setText(
        subjectLabel->fontMetrics().elidedText(text, Qt::ElideRight, subjectLabel->width()));
    subjectLabel->setToolTip(text);
    subjectLabel->setAccessibleName(text);
}

void TitleWindow::printResults()
{
    // Checked before the question, so that nobody is asked to confirm a printout that has no
    // content.
    if (!m_session.results.hasResults()) {
        m_messages.beep();
        m_messages.showNotice(tr("実験結果がないので、印刷できません。"), this);
        return;
    }
    if (!m_messages.askYesNo(tr("あなたの反応結果を印刷しますか？"), tr("印刷確認"), this))
        return;
    // The command's own boundary: a printing error ends the command with the
    // error box, and never unwinds through Qt's event handling.
    try {
        PrintResults(m_session.results, m_session.subject, 6, m_printer);
    } catch (const AppError &error) {
        m_messages.showError(error.message(), this);
    }
}

void TitleWindow::showAbout()
{
    ShowAboutBox(this, m_display);
}

void TitleWindow::showHelp()
{
    // Names the help file after the program; ShowHelp tries the HTML pages too and prefers the
    // English one when that language is set.
    ShowHelp(this, BesideProgram(QCoreApplication::applicationFilePath(), QStringLiteral(".chm")),
             m_helpLanguage);
}

void TitleWindow::setUpPrinter()
{
    m_printer.runSetupDialog(this);
}

void TitleWindow::chooseResultsFolder()
{
    FolderDialog chooser(m_folderCalls, this);
    chooser.setWindowTitle(tr("結果フォルダー設定"));
    chooser.setPrompt(tr("測定の記録を保存するフォルダーを選んでください。"));
    // Where the runs go now, else the roster folder: the chooser asks which
    // is a folder, off this thread.
    chooser.setStartFolder(ResultsFolder(m_session.resultsDir, m_session.rosterDir), m_session.rosterDir);
    if (chooser.exec() != QDialog::Accepted)
        return;
    m_session.resultsDir = WithTrailingSeparator(chooser.selectedFolder());
    saveSettings();
    deliverRuns();
}

void TitleWindow::saveSettings()
{
    // A failure is only reported: the session keeps the new folder, so it still holds until the
    // program ends.
    if (const auto error = SaveSettings(m_session, m_settings))
        m_messages.showError(tr("フォルダーの設定を設定ファイルに保存できませんでした。\n%1\n"
                                "次に起動したときは、前の設定に戻ります")
                                 .arg(storageErrorText(*error)),
                             this);
}

void TitleWindow::deliverRuns()
{
    const QString folder = ResultsFolder(m_session.resultsDir, m_session.rosterDir);
    // Known here at once: a delivery that hangs from its first call still
    // says where it sends to.
    m_deliveryFolder = QDir::toNativeSeparators(QDir::cleanPath(folder));
    RunDelivery *delivery = &m_delivery;
    QMetaObject::invokeMethod(
        delivery, [delivery, folder] { delivery->setFolder(folder); }, Qt::QueuedConnection);
}

void TitleWindow::showDeliveryStatus(const DeliveryStatus &status)
{
    ++m_statusesSeen;
    m_deliveryFolder = status.folder;
    showPendingRuns(status.pending, status.folder,
                    status.error ? storageErrorText(*status.error) : tr("送っています"));
    // Said once when failures begin, unless the folder's silence was said
    // already; the label keeps showing it quietly.
    const bool hangTold = std::exchange(m_hangTold, m_hangTold && status.error);
    if (status.firstFailure && !hangTold)
        m_messages.showError(tr("測定の記録を結果フォルダー %1 に送れません。\n%2\n"
                                "記録はこのコンピューターに残してあり、送れるようになりしだい送ります")
                                 .arg(status.folder, storageErrorText(*status.error)),
                             this);
}

void TitleWindow::showDeliveryHanging(int statusesBefore)
{
    if (m_statusesSeen != statusesBefore)
        return;
    const JournalPending waiting = m_journal.pending();
    showPendingRuns(int(waiting.entries.size()), m_deliveryFolder, tr("結果フォルダーが応答しません"));
    // Said once until the delivery answers again; a box opened now waits
    // while a trial runs.
    if (!std::exchange(m_hangTold, true))
        m_messages.showError(tr("結果フォルダー %1 が応答しません。\n"
                                "記録はこのコンピューターに残してあり、応答がありしだい送ります")
                                 .arg(m_deliveryFolder),
                             this);
}

void TitleWindow::showPendingRuns(int count, const QString &folder, const QString &reason)
{
    // closeEvent reads this number to decide whether to mention unsent runs.
    m_pendingRuns = count;
    // The count is given to tr as well, which chooses the plural form of a translation by it.
    const QString text = WithCount(tr("未送信の記録：%1件", nullptr, count), count);
    pendingRunsLabel->setText(text);
    pendingRunsLabel->setAccessibleName(text);
    pendingRunsLabel->setToolTip(tr("送り先：%1\n%2").arg(folder, reason));
    // With 0 pending the label disappears, though its texts have been set.
    pendingRunsLabel->setVisible(count > 0);
}

QString TitleWindow::storageErrorText(const StorageError &error) const
{
    QString reason;
    switch (error.osError) {
    case EACCES:
    case EPERM:
        reason = tr("アクセスが許可されていません");
        break;
    case EROFS:
        reason = tr("読み取り専用です");
        break;
    case ENOSPC:
    case ErrorNumber::QuotaExceeded:
    case EFBIG:
        reason = tr("ディスクがいっぱいです");
        break;
    case ENOENT:
    case ENOTDIR:
        reason = tr("フォルダーが見つかりません");
        break;
    case EIO:
    case ENOTCONN:
    case ErrorNumber::StaleHandle:
    case ETIMEDOUT:
    case ErrorNumber::HostDown:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ECONNRESET:
    case ECONNABORTED:
        reason = tr("ネットワークまたはディスクにつながりません");
        break;
    case EEXIST:
        reason = tr("ほかのミルトアが使っています");
        break;
    case 0:
        reason = tr("原因はわかりません");
        break;
    default:
        // Qt's error text reads the number as Windows' own code there.
        reason = tr("システムのエラー %1：%2")
                     .arg(error.osError)
                     .arg(QString::fromLocal8Bit(std::generic_category().message(error.osError)));
    }
    return tr("%1（%2）").arg(error.path, reason);
}

void TitleWindow::showClassResults()
{
    // The folder is worked out at each opening, so the overview follows the latest choice of
    // folders.
    ClassOverviewWindow overview(ResultsFolder(m_session.resultsDir, m_session.rosterDir), m_printer,
                                 m_messages, this);
    overview.exec();
}

void TitleWindow::recordRun(const RunOutcome &outcome)
{
    const RunRecord record{
        QDateTime::currentDateTime(), m_session.subject, outcome,
        QSysInfo::machineHostName(),  VersionText,       RunId(),
    };
    const QByteArray line = RunRecordLine(record).toUtf8();
    const auto failure = m_journal.add(line);
    // Said once, not after every run; the run still goes to the results folder.
    if (failure && !m_journalFailureShown)
        m_messages.showError(tr("測定の記録をこのコンピューターに保存できませんでした。\n%1\n"
                                "結果フォルダーには送りますが、送る前にプログラムを終えると失われます")
                                 .arg(storageErrorText(*failure)),
                             this);
    m_journalFailureShown = failure.has_value();
    m_statusesAtRun = m_statusesSeen;
    QTimer::singleShot(DeliveryAnswerMs, this, [this, seen = m_statusesSeen] { showDeliveryHanging(seen); });
    if (!failure) {
        deliverRuns();
        return;
    }
    RunDelivery *delivery = &m_delivery;
    QMetaObject::invokeMethod(
        delivery, [delivery, line] { delivery->deliverUnkept(line); }, Qt::QueuedConnection);
}

// Chooses the one window the user can work with: an open modal dialog blocks the others and so
// comes first, then a trial, for which the title window is hidden, then the title window. The
// title may be null, for which a modal dialog can still be found.
void ComeToFront(TitleWindow *title, const QString &activationToken)
{
    QWidget *target = title;
    if (QWidget *modal = QApplication::activeModalWidget())
        target = modal;
    else if (title && title->trialWindow())
        target = title->trialWindow();
    // A hidden window is left hidden; this function does not open anything.
    if (!target || !target->isVisible())
        return;
    // Only the minimized bit is cleared, so a window that was also maximized comes back maximized.
    if (target->isMinimized())
        target->setWindowState(target->windowState() & ~Qt::WindowMinimized);
    // On Wayland a client may not raise itself; activateWindow() asks the
    // compositor (QWindow::requestActivate), which does so for the later
    // start's activation token and may otherwise only mark the window as
    // wanting attention. Qt's Wayland shell takes the token from the
    // environment, at once; nothing started later is to see it.
    if (!activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toLatin1());
    target->raise();
    target->activateWindow();
    qunsetenv("XDG_ACTIVATION_TOKEN");
}
