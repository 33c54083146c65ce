#pragma once
// The desktop's services: opening web addresses, mail links and documents.
// Nothing here ever goes through a shell.

#include "rules/DesktopEntry.h"

#include <QString>
#include <QUrl>

#include <optional>

// Opens the web address; falls back to the browser registered for HTML.
bool OpenURL(const QString &url);
// Opens a new mail: head is "mailto:" + address + "?"; the subject names the
// program by the title window's caption.
void SendMail(const QString &mailtoHead, const QString &titleCaption);
// The encoded link that SendMail hands to the desktop.
QUrl MailtoUrl(const QString &mailtoHead, const QString &titleCaption);
// Hands a local file to its registered program.
bool OpenDocument(const QString &path);
// The program registered for HTML documents, if any: its desktop entry and
// the entry's file.
struct HtmlHandler {
    DesktopEntry entry;
    QString path;
};
std::optional<HtmlHandler> DefaultHtmlHandler();
