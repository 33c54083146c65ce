#pragma once
// One running copy per user: a lock on a file says a copy runs (a
// ProcessLock, which a killed copy leaves behind free), and a local
// socket in the abstract namespace (on Windows a named pipe) carries a later
// start's request to come to the front, with the activation token its
// launcher gave it (a Wayland compositor lets a window come to the front
// only with such a token; Windows only with the later start's leave, which
// it gives the running copy's process). A
// killed copy leaves neither behind in a way that blocks, and a copy that
// no longer answers (one that is ending, its window gone) is no reason to
// refuse a start: the running copy says it came to the front, and a later
// start that hears nothing runs on its own.

#include "app/InstanceChannel.h"
#include "app/ProcessLock.h"

#include <QObject>

#include <memory>

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True for the copy that is to run: the first one (which then listens for
    // requests), or a later one that finds the running copy unreachable or
    // silent. A later copy whose "come to the front" request the running
    // copy answers gets false.
    // The later copy's activation token is taken from XDG_ACTIVATION_TOKEN.
    bool becomeFirst();
    // This copy takes requests from later starts.
    bool listening() const { return m_listening; }
    // The copy is ending: it stops listening and lets go of the lock, so
    // that a start from now on runs even while this one still ends.
    void giveUp();
    // The socket's name: of the lock's folder too, since the abstract
    // namespace is the whole machine's (two sessions with runtime folders of
    // their own, as the tests have, would otherwise reach each other's copy).
    QString serverName() const { return m_serverName; }

signals:
    // token: the later copy's activation token, empty when it had none.
    void raiseRequested(const QString &token);

private:
    QString m_name;
    QString m_serverName;
    std::unique_ptr<ProcessLock> m_lock;
    InstanceServer m_server;
    bool m_listening = false;
};

// The lock and socket name for this user.
QString InstanceName();
// A file of that name in the user's folder for the lock (the runtime
// folder; on Windows the temporary folder).
QString InstanceFilePath(const QString &fileName);
