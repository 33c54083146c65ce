#include "SingleInstance.h"

#include "app/InstanceChannel.h"
#include "app/InstancePlatform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QThread>

#include <algorithm>

namespace {
constexpr char RaiseRequest[] = "raise\n";
constexpr char RaisedAnswer[] = "raised\n";
// A running copy answers from its event loop within milliseconds; one that
// says nothing for this long is ending or stuck, and no reason not to run.
constexpr int AnswerMs = 1500;
constexpr char TokenLine[] = "activation-token ";

// A token as compositors make them: short and printable; anything else that
// comes over the socket is not passed on.
QString ActivationToken(const QByteArray &request)
{
    const qsizetype at = request.indexOf(TokenLine);
    if (at < 0)
        return {};
    const qsizetype start = at + qsizetype(sizeof TokenLine) - 1;
    const qsizetype end = request.indexOf('\n', start);
    const QByteArray token = request.mid(start, end < 0 ? -1 : end - start);
    const bool printable = std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 127; });
    return printable && token.size() <= 512 ? QString::fromLatin1(token) : QString();
}
} // namespace

QString InstanceName()
{
    // Per user, as a desktop session is.
    return QStringLiteral("Toriva_Miltoa-%1").arg(InstanceUser());
}

QString InstanceFilePath(const QString &fileName)
{
    return QDir(InstanceFolder()).filePath(fileName);
}

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_server([this](const QByteArray &request) {
        if (request.contains(RaiseRequest))
            emit raiseRequested(ActivationToken(request));
        return QByteArray(RaisedAnswer);
    })
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::becomeFirst()
{
    const QString lockPath = InstanceFilePath(m_name + QStringLiteral(".lock"));
    m_serverName
        = m_name + u'-'
        + QString::fromLatin1(
              QCryptographicHash::hash(lockPath.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    m_lock = std::make_unique<ProcessLock>(lockPath);
    if (m_lock->tryTake(ProcessLock::Kind::Alone)) {
        m_listening = m_server.listen(m_serverName);
        return true;
    }
    // The running copy listens right after it takes the lock; a start in the
    // same instant tries a little longer before it gives up on it.
    QByteArray request = RaiseRequest;
    if (const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN"); !token.isEmpty())
        request += TokenLine + token + '\n';
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (const std::optional<QByteArray> answer = AskRunningCopy(m_serverName, request, AnswerMs)) {
            if (answer->contains(RaisedAnswer))
                return false;
            break; // reached, but silent
        }
        QThread::msleep(100);
    }
    // A running copy that cannot be reached or does not answer cannot be
    // brought to the front; rather than refuse to start without a word, this
    // copy runs on its own.
    return true;
}

void SingleInstance::giveUp()
{
    m_server.close();
    m_listening = false;
    m_lock.reset();
}
