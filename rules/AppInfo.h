#pragma once
// The program's name, version and its maker's addresses, and the link texts
// formed from them.

#include <QByteArray>
#include <QString>

inline const QString AppTitle = QStringLiteral("ミルトア");
inline const QString VersionText = QStringLiteral("Ver 0.5");
inline const QString MakerUrl = QStringLiteral("https://miltoa.example.org/");
inline const QString MakerMail = QStringLiteral("miltoa@example.org");

// Removes the document placeholder from a browser command line: the quoted
// "%1" with the byte before it, else "%1" with the byte before it; nothing
// when the placeholder opens the line.
QByteArray RemovePlaceholder(const QByteArray &commandLine);
// The complete mail link text, unencoded: head + subject + body.
QString MailtoText(const QString &mailtoHead, const QString &titleCaption);
