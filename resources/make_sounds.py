#!/usr/bin/env python3
"""Generates the program's four sound cues as RIFF WAVE files.

Every sound is synthesised here (no recordings): a bird call, a short
"kasya" click, a tiger growl and a crow's caw. Formats, sizes and chunk
layout are fixed: 8-bit unsigned or 16-bit signed mono PCM, the format chunk
first, then the data chunk; KASYA carries an empty "cue " chunk and an empty
"LIST"/"adtl" chunk after its data.

usage: make_sounds.py OUTPUT_DIR
"""
import math
import os
import random
import struct
import sys


def riff(rate, bits, samples, extra_chunks=b""):
    block = bits // 8
    if bits == 8:
        data = bytes(max(0, min(255, int(round(128 + 127 * s)))) for s in samples)
    else:
        data = b"".join(struct.pack("<h", max(-32768, min(32767, int(round(32767 * s))))) for s in samples)
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * block, block, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt + b"data" + struct.pack("<I", len(data)) + data
    body += extra_chunks
    return b"RIFF" + struct.pack("<I", len(body)) + body


def envelope(i, n, attack, release):
    a = min(1.0, i / attack) if attack else 1.0
    r = min(1.0, (n - i) / release) if release else 1.0
    return a * r


def bird(rate=11025, count=3056):
    # Three quick rising chirps; the first starts at full strength so the
    # onset is sharp.
    out = []
    phase = 0.0
    syllable = count // 3
    for i in range(count):
        k = i % syllable
        t = k / syllable
        freq = 2300 + 1700 * t + 300 * math.sin(2 * math.pi * 9 * t)
        phase += 2 * math.pi * freq / rate
        amp = 0.8 * (1.0 - t) ** 0.5 * min(1.0, (syllable - k) / 40)
        out.append(amp * math.sin(phase))
    return out


def kasya(rate=22050, count=6174):
    rnd = random.Random(7)
    out = []
    prev = 0.0
    for i in range(count):
        t = i / rate
        noise = rnd.uniform(-1, 1)
        prev = 0.6 * prev + 0.4 * noise  # soften the hiss a little
        amp = 0.9 * math.exp(-t * 28) + 0.35 * math.exp(-((t - 0.09) ** 2) / 0.0004)
        out.append(amp * prev)
    return out


def tiger(rate=22050, count=101778 // 2):
    rnd = random.Random(11)
    out = []
    phase = 0.0
    for i in range(count):
        t = i / rate
        freq = 95 + 40 * math.sin(2 * math.pi * 0.6 * t) + 25 * math.sin(2 * math.pi * 7 * t)
        phase += freq / rate
        saw = 2 * (phase % 1.0) - 1
        rough = rnd.uniform(-1, 1) * 0.25
        swell = math.sin(math.pi * min(1.0, t / 2.2)) ** 0.7
        out.append(0.75 * swell * (0.8 * saw + rough) * envelope(i, count, 200, 800))
    return out


def karasu(rate=22050, count=99638 // 2):
    rnd = random.Random(13)
    out = []
    caws = [(0.05, 0.55), (0.75, 1.25), (1.45, 2.1)]
    phase = 0.0
    for i in range(count):
        t = i / rate
        s = 0.0
        for start, end in caws:
            if start <= t < end:
                u = (t - start) / (end - start)
                freq = 620 - 180 * u
                phase += freq / rate
                tone = sum(math.sin(2 * math.pi * h * phase) / h for h in (1, 2, 3, 4, 5))
                amp = math.sin(math.pi * u) ** 0.4
                s = 0.45 * amp * (tone + rnd.uniform(-0.6, 0.6))
        out.append(s)
    return out


def main():
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    empty_cue = b"cue " + struct.pack("<I", 4) + struct.pack("<I", 0)
    empty_list = b"LIST" + struct.pack("<I", 4) + b"adtl"
    files = {
        "BIRD.wav": riff(11025, 8, bird()),
        "KASYA.wav": riff(22050, 8, kasya(), empty_cue + empty_list),
        "TIGER.wav": riff(22050, 16, tiger()),
        "KARASU.wav": riff(22050, 16, karasu()),
    }
    for name, data in files.items():
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
