#include "SettingsStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

std::optional<QByteArray> FileSettingsStorage::readWhole(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return QByteArray();
    if (file.size() > IniFileMaxBytes) {
        m_lastError = EFBIG;
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = errno;
        return std::nullopt;
    }
    const qint64 expected = file.size();
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() != expected) {
        m_lastError = errno;
        return std::nullopt;
    }
    return bytes;
}

bool FileSettingsStorage::replace(const QString &path, const QByteArray &bytes)
{
    // No direct-write fallback: where no temporary file can be made beside
    // the file, writing in place could leave it cut short.
    // The configuration folder may not exist yet on a first start.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile out(path);
    out.setDirectWriteFallback(false);
    // errno is taken right after the call that failed, before any cleanup.
    // Unbuffered, so that a failing write is seen here: QSaveFile misses an
    // error in the final flush of its buffer and would rename a cut file.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_lastError = errno;
        return false;
    }
    if (out.write(bytes) != bytes.size()) {
        m_lastError = errno;
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        m_lastError = errno;
        return false;
    }
    return true;
}
