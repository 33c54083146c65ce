/*
 * Turns a RIFF WAVE image into float samples in two steps: ParseWave walks the chunks and notes
 * the format and where the samples lie, then WaveToMono reads them from the same bytes and hands
 * them to Resampled. WaveToMono checks nothing itself, so it must be given a WaveInfo that
 * ParseWave accepted for those very bytes.
 */
#include "WaveFile.h"

#include <QtEndian>

#include <cmath>

namespace {
quint32 Le32(QByteArrayView b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.data() + at);
}
quint16 Le16(QByteArrayView b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.data() + at);
}
} // namespace

std::optional<WaveInfo> ParseWave(QByteArrayView bytes)
{
    // The length is tested first, since sliced(8, 4) needs all 12 header bytes.
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.sliced(8, 4) != "WAVE")
        return std::nullopt;
    WaveInfo info;
    info.riffSize = Le32(bytes, 4);
    bool haveFormat = false, haveData = false;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.sliced(at, 4).toByteArray();
        const quint32 size = Le32(bytes, at + 4);
        const qsizetype body = at + 8;
        // A chunk that claims more bytes than are left refuses the whole image, so the data noted
        // below lies inside it.
        if (size > quint32(bytes.size() - body))
            return std::nullopt;
        info.chunkIds.push_back(id);
        info.chunkSizes.push_back(size);
        if (id == "fmt " && size >= 16) {
            info.formatTag = Le16(bytes, body);
            info.channels = Le16(bytes, body + 2);
            info.sampleRate = Le32(bytes, body + 4);
            info.blockAlign = Le16(bytes, body + 12);
            info.bitsPerSample = Le16(bytes, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            info.dataOffset = body;
            info.dataSize = size;
            haveData = true;
        }
        // An odd chunk is followed by a padding byte: a body of 5 bytes at 20 puts the next header
        // at 26.
        at = body + size + (size & 1);
    }
    // A block must hold a sample of each channel: 16-bit stereo needs at least 4 bytes. This also
    // keeps the block size WaveToMono divides by above zero.
    if (!haveFormat || !haveData || info.formatTag != 1 || info.channels == 0 || info.sampleRate == 0
        || (info.bitsPerSample != 8 && info.bitsPerSample != 16)
        || info.blockAlign < info.channels * info.bitsPerSample / 8)
        return std::nullopt;
    return info;
}

std::vector<float> WaveToMono(QByteArrayView bytes, const WaveInfo &info, int targetRate)
{
    const qsizetype frames = info.dataSize / info.blockAlign;
    const char *data = bytes.data() + info.dataOffset;
    std::vector<float> mono(static_cast<size_t>(frames));
    for (qsizetype frame = 0; frame < frames; ++frame) {
        const char *p = data + frame * info.blockAlign;
        // 8-bit samples lie around 128: 0 becomes -1 and 255 becomes 127/128.
        mono[size_t(frame)] = info.bitsPerSample == 8 ? (static_cast<unsigned char>(*p) - 128) / 128.0f
                                                      : qFromLittleEndian<qint16>(p) / 32768.0f;
    }
    return Resampled(mono, int(info.sampleRate), targetRate);
}

std::vector<float> Resampled(const std::vector<float> &samples, int fromRate, int toRate)
{
    const auto frames = qsizetype(samples.size());
    if (frames == 0 || fromRate <= 0 || toRate <= 0)
        return {};
    if (fromRate == toRate)
        return samples;
    const double step = double(fromRate) / toRate;
    // The last position may not pass the last sample: 5 samples at step 2 give floor(4 / 2) + 1 =
    // 3, read at 0, 2 and 4.
    const auto outFrames = static_cast<qsizetype>(std::floor((frames - 1) / step)) + 1;
    std::vector<float> out(static_cast<size_t>(outFrames));
    for (qsizetype i = 0; i < outFrames; ++i) {
        const double pos = i * step;
        const auto left = static_cast<qsizetype>(pos);
        const double frac = pos - double(left);
        const float a = samples[size_t(left)];
        // The last sample has no right neighbour and serves as its own.
        const float b = left + 1 < frames ? samples[size_t(left + 1)] : a;
        out[size_t(i)] = static_cast<float>(a + (b - a) * frac);
    }
    return out;
}
