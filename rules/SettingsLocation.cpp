/*
 * Decides where settings and data live from one question: may the user write in the program's
 * folder? ProgramSettingsLocation gathers the real paths and the answer, and
 * ChooseSettingsLocation picks from its arguments alone, so it can be tried with made-up paths.
 */
#include "SettingsLocation.h"

#include "rules/BesideProgram.h"
#include "rules/FolderPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

SettingsLocation ChooseSettingsLocation(const QString &programPath, bool programFolderWritable,
                                        const QString &configHome, const QString &documentsDir,
                                        const QString &dataHome)
{
    if (programFolderWritable)
        return {BesideProgram(programPath, QStringLiteral(".ini")),
                WithTrailingSeparator(QFileInfo(programPath).path()),
                WithTrailingSeparator(BesideProgram(programPath, QStringLiteral("-data")))};
    // The generic configuration and data folders are shared by all programs, hence the miltoa
    // folder inside each.
    return {QDir(configHome).filePath(QStringLiteral("miltoa/miltoa.ini")),
            WithTrailingSeparator(documentsDir),
            WithTrailingSeparator(QDir(dataHome).filePath(QStringLiteral("miltoa")))};
}

SettingsLocation ProgramSettingsLocation()
{
    const QString program = QCoreApplication::applicationFilePath();
    const QString folder = QFileInfo(program).absolutePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents path may name a folder that does not exist; the home folder is offered then.
    return ChooseSettingsLocation(program, QFileInfo(folder).isWritable(),
                                  QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                                  QFileInfo(documents).isDir() ? documents : QDir::homePath(),
                                  QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}
