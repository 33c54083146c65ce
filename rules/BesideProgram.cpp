/*
 * Swaps only the last extension: /a/prog.x.exe with .ini gives /a/prog.x.ini.
 */
#include "BesideProgram.h"

#include <QDir>
#include <QFileInfo>

QString BesideProgram(const QString &programPath, const QString &suffix)
{
    const QFileInfo program(programPath);
    return QDir(program.path()).filePath(program.completeBaseName() + suffix);
}
