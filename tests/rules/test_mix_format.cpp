// The audio engine's mix formats the cues are written in (floats and
// 16-bit samples, plain or extensible) and those they are not.

#include "rules/MixFormat.h"

#include <gtest/gtest.h>

namespace {

MixFormat Plain(std::uint16_t tag, std::uint16_t channels, std::uint16_t bits)
{
    MixFormat format;
    format.formatTag = tag;
    format.channels = channels;
    format.bitsPerSample = bits;
    format.blockAlign = std::uint16_t(channels * bits / 8);
    return format;
}

MixFormat Extensible(std::uint32_t subtype, std::uint16_t channels, std::uint16_t bits,
                     std::uint16_t validBits)
{
    MixFormat format = Plain(WaveFormatExtensible, channels, bits);
    format.extraSize = ExtensibleSize;
    format.validBitsPerSample = validBits;
    format.subData1 = subtype;
    format.subData3 = 0x0010;
    format.subData4 = {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};
    return format;
}

struct FormatCase {
    const char *name;
    MixFormat format;
    MixSamples expected;
};

class FormatTable : public ::testing::TestWithParam<FormatCase>
{};

TEST_P(FormatTable, SamplesTheCuesAreWrittenIn)
{
    EXPECT_EQ(SamplesOf(GetParam().format), GetParam().expected);
}

MixFormat WithBlockAlign(MixFormat format, std::uint16_t blockAlign)
{
    format.blockAlign = blockAlign;
    return format;
}

MixFormat WithExtraSize(MixFormat format, std::uint16_t extraSize)
{
    format.extraSize = extraSize;
    return format;
}

MixFormat WithTail(MixFormat format, std::uint8_t last)
{
    format.subData4[7] = last;
    return format;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatTable,
    ::testing::Values(
        // What shared mode gives: extensible floats, on any number of channels.
        FormatCase{"ExtensibleFloatStereo", Extensible(WaveFormatFloat, 2, 32, 32), MixSamples::Float32},
        FormatCase{"ExtensibleFloat51", Extensible(WaveFormatFloat, 6, 32, 32), MixSamples::Float32},
        FormatCase{"ExtensiblePcm16", Extensible(WaveFormatPcm, 2, 16, 16), MixSamples::Pcm16},
        FormatCase{"PlainFloat", Plain(WaveFormatFloat, 2, 32), MixSamples::Float32},
        FormatCase{"PlainPcm16", Plain(WaveFormatPcm, 1, 16), MixSamples::Pcm16},
        // 24 bits, alone or in a 32-bit container; 8 bits; 64-bit floats.
        FormatCase{"Pcm24", Plain(WaveFormatPcm, 2, 24), MixSamples::Unsupported},
        FormatCase{"Pcm24In32", Extensible(WaveFormatPcm, 2, 32, 24), MixSamples::Unsupported},
        FormatCase{"Pcm8", Plain(WaveFormatPcm, 2, 8), MixSamples::Unsupported},
        FormatCase{"Float64", Extensible(WaveFormatFloat, 2, 64, 64), MixSamples::Unsupported},
        // A subtype that is no plain tag (its GUID differs in the fixed
        // part), an extensible part cut short, frames of another size, no
        // channels.
        FormatCase{"OtherSubtype", WithTail(Extensible(WaveFormatFloat, 2, 32, 32), 0x72),
                   MixSamples::Unsupported},
        FormatCase{"ShortExtension", WithExtraSize(Extensible(WaveFormatFloat, 2, 32, 32), 20),
                   MixSamples::Unsupported},
        FormatCase{"PaddedFrames", WithBlockAlign(Plain(WaveFormatFloat, 2, 32), 12),
                   MixSamples::Unsupported},
        FormatCase{"NoChannels", Plain(WaveFormatFloat, 0, 32), MixSamples::Unsupported}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
