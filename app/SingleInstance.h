#pragma once
// One running copy per user: a lock file says a copy runs, and a local
// socket in the abstract namespace carries a later start's request to come
// to the front. A killed copy leaves neither behind in a way that blocks.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>

#include <memory>

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True for the first copy (which then listens for requests); a later copy
    // hands the "come to the front" request over and gets false.
    bool becomeFirst();
    QString serverName() const { return m_name; }

signals:
    void raiseRequested();

private:
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
};

// The lock and socket name for this user.
QString InstanceName();
