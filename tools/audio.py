"""Sound effects and music for Bonkhead, synthesised with numpy.

Everything is rendered as floating point at 44.1 kHz, scaled to its peak level
(below), written to a 16-bit WAV file and encoded with oggenc (fixed stream
serial number, so a re-run gives the same bytes).

The music is built on a loop buffer of an exact number of samples: every note,
drum and the reverb tail is added with wrap-around, so the end of the file runs
straight into its start and the game's endless music loop has no seam.
"""

import math
import os
import subprocess
import tempfile
import wave

import numpy as np

SR = 44100

# Peak levels.  The mixer adds every playing effect to the music and clips the
# sum at full scale, and the music loops, so sooner or later an effect's peak
# meets the music's: the two peaks together must stay below full scale.  All
# three effects peak at the same level, as loud as that allows next to music
# that keeps its loudness relative to them: an effect's peak stands about
# 16.7 dB over the music's RMS, so the loudest 50 ms of the punch are 13 dB
# over it, of the score 9 and of the flap 8.  The music's peaks are its drum
# hits; a gentle limiter takes 3 dB off the loudest of them first (see
# render_music), which buys that much more level for everything.  The two
# peaks add up to 0.947, and the encoder's level correction (within 0.1 dB)
# keeps the sum below 0.96.
SFX_PEAK_DBFS = -5.0
MUSIC_PEAK_DBFS = -8.3
LEVEL_TOLERANCE_DB = 0.1


# ---------------------------------------------------------------------------
# Helpers
# ---------------------------------------------------------------------------
def midi_hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_midi(name):
    """'C5', 'F#4', 'Bb3' -> MIDI number (C4 = 60)."""
    n = NOTE_NAMES[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        n, rest = n + 1, rest[1:]
    elif rest[0] == "b":
        n, rest = n - 1, rest[1:]
    return n + 12 * (int(rest) + 1)


def fade_edges(x, fade_in=0.002, fade_out=0.010):
    """Raised-cosine fades so a sound starts and ends exactly at zero."""
    x = x.copy()
    n_in, n_out = int(fade_in * SR), int(fade_out * SR)
    if n_in:
        x[:n_in] *= (0.5 - 0.5 * np.cos(np.pi * np.arange(n_in) / n_in))[:, None] if x.ndim == 2 \
            else 0.5 - 0.5 * np.cos(np.pi * np.arange(n_in) / n_in)
    if n_out:
        w = 0.5 + 0.5 * np.cos(np.pi * (np.arange(n_out) + 1) / n_out)
        x[-n_out:] *= w[:, None] if x.ndim == 2 else w
    return x


def normalize(x, dbfs=SFX_PEAK_DBFS):
    return x * (10 ** (dbfs / 20.0) / np.max(np.abs(x)))


def encode(x, path, quality):
    pcm = np.round(np.clip(x, -1.0, 1.0) * 32767.0).astype("<i2")
    channels = 1 if pcm.ndim == 1 else pcm.shape[1]
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(channels)
            w.setsampwidth(2)
            w.setframerate(SR)
            w.writeframes(pcm.tobytes())
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", "4242",
                        "-o", path, wav], check=True)


def decoded_peak(path):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "out.wav")
        subprocess.run(["oggdec", "-Q", "-b", "16", "-o", wav, path], check=True)
        with wave.open(wav, "rb") as w:
            pcm = np.frombuffer(w.readframes(w.getnframes()), "<i2")
    return np.max(np.abs(pcm.astype(np.float64))) / 32768.0


def write_ogg(x, path, quality, dbfs):
    """x: float array, mono (n,) or stereo (n, 2), already near the target
    peak.  Vorbis moves peaks by up to a decibel or so (more on noisy sounds),
    so the level is corrected from the decoded file until the peak that the
    player hears lies within LEVEL_TOLERANCE_DB of the target."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    for _ in range(6):
        encode(x, path, quality)
        err = dbfs - 20 * np.log10(decoded_peak(path))
        if abs(err) <= LEVEL_TOLERANCE_DB:
            return
        x = x * 10 ** (err / 20.0)
    raise RuntimeError("%s: the decoded peak stays %.2f dB off %.1f dBFS" % (path, err, dbfs))


def fft_filter(x, lo=None, hi=None):
    """Brick-wall-free band filter: a smooth gain curve applied in the
    frequency domain.  Good enough for shaping noise bursts."""
    n = len(x)
    f = np.fft.rfftfreq(n, 1.0 / SR)
    g = np.ones_like(f)
    if lo:
        g *= 1.0 / (1.0 + (lo / np.maximum(f, 1e-3)) ** 4)
    if hi:
        g *= 1.0 / (1.0 + (f / hi) ** 4)
    return np.fft.irfft(np.fft.rfft(x) * g, n)


# ---------------------------------------------------------------------------
# Sound effects
# ---------------------------------------------------------------------------
def sfx_flap():
    """A light, airy 'fwip': band-passed noise whose centre sweeps upward,
    under a faint rising tone.  Short and soft, since it plays on every press."""
    dur = 0.16
    n = int(dur * SR)
    t = np.arange(n) / SR
    rng = np.random.RandomState(11)
    noise = rng.uniform(-1, 1, n)
    # Chamberlin state-variable band-pass with a swept centre frequency.
    fc = 600.0 * (3.0 ** (t / dur))
    q = 1.6
    low = band = 0.0
    out = np.zeros(n)
    f_coef = 2.0 * np.sin(np.pi * fc / SR)
    for i in range(n):
        high = noise[i] - low - band / q
        band += f_coef[i] * high
        low += f_coef[i] * band
        out[i] = band
    env = np.minimum(t / 0.025, 1.0) ** 1.5 * np.exp(-np.maximum(t - 0.025, 0) / 0.05)
    whoosh = out * env
    tone_f = 380.0 + 420.0 * (t / dur)
    tone = np.sin(2 * np.pi * np.cumsum(tone_f) / SR) * np.exp(-t / 0.05) * np.minimum(t / 0.006, 1)
    x = whoosh / np.max(np.abs(whoosh)) + 0.3 * tone
    # Round off the noise spikes so the whoosh has body at a modest peak.
    x = np.tanh(1.6 * x) / np.tanh(1.6)
    # ...and take the hiss off the top, which the rounding brings back.
    x = fft_filter(x, lo=200, hi=4000)
    return normalize(fade_edges(x, 0.002, 0.02))


def bell(f, t, decay):
    """Bright bell: a sine with a few inharmonic partials that die faster."""
    return (np.sin(2 * np.pi * f * t) * np.exp(-t / decay)
            + 0.35 * np.sin(2 * np.pi * 2.0 * f * t) * np.exp(-t / (decay * 0.5))
            + 0.12 * np.sin(2 * np.pi * 3.01 * f * t) * np.exp(-t / (decay * 0.3))
            + 0.05 * np.sin(2 * np.pi * 4.2 * f * t) * np.exp(-t / (decay * 0.2)))


def sfx_score():
    """Two-note rising chime, B5 then E6."""
    dur = 0.42
    n = int(dur * SR)
    x = np.zeros(n)
    for start, name, amp in ((0.0, "B5", 0.8), (0.075, "E6", 1.0)):
        s = int(start * SR)
        t = np.arange(n - s) / SR
        att = np.minimum(t / 0.003, 1.0)
        x[s:] += amp * att * bell(midi_hz(note_midi(name)), t, 0.11)
    return normalize(fade_edges(x, 0.002, 0.04))


def sfx_punch():
    """A cartoon bonk: a deep thump with a falling pitch, a short crack of
    noise on the hit and a wobbly 'boing' ringing out."""
    dur = 0.40
    n = int(dur * SR)
    t = np.arange(n) / SR
    f = 55.0 + 180.0 * np.exp(-t / 0.035)
    thump = np.sin(2 * np.pi * np.cumsum(f) / SR) * np.exp(-t / 0.09)
    rng = np.random.RandomState(23)
    crack = fft_filter(rng.uniform(-1, 1, n), lo=400, hi=3500) * np.exp(-t / 0.012)
    crack /= np.max(np.abs(crack))
    wob_f = 330.0 * (1 + 0.09 * np.sin(2 * np.pi * 18.0 * t) * np.exp(-t / 0.25)) * (1 - 0.25 * t / dur)
    boing = np.sin(2 * np.pi * np.cumsum(wob_f) / SR) * np.exp(-t / 0.11) * np.minimum(t / 0.01, 1)
    x = 1.0 * thump + 0.45 * crack + 0.35 * boing
    x = np.tanh(1.8 * x) / np.tanh(1.8)   # a touch of squash for punch
    return normalize(fade_edges(x, 0.003, 0.05))


def make_sfx(root):
    d = os.path.join(root, "data", "sfx")
    write_ogg(sfx_flap(), os.path.join(d, "sound_flap.ogg"), 6, SFX_PEAK_DBFS)
    write_ogg(sfx_score(), os.path.join(d, "sound_score.ogg"), 6, SFX_PEAK_DBFS)
    write_ogg(sfx_punch(), os.path.join(d, "sound_punch.ogg"), 6, SFX_PEAK_DBFS)


# ---------------------------------------------------------------------------
# Music: "Silly Fun", 126 beats per minute in C major, 32 bars.
# At 126 BPM a sixteenth note is exactly 5250 samples, so every note starts on
# a whole sample and the loop is exactly 32 bars long.
# ---------------------------------------------------------------------------
BPM = 126
STEP = SR * 60 // BPM // 4          # samples per sixteenth note
assert STEP * BPM * 4 == SR * 60
BAR = 16 * STEP
BARS = 32
LOOP = BARS * BAR

# One chord per bar (two where a bar lists two): name -> (root MIDI, tones).
CHORDS = {
    "C": (48, [0, 4, 7]), "Am": (45, [0, 3, 7]), "F": (41, [0, 4, 7]), "G": (43, [0, 4, 7]),
    "Em": (40, [0, 3, 7]), "Dm": (38, [0, 3, 7]), "G7": (43, [0, 4, 7, 10]),
}
PROGRESSION = (
    # A
    ["C", "Am", "F", "G", "C", "Am", "F G", "C"]
    # B
    + ["F", "G", "Em", "Am", "F", "G", "C", "G"]
    # A again
    + ["C", "Am", "F", "G", "C", "Am", "F G", "C"]
    # bridge, ending on G so the loop falls back home to C
    + ["Am", "F", "C", "G", "Am", "F", "Dm G", "G7"]
)

# Melody, one string per bar: NOTE:sixteenths, 'r' for a rest.
MELODY_A = [
    "E5:2 G5:2 C6:2 G5:2 E5:2 G5:2 C6:4",
    "A5:2 G5:2 E5:2 C5:2 E5:4 r:4",
    "F5:2 A5:2 C6:2 A5:2 G5:2 F5:2 A5:4",
    "G5:6 D5:2 G5:2 A5:2 B5:4",
    "C6:2 B5:2 C6:2 G5:2 E5:2 G5:2 C6:4",
    "A5:2 B5:2 C6:2 A5:2 E5:4 r:2 E5:2",
    "F5:2 E5:2 F5:2 A5:2 G5:2 F5:2 D5:4",
    "C5:4 E5:2 G5:2 C6:4 r:4",
]
MELODY_B = [
    "A5:3 A5:1 A5:2 C6:2 A5:2 F5:2 r:4",
    "B5:3 B5:1 B5:2 D6:2 B5:2 G5:2 r:4",
    "G5:2 B5:2 E6:4 D6:2 B5:2 G5:4",
    "A5:2 C6:2 E6:4 C6:4 r:4",
    "F5:2 A5:2 C6:2 F6:2 E6:2 C6:2 A5:4",
    "G5:2 B5:2 D6:2 G6:2 F6:2 D6:2 B5:4",
    "E6:4 C6:2 G5:2 E6:2 D6:2 C6:4",
    "D6:2 r:2 B5:2 r:2 G5:2 A5:2 B5:2 D6:2",
]
MELODY_A2 = MELODY_A[:7] + ["C6:4 G5:2 E5:2 C5:4 r:4"]
MELODY_BRIDGE = [
    "E5:6 A5:2 C6:4 B5:4",
    "A5:6 F5:2 A5:4 C6:4",
    "G5:6 E5:2 G5:4 C6:4",
    "B5:8 D6:4 B5:4",
    "C6:6 B5:2 A5:4 E5:4",
    "F5:6 G5:2 A5:4 C6:4",
    "F5:4 A5:2 B5:2 D6:4 B5:4",
    "G5:2 r:2 G5:1 A5:1 B5:2 D6:2 r:6",
]
MELODY = MELODY_A + MELODY_B + MELODY_A2 + MELODY_BRIDGE


def parse_bar(s):
    notes, pos = [], 0
    for tok in s.split():
        name, dur = tok.split(":")
        dur = int(dur)
        if name != "r":
            notes.append((pos, dur, note_midi(name)))
        pos += dur
    assert pos == 16, (s, pos)
    return notes


def bar_chords(bar):
    """[(start step, end step, chord name)] for one bar."""
    names = PROGRESSION[bar].split()
    span = 16 // len(names)
    return [(i * span, (i + 1) * span, nm) for i, nm in enumerate(names)]


class Mix:
    """A stereo loop buffer with wrap-around note placement and reverb sends."""

    def __init__(self, n):
        self.n = n
        self.dry = np.zeros((n, 2))
        self.send = np.zeros((n, 2))

    def add(self, start, sound, pan=0.0, gain=1.0, reverb=0.0):
        # Equal-power pan, pan in [-1, 1].
        a = (pan + 1) * np.pi / 4
        lr = np.array([np.cos(a), np.sin(a)]) * math.sqrt(2) * gain
        idx = (start + np.arange(len(sound))) % self.n
        s = sound[:, None] * lr[None, :]
        self._add(idx, s, self.dry)
        if reverb:
            self._add(idx, s * reverb, self.send)

    @staticmethod
    def _add(idx, s, buf):
        # idx is a run of consecutive indices that may wrap once.
        first = idx[0]
        k = min(len(idx), len(buf) - first)
        buf[first:first + k] += s[:k]
        if k < len(idx):
            buf[:len(idx) - k] += s[k:]

    def render(self):
        # Circular convolution with a decaying-noise room, a different one for
        # each ear, so the reverb tail of the last bar lands on the first.
        rng = np.random.RandomState(77)
        ir_len = int(1.4 * SR)
        t = np.arange(ir_len) / SR
        out = self.dry.copy()
        for ch in range(2):
            ir = rng.normal(0, 1, ir_len) * np.exp(-t / 0.2)
            ir = fft_filter(ir, lo=200, hi=5000)
            ir[: int(0.012 * SR)] = 0.0          # a little pre-delay
            ir /= np.sqrt(np.sum(ir ** 2))
            irp = np.zeros(self.n)
            irp[:ir_len] = ir
            wet = np.fft.irfft(np.fft.rfft(self.send[:, ch]) * np.fft.rfft(irp), self.n)
            out[:, ch] += wet
        return out


def adsr(n_on, n_total, a=0.008, d=0.08, s=0.75, r=0.05):
    t = np.arange(n_total) / SR
    env = np.where(t < a, t / a, s + (1 - s) * np.exp(-(t - a) / d))
    t_off = n_on / SR
    level_off = env[min(n_on, n_total - 1)]
    rel = level_off * np.exp(-(t - t_off) / (r / 4.0))
    env = np.where(t < t_off, env, rel)
    # Land on zero at the very end of the buffer.
    tail = min(int(0.004 * SR), n_total)
    env[-tail:] *= np.linspace(1, 0, tail)
    return env


def inst_lead(m, steps):
    """Soft 'toy organ' lead: odd harmonics strong, even ones weak, all gone
    by 6 kHz so it stays mellow, with a delayed vibrato."""
    f0 = midi_hz(m)
    n_on = int(steps * STEP * 0.88)
    n = n_on + int(0.09 * SR)
    t = np.arange(n) / SR
    vib = 1 + 0.005 * np.sin(2 * np.pi * 5.5 * t) * np.clip((t - 0.12) / 0.15, 0, 1)
    ph = 2 * np.pi * np.cumsum(f0 * vib) / SR
    x = np.zeros(n)
    k = 1
    while k * f0 < 6000 and k <= 10:
        amp = (1.0 if k % 2 else 0.3) / k ** 1.35
        x += amp * np.sin(k * ph)
        k += 1
    return 0.5 * x * adsr(n_on, n)


def inst_bell(m):
    f = midi_hz(m)
    n = int(0.6 * SR)
    t = np.arange(n) / SR
    x = bell(f, t, 0.22) * np.minimum(t / 0.002, 1)
    return fade_edges(x, 0, 0.05)


def inst_marimba(m):
    f = midi_hz(m)
    n = int(0.45 * SR)
    t = np.arange(n) / SR
    x = (np.sin(2 * np.pi * f * t) * np.exp(-t / 0.16)
         + 0.25 * np.sin(2 * np.pi * 3.93 * f * t) * np.exp(-t / 0.03)
         + 0.08 * np.sin(2 * np.pi * 9.2 * f * t) * np.exp(-t / 0.01))
    return fade_edges(x * np.minimum(t / 0.002, 1), 0, 0.03)


def inst_pluck(m, length=0.5):
    """Ukulele-ish pluck: harmonics that die faster the higher they are."""
    f = midi_hz(m)
    n = int(length * SR)
    t = np.arange(n) / SR
    x = np.zeros(n)
    k = 1
    while k * f < 8000 and k <= 14:
        x += (1.0 / k) * np.sin(2 * np.pi * k * f * t + 0.3 * k) * np.exp(-t * (4.0 + 3.0 * k))
        k += 1
    # The partials start at odd phases, so the sum starts well off zero; the
    # 3 ms attack ramp takes it there without a jump (shifting the whole note
    # down by its first sample instead would leave a step under every strum).
    x *= np.minimum(t / 0.003, 1)
    return fade_edges(x, 0, 0.04)


def inst_bass(m, steps):
    f = midi_hz(m)
    n_on = int(steps * STEP * 0.85)
    n = n_on + int(0.05 * SR)
    t = np.arange(n) / SR
    x = (np.sin(2 * np.pi * f * t) + 0.45 * np.sin(4 * np.pi * f * t) * np.exp(-t / 0.2)
         + 0.2 * np.sin(6 * np.pi * f * t) * np.exp(-t / 0.08))
    return 0.9 * x * adsr(n_on, n, a=0.004, d=0.12, s=0.65, r=0.03)


def drum_kick():
    n = int(0.32 * SR)
    t = np.arange(n) / SR
    f = 48.0 + 120.0 * np.exp(-t / 0.028)
    x = np.sin(2 * np.pi * np.cumsum(f) / SR) * np.exp(-t / 0.11)
    return fade_edges(x, 0.0005, 0.03)


def drum_clap(rng):
    n = int(0.25 * SR)
    t = np.arange(n) / SR
    noise = fft_filter(rng.uniform(-1, 1, n), lo=900, hi=5000)
    noise /= np.max(np.abs(noise))
    env = np.exp(-t / 0.055)
    for d in (0.0, 0.009, 0.018):               # three quick claps in one
        env = env + 0.6 * np.exp(-np.maximum(t - d, 0) / 0.004) * (t >= d)
    tone = 0.35 * np.sin(2 * np.pi * 200 * t) * np.exp(-t / 0.03)
    return fade_edges(noise * env * 0.6 + tone, 0.0005, 0.03)


def drum_hat(rng, decay):
    n = int((decay * 6 + 0.01) * SR)
    t = np.arange(n) / SR
    noise = fft_filter(rng.uniform(-1, 1, n), lo=7000)
    noise /= np.max(np.abs(noise))
    return fade_edges(noise * np.exp(-t / decay), 0.0005, 0.005)


def drum_shaker(rng):
    n = int(0.08 * SR)
    t = np.arange(n) / SR
    noise = fft_filter(rng.uniform(-1, 1, n), lo=4000, hi=11000)
    noise /= np.max(np.abs(noise))
    env = np.minimum(t / 0.012, 1) * np.exp(-t / 0.02)
    return fade_edges(noise * env, 0.0005, 0.01)


def render_music():
    mix = Mix(LOOP)
    rng = np.random.RandomState(2024)
    kick, clap = drum_kick(), drum_clap(rng)
    hat, open_hat, shaker = drum_hat(rng, 0.018), drum_hat(rng, 0.07), drum_shaker(rng)

    for bar in range(BARS):
        b0 = bar * BAR
        section = bar // 8            # 0 A, 1 B, 2 A again, 3 bridge
        last_bar = bar == BARS - 1

        # Melody, with a bell an octave up on the repeat of A and in B.
        for pos, dur, m in parse_bar(MELODY[bar]):
            mix.add(b0 + pos * STEP, inst_lead(m, dur), pan=0.08, gain=0.42, reverb=0.22)
            if section in (1, 2):
                mix.add(b0 + pos * STEP, inst_bell(m + 12), pan=-0.25, gain=0.10, reverb=0.35)

        for s0, s1, name in bar_chords(bar):
            root, tones = CHORDS[name]
            # Bouncy bass: root, octave and fifth on an eighth-note swing.
            pattern = [(0, 3, 0), (4, 2, 12), (6, 2, 0), (8, 3, 7), (12, 2, 12), (14, 2, 7)]
            if section == 3:
                pattern = [(0, 6, 0), (8, 4, 7), (12, 4, 12)]
            for rel, dur, iv in pattern:
                pos = s0 + rel     # each chord starts its own pattern on its root
                if pos < s1:
                    if last_bar and pos >= 12:
                        continue      # leave room for the pickup into bar one
                    mix.add(b0 + pos * STEP, inst_bass(root - 12 + iv, min(dur, s1 - pos)), gain=0.55)
            # Marimba arpeggio on eighths, chord tones climbing and falling.
            arp = [0, 1, 2, 1, 3, 2, 1, 2]
            chord = [root + 12 + iv for iv in tones[:3]] + [root + 24]
            if section != 3 or bar % 2 == 0:
                for i, a in enumerate(arp):
                    pos = 2 * i
                    if s0 <= pos < s1 and not (last_bar and pos >= 12):
                        mix.add(b0 + pos * STEP, inst_marimba(chord[a]), pan=-0.45,
                                gain=0.20 if i % 2 == 0 else 0.14, reverb=0.25)
            # Ukulele chords on beats two and four (every beat in the bridge).
            beats = (4, 12) if section != 3 else (0, 4, 8, 12)
            for pos in beats:
                if s0 <= pos < s1 and not (last_bar and pos >= 12):
                    for j, iv in enumerate(tones):
                        mix.add(b0 + pos * STEP + j * 220, inst_pluck(root + 12 + iv, 0.35),
                                pan=0.45, gain=0.09, reverb=0.15)

        # Drums.
        for pos in range(16):
            at = b0 + pos * STEP
            if last_bar and pos >= 12:
                break                  # the loop point itself breathes
            if pos in (0, 8) and (section != 3 or pos == 0):
                mix.add(at, kick, gain=1.0)
            if section == 3 and pos == 10:
                mix.add(at, kick, gain=0.55)
            if pos in (4, 12) and section != 3:
                mix.add(at, clap, pan=-0.1, gain=0.32, reverb=0.18)
            if section == 3 and pos == 12:
                mix.add(at, clap, pan=-0.1, gain=0.22, reverb=0.25)
            if pos % 2 == 0:
                h = open_hat if (pos % 4 == 2 and section == 1) else hat
                mix.add(at, h, pan=0.22, gain=0.10 if pos % 4 == 2 else 0.06)
            else:
                mix.add(at, shaker, pan=-0.3, gain=0.05 if section != 3 else 0.035)
        # A little snare-roll fill into each new section.
        if bar % 8 == 7 and not last_bar:
            for pos in (12, 13, 14, 15):
                mix.add(b0 + pos * STEP, clap, pan=0.0, gain=0.12 + 0.05 * (pos - 12), reverb=0.2)

    out = mix.render()
    # Both steps work round the loop, so the end still runs into the start.
    out = limit_loop(out, 3.0)
    out = highpass_loop(out)
    return normalize(out, MUSIC_PEAK_DBFS)


# ---------------------------------------------------------------------------
# Mastering the loop.  Every step treats the buffer as a circle, the way the
# game plays it, so nothing happens at the loop point that does not happen
# everywhere else.
# ---------------------------------------------------------------------------
def highpass_loop(x, lo=20.0, order=8):
    """Remove the DC and what lies below lo Hz: a steep zero-phase gain curve
    applied to the spectrum of the whole loop (a circular filter).  The music
    lives above 36 Hz (its lowest bass note), where the curve passes over
    99 %; below, the slow drift of overlapping decays only thumps on
    headphones and clicks when the music is muted."""
    f = np.fft.rfftfreq(len(x), 1.0 / SR)
    g = 1.0 / (1.0 + (lo / np.maximum(f, 1e-9)) ** order)
    g[0] = 0.0
    return np.fft.irfft(np.fft.rfft(x, axis=0) * g[:, None], len(x), axis=0)


def running_min_loop(x, w):
    """Minimum of x[i .. i + w - 1] for every i, wrapping round the end
    (van Herk / Gil-Werman: prefix and suffix minima of blocks of w)."""
    n = len(x)
    pad = np.concatenate([x, x[:w - 1]])
    blocks = -(-len(pad) // w)
    p = np.concatenate([pad, np.full(blocks * w - len(pad), np.inf)]).reshape(blocks, w)
    pre = np.minimum.accumulate(p, axis=1).ravel()
    suf = np.minimum.accumulate(p[:, ::-1], axis=1)[:, ::-1].ravel()
    return np.minimum(suf[:n], pre[w - 1:w - 1 + n])


def running_mean_loop(x, w):
    """Mean of x[i .. i + w - 1] for every i, wrapping round the end."""
    n = len(x)
    c = np.concatenate([[0.0], np.cumsum(np.concatenate([x, x[:w - 1]]))])
    return (c[w:w + n] - c[:n]) / w


def limit_loop(x, depth_db, ms=10.0):
    """Look-ahead peak limiter: the loudest peaks come down by up to depth_db
    while everything quieter than that passes untouched.  The gain needed
    at each frame (both channels alike, so the stereo image stays put) is
    spread to ms either side by a running minimum and then smoothed by a
    running mean ms wide.  Every frame that the mean takes in lies within ms
    of the peak, so the gain is low enough on the peak itself, and it glides
    down and back up over ms each way: no faster change than that, which
    keeps the kick and bass free of distortion."""
    level = np.max(np.abs(x), axis=1)
    ceiling = level.max() * 10 ** (-depth_db / 20.0)
    need = np.minimum(1.0, ceiling / np.maximum(level, 1e-12))
    r = int(ms * SR / 1000)
    g = np.roll(running_min_loop(need, 2 * r + 1), r)       # min over [i - r, i + r]
    g = np.roll(running_mean_loop(g, r + 1), r // 2)        # mean over [i - r/2, i + r/2]
    return x * g[:, None]


def make_music(root):
    x = render_music()
    write_ogg(x, os.path.join(root, "data", "music", "silly-fun.ogg"), 4, MUSIC_PEAK_DBFS)
