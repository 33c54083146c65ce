// The four sound cues as generated for embedding: their formats, broken
// images, and samples taken to another rate.

#include "rules/WaveFile.h"

#include <QFile>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Checks ParseWave on the four cue files read from disk, then on byte strings that are cut short.
// Each table row carries the values one file must yield; the parsed header then goes with the same
// bytes to WaveToMono, which has to produce samples.
struct WaveCase {
    const char *name;
    qint64 size;
    quint32 rate;
    quint16 bits;
    quint16 blockAlign;
    quint32 dataSize;
    std::vector<QByteArray> chunks;
};

class WaveTable : public ::testing::TestWithParam<WaveCase>
{};

TEST_P(WaveTable, HeaderMatchesTheCueFormat)
{
    const WaveCase &c = GetParam();
    QFile file(QStringLiteral(MILTOA_SOUNDS "/%1.wav").arg(QLatin1String(c.name)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.size(), c.size);
    const auto info = ParseWave(bytes);
    ASSERT_TRUE(info);
    // The RIFF size leaves out its own id and size field, eight bytes: 3100 gives 3092 for BIRD.
    EXPECT_EQ(info->riffSize, quint32(c.size - 8));
    EXPECT_EQ(info->formatTag, 1);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->sampleRate, c.rate);
    EXPECT_EQ(info->bitsPerSample, c.bits);
    EXPECT_EQ(info->blockAlign, c.blockAlign);
    EXPECT_EQ(info->dataSize, c.dataSize);
    EXPECT_EQ(info->chunkIds, c.chunks);
    EXPECT_EQ(info->chunkSizes[0], 16u);
    if (c.chunks.size() == 4) {
        // With four chunks matched above, index 2 is the cue chunk; its four bytes are just the
        // count.
        EXPECT_EQ(info->chunkSizes[2], 4u); // no cue points
        EXPECT_EQ(bytes.sliced(bytes.size() - 4), "adtl");
    }
    EXPECT_FALSE(WaveToMono(bytes, *info, 48000).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cues, WaveTable,
    ::testing::Values(WaveCase{"BIRD", 3100, 11025, 8, 1, 3056, {"fmt ", "data"}},
                      WaveCase{"KASYA", 6242, 22050, 8, 1, 6174, {"fmt ", "data", "cue ", "LIST"}},
                      WaveCase{"TIGER", 101822, 22050, 16, 2, 101778, {"fmt ", "data"}},
                      WaveCase{"KARASU", 99682, 22050, 16, 2, 99638, {"fmt ", "data"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Taking the array by reference keeps N, so a NUL does not end the image: the literal ending in
// "fmt " has N = 17 and gives 16 bytes.
template <qsizetype N> QByteArray Bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1); // every byte, NULs included
}

TEST(ParseWave, RejectsBrokenImages)
{
    EXPECT_FALSE(ParseWave(""));
    // Stops after a chunk id, with no size behind it.
    EXPECT_FALSE(ParseWave(Bytes("RIFF\x10\0\0\0WAVEfmt ")));
    // A data chunk that claims more bytes than the image holds.
    EXPECT_FALSE(ParseWave(Bytes("RIFF\x24\0\0\0WAVEdata\xff\xff\xff\x7f")));
    // A format chunk cut short after its size.
    EXPECT_FALSE(ParseWave(Bytes("RIFF\x1c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0")));
}

void ExpectSamples(const std::vector<float> &actual, const std::vector<float> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_FLOAT_EQ(actual[i], expected[i]) << "sample " << i;
}

TEST(Resampled, LinearBetweenNeighbours)
{
    const std::vector<float> samples = {0.0f, 1.0f, 0.0f, -1.0f};
    // Up by half again: new samples every two thirds of an old one, as far
    // as the last old one.
    ExpectSamples(Resampled(samples, 2, 3), {0.0f, 2.0f / 3, 2.0f / 3, 0.0f, -2.0f / 3});
    // Down to half: every other sample.
    ExpectSamples(Resampled(samples, 2, 1), {0.0f, 0.0f});
    EXPECT_EQ(Resampled(samples, 48000, 48000), samples);
    EXPECT_TRUE(Resampled({}, 48000, 44100).empty());
}

} // namespace
