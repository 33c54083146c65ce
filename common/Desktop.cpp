/*
 * Hands web addresses, mail drafts and local files to the desktop's own programs. Web addresses go
 * through Qt first; if that fails, the default HTML program is looked up with xdg-mime, its
 * desktop entry is parsed and its command is started detached. Files can be opened with Qt's
 * answer alone or through xdg-open, whose exit status then decides whether the caller's failure
 * callback runs.
 */
#include "Desktop.h"

#include "rules/AppInfo.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

std::optional<HtmlHandler> DefaultHtmlHandler()
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return std::nullopt;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
    // A short bound: the teacher's click waits on this answer.
    if (!query.waitForFinished(500) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) {
        // After a timeout the query is still running, so it is killed and given up to 100 ms to
        // end; the whole wait stays near 600 ms at worst.
        query.kill();
        query.waitForFinished(100);
        return std::nullopt;
    }
    const QString name = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    const QString path
        = name.isEmpty() ? QString() : QStandardPaths::locate(QStandardPaths::ApplicationsLocation, name);
    QFile file(path);
    // The 1 MiB limit bounds how much is read into memory for one desktop entry.
    if (path.isEmpty() || file.size() > 1024 * 1024 || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto entry = ParseDesktopEntry(file.readAll());
    if (!entry)
        return std::nullopt;
    return HtmlHandler{*entry, path};
}

bool OpenURL(const QString &url)
{
    if (QDesktopServices::openUrl(QUrl(url)))
        return true;
    const auto handler = DefaultHtmlHandler();
    if (!handler)
        return false;
    QStringList arguments = DesktopExecArguments(handler->entry, handler->path, url);
    if (arguments.isEmpty())
        return false;
    // The list holds the program first and its arguments after it, so the empty case had to be
    // ruled out above.
    const QString program = arguments.takeFirst();
    return QProcess::startDetached(program, arguments);
}

QUrl MailtoUrl(const QString &mailtoHead, const QString &titleCaption)
{
    return QUrl(MailtoText(mailtoHead, titleCaption), QUrl::TolerantMode);
}

void SendMail(const QString &mailtoHead, const QString &titleCaption)
{
    QDesktopServices::openUrl(MailtoUrl(mailtoHead, titleCaption));
}

bool OpenDocument(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// The answer comes later, from the event loop, so cannotOpen must stay callable after this
// returns. The process is a child of owner and is destroyed with it.
void OpenDocumentOr(const QString &path, QObject *owner, const std::function<void()> &cannotOpen)
{
    // Qt hands a file to xdg-open without waiting for its answer, so xdg-open
    // is run here and its exit status read.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!OpenDocument(path))
            cannotOpen();
        return;
    }
    auto *process = new QProcess(owner);
    // No pipes: a browser the opener starts may outlive the opener and us.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Exit code 0 stays silent, while a normal exit with code 3, say, calls cannotOpen.
    QObject::connect(process, &QProcess::finished, process,
                     [process, cannotOpen](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         // A crash exit is the opener killed as we end: no failure to report.
                         if (status == QProcess::NormalExit && code != 0)
                             cannotOpen();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, cannotOpen](QProcess::ProcessError error) {
                         // A process that failed to start does not emit finished, so it is cleaned
                         // up and reported here. A crash does emit finished, and handling it here
                         // too would repeat the work.
                         if (error != QProcess::FailedToStart)
                             return;
                         process->deleteLater();
                         cannotOpen();
                     });
    process->start(opener, {QUrl::fromLocalFile(path).toString()});
}
