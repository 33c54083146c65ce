#pragma once
// The real folders, with calls held until the test lets them go, as on a
// share whose server stopped answering.

#include "rules/DiskFolderAccess.h"

#include <QDir>

#include <atomic>
#include <condition_variable>
#include <mutex>

class HeldFolderAccess final : public FolderAccess
{
public:
    // From now on every call on a path under the folder (every call when
    // none is given) waits until release().
    void hold(const QString &under = QString())
    {
        const std::lock_guard lock(m_mutex);
        m_holding = true;
        m_under = under;
    }
    // Lets every waiting call go on, and the later ones through.
    void release()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_holding = false;
        }
        m_go.notify_all();
    }
    // Calls waiting now.
    int held() const { return m_held; }
    // Calls made, held or not.
    int calls() const { return m_calls; }

    bool isFolder(const QString &path) override
    {
        wait(path);
        return m_real.isFolder(path);
    }
    QStringList offeredGrades(const QString &rosterDir) override
    {
        wait(rosterDir);
        return m_real.offeredGrades(rosterDir);
    }
    std::optional<RosterLoad> readRoster(const QString &file) override
    {
        wait(file);
        return m_real.readRoster(file);
    }

private:
    void wait(const QString &path)
    {
        ++m_calls;
        std::unique_lock lock(m_mutex);
        // The folder as the test has it ('/') or as the program shows it
        // (backslashes on Windows).
        if (!m_holding || !QDir::fromNativeSeparators(path).startsWith(QDir::fromNativeSeparators(m_under)))
            return;
        ++m_held;
        m_go.wait(lock, [this] { return !m_holding; });
        --m_held;
    }

    DiskFolderAccess m_real;
    std::mutex m_mutex;
    std::condition_variable m_go;
    bool m_holding = false;
    QString m_under;
    std::atomic<int> m_held{0};
    std::atomic<int> m_calls{0};
};
