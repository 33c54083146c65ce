/*
 * Adds cues into blocks of the stream and turns frame numbers into times. A voice is free while
 * its samples pointer is null: schedule fills it, mix reads it block after block and clears it
 * once its end is reached.
 */
#include "CueMixer.h"

#include <algorithm>
#include <cmath>

void CueMixer::schedule(const std::vector<float> *samples, std::int64_t startFrame)
{
    // The first free voice ends the search; the smallest startFrame decides only when none is
    // free.
    Voice *slot = &m_voices[0];
    for (Voice &voice : m_voices) {
        if (!voice.samples) {
            slot = &voice;
            break;
        }
        if (voice.startFrame < slot->startFrame)
            slot = &voice;
    }
    *slot = {samples, startFrame};
}

void CueMixer::mix(float *out, std::int64_t firstFrame, std::size_t frames, int channels)
{
    const std::size_t stride = std::size_t(channels);
    std::fill(out, out + frames * stride, 0.0f);
    const std::int64_t endFrame = firstFrame + std::int64_t(frames);
    for (Voice &voice : m_voices) {
        if (!voice.samples)
            continue;
        const std::int64_t voiceEnd = voice.startFrame + std::int64_t(voice.samples->size());
        // In a block of 480 frames from 960, 100 samples starting at 1200 fill frames 1200 to
        // 1299.
        const std::int64_t from = std::max(firstFrame, voice.startFrame);
        const std::int64_t to = std::min(endFrame, voiceEnd);
        for (std::int64_t frame = from; frame < to; ++frame) {
            const float sample = (*voice.samples)[std::size_t(frame - voice.startFrame)];
            float *target = out + std::size_t(frame - firstFrame) * stride;
            for (std::size_t ch = 0; ch < stride; ++ch)
                target[ch] += sample;
        }
        if (voiceEnd <= endFrame)
            voice = {};
    }
    // Clipped only after the full sum: 0.8, 0.8 and -0.9 give 0.7, not 0.1.
    for (std::size_t i = 0; i < frames * stride; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

int CueMixer::activeVoices() const
{
    return int(std::count_if(m_voices.begin(), m_voices.end(), [](const Voice &v) { return v.samples; }));
}

std::int64_t FrameOnsetNs(std::int64_t frame, std::int64_t playingFrame, std::int64_t nowNs, int rate)
{
    // Multiplied before dividing to keep fractions: 48 frames at 48000 are 1,000,000 ns.
    return nowNs + (frame - playingFrame) * 1'000'000'000 / rate;
}

void ToPcm16(const float *in, std::int16_t *out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        out[i] = std::int16_t(std::lrint(std::clamp(in[i], -1.0f, 1.0f) * 32767.0f));
}
