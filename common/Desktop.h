#pragma once
// The desktop's services: opening web addresses, mail links and documents.
// Nothing here ever goes through a shell.

#include "rules/DesktopEntry.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QObject;

// Opens the web address; falls back to the browser registered for HTML.
bool OpenURL(const QString &url);
// Opens a new mail: head is "mailto:" + address + "?"; the subject names the
// program by the title window's caption.
void SendMail(const QString &mailtoHead, const QString &titleCaption);
// The encoded link that SendMail hands to the desktop.
QUrl MailtoUrl(const QString &mailtoHead, const QString &titleCaption);
// Hands a local file to its registered program.
bool OpenDocument(const QString &path);
// Hands a local file to the desktop's opener (xdg-open; Qt's choice where
// there is none) and calls cannotOpen when the desktop cannot open it: at
// once without an opener, or later when the opener reports failure (no
// program for the file's type). The watch on the opener belongs to owner.
void OpenDocumentOr(const QString &path, QObject *owner, const std::function<void()> &cannotOpen);
// The program registered for HTML documents, if any: its desktop entry and
// the entry's file.
struct HtmlHandler {
    DesktopEntry entry;
    QString path;
};
std::optional<HtmlHandler> DefaultHtmlHandler();
