/*
 * Joins the head, a subject of bracketed title and version, and a blank body.
 */
#include "AppInfo.h"

QString MailtoText(const QString &mailtoHead, const QString &titleCaption)
{
    return mailtoHead + QStringLiteral("subject=『") + titleCaption + QStringLiteral("』") + VersionText
        + QStringLiteral(" について&") + QStringLiteral("body= &");
}
