#pragma once
// The audio engine's mix format (Windows's WAVEFORMATEX, or its extensible
// form) as far as writing the cues goes: floats, 16-bit samples, or a
// format they are not written in. The extensible form names its samples by
// a subtype GUID, which for plain samples is the plain format tag in a GUID
// otherwise fixed ({tag-0000-0010-8000-00aa00389b71}).

#include <array>
#include <cstdint>

struct MixFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0; // cbSize: the bytes of the extensible part
    // The extensible part, where extraSize holds it.
    std::uint16_t validBitsPerSample = 0;
    std::uint32_t subData1 = 0;
    std::uint16_t subData2 = 0;
    std::uint16_t subData3 = 0;
    std::array<std::uint8_t, 8> subData4{};
};

constexpr std::uint16_t WaveFormatPcm = 1;
constexpr std::uint16_t WaveFormatFloat = 3;
constexpr std::uint16_t WaveFormatExtensible = 0xfffe;
// The extensible part's size: valid bits, channel mask, subtype.
constexpr std::uint16_t ExtensibleSize = 22;

enum class MixSamples { Float32, Pcm16, Unsupported };

// Interleaved frames of every channel, each sample whole in its bits.
MixSamples SamplesOf(const MixFormat &format);
