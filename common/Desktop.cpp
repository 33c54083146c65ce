#include "Desktop.h"

#include "rules/AppInfo.h"

#include <QDesktopServices>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString DesktopEntryPath(const QString &entry)
{
    return QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry);
}

} // namespace

bool ReadRegDefault(QString &commandLine)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return false;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
    if (!query.waitForFinished(3000) || query.exitCode() != 0)
        return false;
    const QString entry = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    const QString path = entry.isEmpty() ? QString() : DesktopEntryPath(entry);
    if (path.isEmpty())
        return false;
    QSettings desktop(path, QSettings::IniFormat);
    commandLine = desktop.value(QStringLiteral("Desktop Entry/Exec")).toString();
    return true;
}

bool OpenURL(const QString &url)
{
    if (QDesktopServices::openUrl(QUrl(url)))
        return true;
    QString commandLine;
    if (!ReadRegDefault(commandLine))
        return false;
    // The desktop's field codes stand where Windows writes "%1".
    for (const char *code : {"%u", "%U", "%f", "%F"})
        commandLine.replace(QLatin1String(code), QStringLiteral("%1"));
    QStringList arguments
        = QProcess::splitCommand(QString::fromUtf8(RemovePlaceholder(commandLine.toUtf8())));
    if (arguments.isEmpty())
        return false;
    const QString program = arguments.takeFirst();
    arguments << url;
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
