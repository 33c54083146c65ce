#pragma once
// Mixes the sound cues into the output stream. Frames are counted from the
// stream's start; a cue starts at the frame it is scheduled for, so that
// its first sample's place in the stream, and with the stream's clock its
// time, is known when it is played. Not thread-safe: the sound output holds
// its own lock around every call.

#include <array>
#include <cstdint>
#include <vector>

class CueMixer
{
public:
    static constexpr int MaxVoices = 16;

    // Plays samples (mono, at the stream's rate; they must outlive the
    // voice) from the given stream frame on; when all voices are busy, the
    // one that has played longest gives way.
    void schedule(const std::vector<float> *samples, std::int64_t startFrame);
    // Writes frames of interleaved samples for the stream frames
    // firstFrame .. firstFrame + frames - 1, every channel alike, clipped to
    // -1 .. 1.
    void mix(float *out, std::int64_t firstFrame, std::size_t frames, int channels);
    int activeVoices() const;

private:
    struct Voice {
        const std::vector<float> *samples = nullptr;
        std::int64_t startFrame = 0;
    };
    std::array<Voice, MaxVoices> m_voices{};
};

// When the stream frame will be heard, on the monotonic clock: the stream
// was playing playingFrame at nowNs.
std::int64_t FrameOnsetNs(std::int64_t frame, std::int64_t playingFrame, std::int64_t nowNs, int rate);

// Mixed samples (-1 .. 1) as signed 16-bit ones, for an output that takes
// no floats: to the nearest step, full scale at 32767 either way.
void ToPcm16(const float *in, std::int16_t *out, std::size_t count);
