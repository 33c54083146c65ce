/*
 * Sorts a mix format into the sample kinds that can be written, first reducing an extensible
 * format to its plain tag.
 */
#include "MixFormat.h"

MixSamples SamplesOf(const MixFormat &format)
{
    // Two channels of 32 bits need a blockAlign of 8.
    if (format.channels == 0 || format.blockAlign != format.channels * format.bitsPerSample / 8)
        return MixSamples::Unsupported;
    std::uint32_t tag = format.formatTag;
    if (tag == WaveFormatExtensible) {
        constexpr std::array<std::uint8_t, 8> PlainTail = {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};
        // Padded samples, such as 24 valid bits in 32, are turned down here.
        if (format.extraSize < ExtensibleSize || format.subData2 != 0 || format.subData3 != 0x0010
            || format.subData4 != PlainTail || format.validBitsPerSample != format.bitsPerSample)
            return MixSamples::Unsupported;
        tag = format.subData1;
    }
    if (tag == WaveFormatFloat && format.bitsPerSample == 32)
        return MixSamples::Float32;
    if (tag == WaveFormatPcm && format.bitsPerSample == 16)
        return MixSamples::Pcm16;
    return MixSamples::Unsupported;
}
