/*
 * Runs a modal folder chooser whose tree, path line and OK button follow one another. A choice in
 * the tree fills the path line and enables OK; typed text is looked up after a pause and moves the
 * tree in turn. Start folders, typed text and OK all go through askIsFolder, where a ticket from
 * m_watch decides whether an answer still counts and m_limit times the wait. exec() begins at a
 * local folder, and when it ends it drops open questions and keeps the window's place and size for
 * the next showing.
 */
#include "FolderDialog.h"

#include "rules/FolderCalls.h"
#include "rules/FolderPath.h"
#include "subject/FolderTree.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int TypingPauseMs = 200;

} // namespace

QRect FolderDialogRect(QPoint place, QSize size, const QRect &screen)
{
    // A window of 371 x 311 not placed yet, on a screen of 1024 x 768, goes to (326, 228).
    if (place.isNull())
        return {(screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2, size.width(),
                size.height()};
    return {place, size};
}

FolderDialog::FolderDialog(FolderCalls &calls, QWidget *parent)
    : QDialog(parent)
    , m_calls(calls)
    , m_watch(calls.limitMs())
    , m_limit(new QTimer(this))
    , m_typing(new QTimer(this))
{
    // Every time given to m_watch is read from this clock, so it has to run before the first
    // question.
    m_clock.start();
    m_limit->setSingleShot(true);
    connect(m_limit, &QTimer::timeout, this, &FolderDialog::tellNotAnswering);
    // A typed path is looked at when typing pauses: each look at a share
    // that hangs leaves a thread behind.
    m_typing->setSingleShot(true);
    m_typing->setInterval(TypingPauseMs);
    connect(m_typing, &QTimer::timeout, this, &FolderDialog::followTypedPath);
    setObjectName(QStringLiteral("folderDialog"));
    setWindowTitle(tr("フォルダーの参照"));
    auto *layout = new QVBoxLayout(this);
    m_prompt = new QLabel(this);
    m_prompt->setWordWrap(true);
    m_prompt->setVisible(false);
    layout->addWidget(m_prompt);

    m_tree = new FolderTree(this);
    layout->addWidget(m_tree, 1);

    m_pathEdit = new QLineEdit(this);
    m_pathEdit->setObjectName(QStringLiteral("FolderPath"));
    m_pathEdit->setAccessibleName(tr("フォルダー"));
    layout->addWidget(m_pathEdit);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("FolderStatus"));
    m_status->setWordWrap(true);
    m_status->setVisible(false);
    layout->addWidget(m_status);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_okButton = buttons->button(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("キャンセル"));
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &FolderDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FolderDialog::reject);
    connect(m_tree, &FolderTree::folderSelected, this, &FolderDialog::showSelectedFolder);
    // textEdited comes from the user's edits only. With textChanged, the setText() in
    // showSelectedFolder would start a lookup of the tree's own choice.
    connect(m_pathEdit, &QLineEdit::textEdited, this, [this] {
        // What was asked for the former text is not wanted.
        m_watch.forget();
        m_limit->stop();
        m_typing->start();
    });
}

void FolderDialog::setStartFolder(const QString &path, const QString &orElse)
{
    // Empty paths are left out here, so an omitted orElse costs no question.
    m_startFolders.clear();
    for (const QString &folder : {path, orElse})
        if (!folder.isEmpty())
            m_startFolders << folder;
}

bool FolderDialog::folderAnswered() const
{
    return !m_watch.waiting() && !m_typing->isActive();
}

void FolderDialog::setPrompt(const QString &text)
{
    m_prompt->setText(text);
    m_prompt->setVisible(!text.isEmpty());
}

int FolderDialog::exec()
{
    m_selected.clear();
    showStatus(QString());
    // At once at a folder of this computer; at the start folder as soon as
    // it is known to be one.
    showFolder(homeFolder());
    // Must follow showFolder: the tree's signal forgets open questions, and would drop this one if
    // it were asked first.
    openAtFirstFolder(m_startFolders);
    placeWindow();
    m_pathEdit->setFocus();
    m_pathEdit->selectAll();
    const int result = QDialog::exec();
    // A late answer is for this showing only.
    m_watch.forget();
    m_limit->stop();
    m_typing->stop();
    m_place = frameGeometry().topLeft();
    m_size = size();
    return result;
}

void FolderDialog::accept()
{
    // A lookup still due would ask again after this and take its place, and OK would then do
    // nothing.
    m_typing->stop();
    const QString folder = typedFolder();
    showStatus(tr("フォルダーを確かめています…"));
    // The dialog stays open until the answer comes. Typing or choosing in the tree meanwhile
    // forgets the question, so a changed mind does not close it.
    askIsFolder(folder, [this, folder](bool isFolder) {
        if (!isFolder) {
            showStatus(tr("このフォルダーは見つかりません。"));
            return;
        }
        m_selected = QDir::toNativeSeparators(folder);
        // The base class's accept() closes the dialog; this class's own would only ask again.
        QDialog::accept();
    });
}

QString FolderDialog::homeFolder()
{
    // Folders of this computer, not of a share.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // isDir() runs on the window thread here, which is why only a local folder is looked at.
    return !desktop.isEmpty() && QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

void FolderDialog::openAtFirstFolder(const QStringList &candidates)
{
    // With no candidate left, the folder exec() showed first stays.
    if (candidates.isEmpty())
        return;
    const QString folder = candidates.first();
    // One folder is asked about at a time: if the first of two is none, the call is repeated with
    // a list of just the second.
    askIsFolder(folder, [this, folder, rest = candidates.mid(1)](bool isFolder) {
        if (!isFolder) {
            openAtFirstFolder(rest);
            return;
        }
        showFolder(QDir(folder).absolutePath());
        // Showing the folder has rewritten the path line through the tree's signal, which undid
        // the selection made in exec().
        m_pathEdit->selectAll();
    });
}

void FolderDialog::showFolder(const QString &path)
{
    // Set before the tree is asked: if it has no entry for the path it reports an empty one, and
    // relative paths are still read against this folder.
    m_shownFolder = path;
    m_tree->selectFolder(path);
}

QString FolderDialog::typedFolder() const
{
    return AbsoluteFolderPath(m_shownFolder, m_pathEdit->text());
}

void FolderDialog::showSelectedFolder(const QString &path)
{
    // The user's choice in the tree: what was asked before is not wanted.
    m_watch.forget();
    m_pathEdit->setText(QDir::toNativeSeparators(path));
    if (!path.isEmpty())
        m_shownFolder = path;
    // The tree lists folders only, as its model has found them.
    m_okButton->setEnabled(!path.isEmpty());
}

void FolderDialog::followTypedPath()
{
    // A typed folder does not become m_shownFolder, and the tree shows it without its signal. So
    // the text is not rewritten under the user's hands, and further typing is read against the
    // same base.
    const QString path = typedFolder();
    askIsFolder(path, [this, path](bool isFolder) {
        m_okButton->setEnabled(isFolder);
        // The tree looks the path up on this thread: only a folder that has
        // just answered.
        if (isFolder)
            m_tree->showTypedFolder(path);
    });
}

void FolderDialog::askIsFolder(const QString &path, std::function<void(bool)> then)
{
    const std::uint64_t ticket = m_watch.ask(path, m_clock.elapsed());
    const bool asked = m_calls.run(
        this, [path](FolderAccess &access) { return access.isFolder(path); },
        [this, ticket, then = std::move(then)](bool isFolder) {
            // An answer whose question was replaced or forgotten ends here without running then.
            if (m_watch.answered(ticket))
                then(isFolder);
        });
    // No answer will come for a call that was not taken up, so the watch is told at once.
    if (!asked)
        m_watch.notAsked(ticket);
    // Starting a running timer begins it anew, so one timer serves each question in turn.
    m_limit->start(int(m_watch.msLeft(m_clock.elapsed())));
}

void FolderDialog::tellNotAnswering()
{
    // The timer may come a little early: then it waits the rest.
    if (const std::int64_t left = m_watch.msLeft(m_clock.elapsed()); m_watch.waiting() && left > 0) {
        // Fired with 3 ms left, it runs for another 3, since overdue() goes by the clock and not
        // by the timer.
        m_limit->start(int(left));
        return;
    }
    if (const auto folder = m_watch.overdue(m_clock.elapsed()))
        showStatus(tr("フォルダー %1 が応答しません。別のフォルダーを選んでください。")
                       .arg(QDir::toNativeSeparators(*folder)));
}

void FolderDialog::showStatus(const QString &text)
{
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty());
}

void FolderDialog::placeWindow()
{
    // Never smaller than its contents need.
    adjustSize();
    // The larger of each side counts: 371 x 311 kept and 400 x 200 needed give 400 x 311.
    const QSize size = m_size.expandedTo(this->size().expandedTo(QSize(1, 1)));
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect rect = FolderDialogRect(m_place, size, screen ? screen->geometry() : QRect(0, 0, 1024, 768));
    resize(rect.size());
    move(rect.topLeft());
}
