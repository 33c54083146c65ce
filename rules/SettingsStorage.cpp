#include "SettingsStorage.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

std::optional<QByteArray> FileSettingsStorage::readWhole(const QString &path)
{
    qint64 size = 0;
    if (const int error = m_files.size(path, size)) {
        if (error == ENOENT)
            return QByteArray();
        m_lastError = error;
        return std::nullopt;
    }
    if (size > IniFileMaxBytes) {
        m_lastError = EFBIG;
        return std::nullopt;
    }
    QByteArray bytes;
    if (const int error = m_files.read(path, 0, IniFileMaxBytes + 1, bytes)) {
        m_lastError = error;
        return std::nullopt;
    }
    if (bytes.size() > IniFileMaxBytes) {
        m_lastError = EFBIG;
        return std::nullopt;
    }
    return bytes;
}

bool FileSettingsStorage::replace(const QString &path, const QByteArray &bytes)
{
    // The configuration folder may not exist yet on a first start.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written beside it, flushed to the disk and renamed over it; where no
    // file can be made beside it, the old file stays as it was.
    m_lastError = m_files.replace(path, bytes);
    return m_lastError == 0;
}
