#pragma once
// The program's name, version and its maker's addresses, and the link texts
// formed from them.

#include <QString>

inline const QString AppTitle = QStringLiteral("ミルトア");
inline const QString VersionText = QStringLiteral("Ver 0.5");
inline const QString MakerUrl = QStringLiteral("https://miltoa.example.org/");
inline const QString MakerMail = QStringLiteral("miltoa@example.org");

// The complete mail link text, unencoded: head + subject + body.
QString MailtoText(const QString &mailtoHead, const QString &titleCaption);
