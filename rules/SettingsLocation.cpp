#include "SettingsLocation.h"

#include "rules/BesideProgram.h"
#include "rules/FolderPath.h"
#include "rules/UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

namespace {

// A host name is a few dozen letters; a longer one is cut, so that the
// folder's name stays within what every file system takes.
constexpr qsizetype ComputerFolderMaxLength = 64;

bool IsReservedOnWindows(const QString &name)
{
    // Device names, also with an extension ("CON.local").
    const QString stem = name.section(u'.', 0, 0).toUpper();
    if (stem == u"CON" || stem == u"PRN" || stem == u"AUX" || stem == u"NUL")
        return true;
    return stem.size() == 4 && (stem.startsWith(u"COM") || stem.startsWith(u"LPT")) && stem[3] >= u'0'
        && stem[3] <= u'9';
}

} // namespace

QString ComputerFolderName(const QString &hostName)
{
    QString name = FileNamePart(hostName.left(ComputerFolderMaxLength));
    // Windows drops dots and blanks at the end; a dot at the start hides
    // the folder and makes "." and "..".
    for (qsizetype i = name.size() - 1; i >= 0 && (name[i] == u'.' || name[i] == u' '); --i)
        name[i] = u'_';
    if (name.startsWith(u'.'))
        name[0] = u'_';
    if (name.isEmpty())
        return QStringLiteral("computer");
    return IsReservedOnWindows(name) ? u'_' + name : name;
}

SettingsLocation ChooseSettingsLocation(const QString &programPath, bool programFolderWritable,
                                        const QString &configHome, const QString &documentsDir,
                                        const QString &dataHome, const QString &hostName)
{
    if (programFolderWritable) {
        const QString data = BesideProgram(programPath, QStringLiteral("-data"));
        return {BesideProgram(programPath, QStringLiteral(".ini")),
                WithTrailingSeparator(QFileInfo(programPath).path()),
                WithTrailingSeparator(QDir(data).filePath(ComputerFolderName(hostName))),
                WithTrailingSeparator(data)};
    }
    return {QDir(configHome).filePath(QStringLiteral("miltoa/miltoa.ini")),
            WithTrailingSeparator(documentsDir),
            WithTrailingSeparator(QDir(dataHome).filePath(QStringLiteral("miltoa"))),
            {}};
}

SettingsLocation ProgramSettingsLocation()
{
    const QString program = QCoreApplication::applicationFilePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const UserFolders user = TheUserFolders();
    return ChooseSettingsLocation(program, FolderWritable(QFileInfo(program).absolutePath()), user.config,
                                  QFileInfo(documents).isDir() ? documents : QDir::homePath(), user.data,
                                  QSysInfo::machineHostName());
}
