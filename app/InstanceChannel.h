#pragma once
// The channel between one user's copies: the running copy listens under a
// name, and a later start sends it a request and reads its answer.
// InstanceChannelPosix.cpp: a stream socket in Linux's abstract namespace,
// through the system's own calls (Qt Network's libraries, which Debian's Qt
// binds at load, cost the start more than the whole channel);
// InstanceChannelWindows.cpp: a named pipe through QLocalServer.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class InstanceServer : public QObject
{
    Q_OBJECT
public:
    // answer gives what a request is answered with; it is called on this
    // object's thread when a request has come in whole (its last line ended).
    explicit InstanceServer(std::function<QByteArray(const QByteArray &request)> answer,
                            QObject *parent = nullptr);
    ~InstanceServer() override;

    bool listen(const QString &name);
    void close();

private:
    struct Listener;
    std::function<QByteArray(const QByteArray &)> m_answer;
    std::unique_ptr<Listener> m_listener;
};

// Sends the request (lines, each ended) to the copy listening under name and
// gives all it answers before it closes the connection or answerMs run out:
// nothing when no copy listens there or takes the connection (then at once,
// or within 200 ms), empty when the copy there is silent. On Windows the copy reached is also
// allowed to bring its window to the front.
std::optional<QByteArray> AskRunningCopy(const QString &name, const QByteArray &request, int answerMs);
