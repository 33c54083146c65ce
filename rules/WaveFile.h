#pragma once
// RIFF WAVE images as the sound cues are stored: PCM, 8-bit unsigned or
// 16-bit signed samples.

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <vector>

struct WaveInfo {
    quint32 riffSize = 0;
    quint16 formatTag = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint16 blockAlign = 0;
    quint16 bitsPerSample = 0;
    qsizetype dataOffset = 0;
    quint32 dataSize = 0;
    std::vector<QByteArray> chunkIds; // in file order
    std::vector<quint32> chunkSizes;
};

std::optional<WaveInfo> ParseWave(QByteArrayView bytes);

// The samples of the first channel as floats in -1 .. 1, resampled linearly
// to the given rate.
std::vector<float> WaveToMono(QByteArrayView bytes, const WaveInfo &info, int targetRate);
// Samples at fromRate, resampled linearly to toRate (for an output that
// plays at another rate than the cues are prepared at).
std::vector<float> Resampled(const std::vector<float> &samples, int fromRate, int toRate);
