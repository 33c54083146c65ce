/*
 * Loads the cues into memory once and sends each play request to the output that is ready,
 * preferring the first. open() has to come first: it fills the sample map, then starts the first
 * output, whose callback starts the fallback. After that playCue() looks up samples and hands on a
 * pointer to them, and status() merges the states of both outputs into one.
 */
#include "SoundOutput.h"

#include "rules/AppError.h"
#include "rules/WaveFile.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <array>
#include <map>

namespace {

const std::array<const char *, 4> CueNames = {"BIRD", "KASYA", "TIGER", "KARASU"};

} // namespace

// The outputs are given pointers into these vectors. The map is filled before the first output
// starts and outlives both, since the destructor resets the outputs first.
struct SoundOutput::Cues {
    std::map<QString, std::vector<float>> samples; // by upper-case name, mono at the outputs' rate
};

SoundOutput::SoundOutput(std::unique_ptr<SoundBackend> first, std::unique_ptr<SoundBackend> fallback)
    : m_cues(std::make_unique<Cues>())
    , m_first(std::move(first))
    , m_fallback(std::move(fallback))
{
}

SoundOutput::~SoundOutput()
{
    // The first output's thread may still start the fallback: it stops first.
    m_first.reset();
    m_fallback.reset();
}

void SoundOutput::open()
{
    if (m_opened)
        return;
    m_opened = true;
    for (const char *name : CueNames) {
        QFile file(QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(name)));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        if (const auto info = ParseWave(bytes))
            m_cues->samples[QLatin1String(name)] = WaveToMono(bytes, *info, SoundBackend::Rate);
    }
    // The callback captures the bare pointer, not this. The fallback gets an empty function
    // because no further output follows it.
    SoundBackend *fallback = m_fallback.get();
    m_first->start([fallback] {
        if (fallback)
            fallback->start({});
    });
}

SoundBackend *SoundOutput::playing()
{
    if (m_first->status().state == SoundStatus::State::Ready)
        return m_first.get();
    if (m_fallback && m_fallback->status().state == SoundStatus::State::Ready)
        return m_fallback.get();
    return nullptr;
}

CueStart SoundOutput::playCue(const QString &name)
{
    const QString key = name.toUpper();
    // QByteArray compares with the C strings by content. A name outside the list throws; a listed
    // one whose file did not load gives an empty CueStart below.
    if (std::find(CueNames.begin(), CueNames.end(), key.toLatin1()) == CueNames.end())
        throw AppError(QCoreApplication::translate("SoundOutput", "サウンド %1 が見つかりません").arg(name));
    const auto found = m_cues->samples.find(key);
    SoundBackend *output = playing();
    if (!output || found == m_cues->samples.end())
        return {};
    return output->play(&found->second);
}

bool SoundOutput::cueHeard(const CueStart &cue)
{
    if (!cue.played)
        return false;
    // A cue with an onset came from the output that knows onsets (the
    // server's stream), one without from the other.
    for (SoundBackend *output : {m_first.get(), m_fallback.get()})
        if (output && output->knowsOnsets() == cue.onsetNs.has_value())
            return output->heard(cue);
    return false;
}

SoundStatus SoundOutput::status()
{
    if (!m_opened)
        return {};
    const SoundStatus first = m_first->status();
    if (first.state == SoundStatus::State::Ready || !m_fallback)
        return first;
    const SoundStatus fallback = m_fallback->status();
    if (fallback.state == SoundStatus::State::Ready)
        return fallback;
    // An output that is still starting may yet become ready, so the whole counts as starting.
    if (first.state == SoundStatus::State::Starting || fallback.state == SoundStatus::State::Starting) {
        SoundStatus starting = first;
        starting.state = SoundStatus::State::Starting;
        return starting;
    }
    // With reasons A and B and a fallback output named X, the joined reason reads "A / X: B".
    SoundStatus none = first;
    if (!fallback.reason.isEmpty())
        none.reason += QStringLiteral(" / ") + fallback.output + QStringLiteral(": ") + fallback.reason;
    return none;
}
