#!/usr/bin/python3
"""Measure the game's sound files as the player will hear them: decoded
from the committed Ogg files (with oggdec), not from the generator's buffers.

    /usr/bin/python3 tools/measure_audio.py [file.ogg ...]

Prints, per file: rate, channels, length, peak and RMS in dBFS, the peak of
the first and of the last millisecond, and the number of samples at full
scale.  For stereo files it also prints the loop seam: the jump from the last
sample back to the first, next to the largest and the 99.9th percentile jump
between neighbouring samples inside the file.
"""

import glob
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def decode(path):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "out.wav")
        subprocess.run(["oggdec", "-Q", "-b", "16", "-o", wav, path], check=True)
        with wave.open(wav, "rb") as w:
            rate, ch, n = w.getframerate(), w.getnchannels(), w.getnframes()
            pcm = np.frombuffer(w.readframes(n), "<i2").reshape(n, ch)
    return rate, pcm.astype(np.float64) / 32768.0, pcm


def db(v):
    return 20 * np.log10(max(v, 1e-12))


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
    print("    peak %.2f dBFS, RMS %.2f dBFS, first ms peak %.1f dBFS (first sample %.5f), "
          "last ms peak %.1f dBFS (last sample %.5f), full-scale samples %d" % (
              db(peak), db(rms), db(first), np.max(np.abs(x[0])), db(last), np.max(np.abs(x[-1])), full))
    if x.shape[1] == 2:
        seam = np.max(np.abs(x[0] - x[-1]))
        d = np.max(np.abs(np.diff(x, axis=0)), axis=1)
        print("    loop seam jump %.5f (%.1f dBFS); inside the file: max jump %.5f, 99.9th pct %.5f, median %.5f"
              % (seam, db(seam), d.max(), np.percentile(d, 99.9), np.median(d)))


def main(argv):
    files = argv or sorted(glob.glob(os.path.join(ROOT, "data", "sfx", "*.ogg"))) + \
        sorted(glob.glob(os.path.join(ROOT, "data", "music", "*.ogg")))
    for f in files:
        measure(f)


if __name__ == "__main__":
    main(sys.argv[1:])
