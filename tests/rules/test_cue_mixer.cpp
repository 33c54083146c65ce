// The cue mixer: cues start at the stream frame they were scheduled for,
// overlap, clip, and give way when every voice is busy; mixed samples for
// an output of 16-bit samples.

#include "rules/CueMixer.h"

#include <gtest/gtest.h>

namespace {

std::vector<float> Mix(CueMixer &mixer, std::int64_t firstFrame, std::size_t frames)
{
    std::vector<float> out(frames * 2, 9.0f);
    mixer.mix(out.data(), firstFrame, frames, 2);
    return out;
}

TEST(CueMixer, ACueStartsAtItsFrameInsideABlock)
{
    const std::vector<float> cue = {0.1f, 0.2f, 0.3f};
    CueMixer mixer;
    mixer.schedule(&cue, 102);
    EXPECT_EQ(Mix(mixer, 96, 4), std::vector<float>(8, 0.0f)); // before it: silence
    const std::vector<float> block = Mix(mixer, 100, 4);
    EXPECT_EQ(block, (std::vector<float>{0, 0, 0, 0, 0.1f, 0.1f, 0.2f, 0.2f}));
    EXPECT_EQ(mixer.activeVoices(), 1);
    EXPECT_EQ(Mix(mixer, 104, 4), (std::vector<float>{0.3f, 0.3f, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST(CueMixer, CuesOverlapAndClip)
{
    const std::vector<float> loud(4, 0.75f);
    CueMixer mixer;
    mixer.schedule(&loud, 0);
    mixer.schedule(&loud, 2);
    EXPECT_EQ(Mix(mixer, 0, 4), (std::vector<float>{0.75f, 0.75f, 0.75f, 0.75f, 1, 1, 1, 1}));
}

TEST(CueMixer, TheOldestVoiceGivesWay)
{
    const std::vector<float> cue(1000, 0.001f);
    const std::vector<float> last(1, 0.5f);
    CueMixer mixer;
    for (int i = 0; i < CueMixer::MaxVoices; ++i)
        mixer.schedule(&cue, 10 + i);
    mixer.schedule(&last, 10); // replaces the voice that started at 10
    EXPECT_EQ(mixer.activeVoices(), CueMixer::MaxVoices);
    const std::vector<float> block = Mix(mixer, 10, 1);
    EXPECT_FLOAT_EQ(block[0], 0.5f);
}

TEST(CueMixer, AFrameIsHeardAfterTheFramesBeforeIt)
{
    // Playing frame 48,000 at 5 s: frame 48,480 is heard 10 ms later.
    EXPECT_EQ(FrameOnsetNs(48'480, 48'000, 5'000'000'000, 48'000), 5'010'000'000);
    EXPECT_EQ(FrameOnsetNs(48'000, 48'000, 5'000'000'000, 48'000), 5'000'000'000);
}

TEST(ToPcm16, NearestStepFullScaleBothWays)
{
    // Half a step (1 / 65534) rounds to even; past full scale is full scale.
    const std::vector<float> mixed
        = {0.0f, 1.0f, -1.0f, 0.5f, -0.25f, 1.5f / 32767, 1.6f / 32767, 2.0f, -3.0f};
    std::vector<std::int16_t> out(mixed.size(), 99);
    ToPcm16(mixed.data(), out.data(), mixed.size());
    EXPECT_EQ(out, (std::vector<std::int16_t>{0, 32767, -32767, 16384, -8192, 2, 2, 32767, -32767}));
}

} // namespace
