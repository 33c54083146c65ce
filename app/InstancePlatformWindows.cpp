#include "InstancePlatform.h"

#include <QDir>

#include <windows.h>

#include <sddl.h>

namespace {

// The user's security identifier ("S-1-5-21-…"), which no rename changes.
QString UserSid()
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    QString sid;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    QByteArray buffer(qsizetype(size), '\0');
    wchar_t *text = nullptr;
    if (size > 0 && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)
        && ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid, &text)) {
        sid = QString::fromWCharArray(text);
        ::LocalFree(text);
    }
    ::CloseHandle(token);
    return sid;
}

} // namespace

QString InstanceUser()
{
    const QString sid = UserSid();
    if (!sid.isEmpty())
        return sid;
    // The name the user logged in with, should the system not tell the
    // identifier.
    QString name = qEnvironmentVariable("USERDOMAIN") + u'_' + qEnvironmentVariable("USERNAME");
    for (QChar &c : name) {
        if (!c.isLetterOrNumber())
            c = u'_';
    }
    return name;
}

QString InstanceFolder()
{
    // The user's own temporary folder (Qt's runtime folder there is the
    // home folder, which the user sees).
    return QDir::tempPath();
}
