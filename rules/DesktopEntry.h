#pragma once
// Desktop entry files (.desktop) as the freedesktop.org rules read them: the
// program registered for a kind of document and how to start it with one
// address. Nothing here ever goes through a shell.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

struct DesktopEntry {
    QString exec; // the Exec key, its string escapes resolved
    QString name;
    QString icon;
};

// The [Desktop Entry] group's Exec, Name and Icon; none without an Exec.
std::optional<DesktopEntry> ParseDesktopEntry(QByteArrayView file);

// The program and its arguments that open url: the Exec line split by its
// quoting rules, the field codes filled in (%u %U %f %F the address, %i the
// icon, %c the name, %k the entry's file, %% a percent sign; deprecated
// codes dropped), the address appended when no field code takes it. Empty
// when the line is malformed.
QStringList DesktopExecArguments(const DesktopEntry &entry, const QString &entryPath, const QString &url);
