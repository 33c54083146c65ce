#include "AppInfo.h"

QByteArray RemovePlaceholder(const QByteArray &commandLine)
{
    QByteArray result = commandLine;
    qsizetype at = result.indexOf("\"%1\"");
    qsizetype length = 5;
    if (at < 0) {
        at = result.indexOf("%1");
        length = 3;
    }
    if (at > 0) // position 1 (index 0) has no byte before it: nothing goes
        result.remove(at - 1, length);
    return result;
}

QString MailtoText(const QString &mailtoHead, const QString &titleCaption)
{
    return mailtoHead + QStringLiteral("subject=『") + titleCaption + QStringLiteral("』") + VersionText
        + QStringLiteral(" について&") + QStringLiteral("body= &");
}
