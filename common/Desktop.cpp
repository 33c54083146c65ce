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
        query.kill();
        query.waitForFinished(100);
        return std::nullopt;
    }
    const QString name = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    const QString path
        = name.isEmpty() ? QString() : QStandardPaths::locate(QStandardPaths::ApplicationsLocation, name);
    QFile file(path);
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
