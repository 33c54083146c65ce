// The Windows sound output alone: opens it, plays COUNT cues (a tone that
// is loud from its first sample) 0.7 to 1.2 s apart and prints each cue's
// onset on the program's clock, for bench/wasapi_probe.py to hold against
// the sound heard; then whether each was heard. Lines:
//   clock <program's clock, ns>
//   status <ready|unavailable> <output>: <reason>
//   cue <n> played=<0|1> onset-ns=<ns|-> play-ns=<ns>
//   status ...  (after a cue not played: why)
//   heard <n> <0|1>
//
//   bench_wasapi_probe [COUNT]

#include "common/WasapiSoundOutput.h"
#include "rules/ResponseClock.h"

#include <QCoreApplication>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <thread>

namespace {

void Say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString StateName(SoundStatus::State state)
{
    switch (state) {
    case SoundStatus::State::Ready:
        return QStringLiteral("ready");
    case SoundStatus::State::Starting:
        return QStringLiteral("starting");
    case SoundStatus::State::Unavailable:
        break;
    }
    return QStringLiteral("unavailable");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 20;
    // 100 ms of 1 kHz at half scale, from its peak: the first sample is loud.
    std::vector<float> tone(SoundBackend::Rate / 10);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * float(std::cos(2 * std::numbers::pi * 1000.0 * double(i) / SoundBackend::Rate));

    WasapiSoundOutput output;
    output.start([] { Say(QStringLiteral("unreachable")); });
    SoundStatus status = output.status();
    for (int tries = 0; status.state == SoundStatus::State::Starting && tries < 200; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        status = output.status();
    }
    Say(QStringLiteral("status %1 %2: %3").arg(StateName(status.state), status.output, status.reason));
    if (status.state != SoundStatus::State::Ready)
        return 1;
    // The stream's clock needs a few reports before a cue has an onset.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> gapMs(700, 1200);
    std::vector<CueStart> cues;
    for (int n = 0; n < count; ++n) {
        Say(QStringLiteral("clock %1").arg(MonotonicNs()));
        const std::int64_t playNs = MonotonicNs();
        const CueStart cue = output.play(&tone);
        cues.push_back(cue);
        Say(QStringLiteral("cue %1 played=%2 onset-ns=%3 play-ns=%4")
                .arg(n)
                .arg(cue.played ? 1 : 0)
                .arg(cue.onsetNs ? QString::number(*cue.onsetNs) : QStringLiteral("-"))
                .arg(playNs));
        if (!cue.played) {
            const SoundStatus now = output.status();
            Say(QStringLiteral("status %1 %2: %3").arg(StateName(now.state), now.output, now.reason));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(gapMs(random)));
    }
    for (int n = 0; n < count; ++n)
        Say(QStringLiteral("heard %1 %2").arg(n).arg(output.heard(cues[std::size_t(n)]) ? 1 : 0));
    const SoundStatus last = output.status();
    Say(QStringLiteral("status %1 %2: %3").arg(StateName(last.state), last.output, last.reason));
    return 0;
}
