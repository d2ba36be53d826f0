#!/usr/bin/python3
"""Measure the game's sound files as the player will hear them: decoded
from the committed Ogg files (with oggdec), not from the generator's buffers.

    /usr/bin/python3 tools/measure_audio.py [--moments N] [file.ogg ...]

Per file: rate, channels, length, and per channel the DC offset and the
share of the energy below 20 Hz (a step or a drift that no speaker plays
but that thumps on headphones and clicks when the music is muted); then the
peak, the RMS and the loudest 50 ms (RMS of the loudest 50 ms window) in
dBFS, the peak of the first and of the last millisecond, and the number of
samples at full scale.  For stereo files it also prints the loop seam: the
jump from the last sample back to the first, next to the largest and the
99.9th percentile jump between neighbouring samples inside the file.

With no files named it measures everything under data/sfx and data/music
and then mixes each effect over the music the way the mixer does (the sum
of the two, clipped at full scale): the worst case over every offset (the
music loops, so every music sample meets every effect sample somewhere:
the effect's peak plus the music's peak, per channel and polarity), and the
number of clipped mixes among N random moments (a fixed seed, default
2000), with the loudest mix among them.
"""

import glob
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FULL = 32767.0 / 32768.0       # the largest sample a 16-bit stream can hold


def decode(path):
    """(rate, frames x channels float array in [-1, 1), the int16 samples)."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "out.wav")
        subprocess.run(["oggdec", "-Q", "-b", "16", "-o", wav, path], check=True)
        with wave.open(wav, "rb") as w:
            rate, ch, n = w.getframerate(), w.getnchannels(), w.getnframes()
            pcm = np.frombuffer(w.readframes(n), "<i2").reshape(n, ch)
    return rate, pcm.astype(np.float64) / 32768.0, pcm


def db(v):
    return 20 * np.log10(max(v, 1e-12))


def dc_offset(x):
    """Mean of each channel."""
    return x.mean(axis=0)


def sub20_share(x, rate):
    """Share of each channel's energy (DC included) in the bins below 20 Hz."""
    power = np.abs(np.fft.rfft(x, axis=0)) ** 2
    f = np.fft.rfftfreq(len(x), 1.0 / rate)
    total = power.sum(axis=0)
    return power[f < 20.0].sum(axis=0) / np.maximum(total, 1e-30)


def loudest_window(x, rate, seconds=0.050):
    """RMS (both channels together) of the loudest window of the given length."""
    p = np.mean(x ** 2, axis=1)
    n = min(int(rate * seconds), len(p))
    c = np.concatenate([[0.0], np.cumsum(p)])
    return np.sqrt(np.max(c[n:] - c[:-n]) / n)


def measure(path):
    rate, x, pcm = decode(path)
    n = len(x)
    ms = rate // 1000
    peak = np.max(np.abs(x))
    rms = np.sqrt(np.mean(x ** 2))
    first = np.max(np.abs(x[:ms]))
    last = np.max(np.abs(x[-ms:]))
    full = int(np.sum(np.abs(pcm.astype(np.int32)) >= 32767))
    print("%s: %d Hz, %d ch, %d samples = %.3f s, %d bytes" % (
        os.path.relpath(path, ROOT), rate, x.shape[1], n, n / rate, os.path.getsize(path)))
    print("    DC %s, energy below 20 Hz %s" % (
        " / ".join("%+.5f" % v for v in dc_offset(x)),
        " / ".join("%.3f %%" % (100 * v) for v in sub20_share(x, rate))))
    print("    peak %.2f dBFS, RMS %.2f dBFS, loudest 50 ms %.2f dBFS, full-scale samples %d" % (
        db(peak), db(rms), db(loudest_window(x, rate)), full))
    print("    first ms peak %.1f dBFS (first sample %.5f), last ms peak %.1f dBFS (last sample %.5f)" % (
        db(first), np.max(np.abs(x[0])), db(last), np.max(np.abs(x[-1]))))
    if x.shape[1] == 2:
        seam = np.max(np.abs(x[0] - x[-1]))
        d = np.max(np.abs(np.diff(x, axis=0)), axis=1)
        print("    loop seam jump %.5f (%.1f dBFS); inside the file: max jump %.5f, 99.9th pct %.5f, median %.5f"
              % (seam, db(seam), d.max(), np.percentile(d, 99.9), np.median(d)))
    return x


def stereo(x):
    """The mixer plays a mono chunk on both channels of the stereo device."""
    return np.repeat(x, 2, axis=1) if x.shape[1] == 1 else x


def mix_report(name, effect, music, moments):
    e, m = stereo(effect), music
    # Every offset: the music loops, so each of its samples lines up with each
    # effect sample at some moment.  Highest and lowest sums, per channel.
    worst = max(np.max(m[:, c]) + np.max(e[:, c]) for c in range(2))
    worst = max(worst, max(-(np.min(m[:, c]) + np.min(e[:, c])) for c in range(2)))
    rng = np.random.RandomState(9)
    starts = rng.randint(0, len(m), moments)
    idx = (starts[:, None] + np.arange(len(e))[None, :]) % len(m)
    peaks = np.empty(moments)
    for k in range(0, moments, 200):          # a slice at a time keeps memory small
        s = m[idx[k:k + 200]] + e[None]
        peaks[k:k + 200] = np.max(np.abs(s), axis=(1, 2))
    clipped = int(np.sum(peaks > FULL))
    print("    %-16s worst case over every offset %.3f (%+.2f dBFS, %s); %d of %d random moments clip, "
          "loudest mix %+.2f dBFS" % (name, worst, db(worst), "clips" if worst > FULL else "under full scale",
                                      clipped, moments, db(peaks.max())))


def main(argv):
    moments = 2000
    if argv[:1] == ["--moments"]:
        moments, argv = int(argv[1]), argv[2:]
    effects = sorted(glob.glob(os.path.join(ROOT, "data", "sfx", "*.ogg")))
    musics = sorted(glob.glob(os.path.join(ROOT, "data", "music", "*.ogg")))
    files = argv or effects + musics
    decoded = {f: measure(f) for f in files}
    if argv:
        return
    for mf in musics:
        print("Effects mixed over %s:" % os.path.relpath(mf, ROOT))
        for ef in effects:
            mix_report(os.path.basename(ef), decoded[ef], decoded[mf], moments)


if __name__ == "__main__":
    main(sys.argv[1:])
