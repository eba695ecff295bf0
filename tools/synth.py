"""Tiny additive synthesiser behind Pedimora's sounds.

Purpose: turn the short recipes in tools/build_sounds.py into sample buffers
and 16-bit WAV files. A note is a wavetable of a few harmonics shaped by an
attack / decay / sustain / release envelope; noise is white noise through
one or more one-pole low-passes, and optionally a one-pole high-pass. Tracks
that loop wrap every tail past their end back to their start, so the last
sample flows into the first and the loop is seamless; a noise bed fills a
looping track with noise that is itself periodic.

Dependencies: Python 3 standard library only.
Limits: plain Python speed (a 30 s stereo piece takes a few seconds); integer
harmonics only (no inharmonic bells); one fixed sample rate.
"""

import array
import itertools
import math
import operator
import sys
import wave
from dataclasses import dataclass

SAMPLE_RATE = 44100

# 2^13 entries: table lookup without interpolation stays ~70 dB below the
# tone, far under what an encoded game sound can show.
_TABLE_SIZE = 8192


@dataclass(frozen=True)
class Envelope:
    """Loudness over a note's life, all times in seconds.

    Rises linearly to 1 over `attack`, then falls exponentially towards
    `sustain` (0..1) with time constant `decay`; when the note's hold time is
    over it ramps linearly from wherever it is to 0 over `release`.
    """

    attack: float
    decay: float
    sustain: float
    release: float


class Timbre:
    """One period of a sum of harmonics, e.g. [(1, 1.0), (2, 0.3)].

    Harmonic numbers must be whole so that the period repeats exactly.
    The table is scaled to a peak of 1 so that gains mean the same for
    every timbre.
    """

    def __init__(self, harmonics):
        for number, _ in harmonics:
            if number != int(number) or number < 1:
                raise ValueError(f"harmonic {number} is not a whole number >= 1")
        table = [
            sum(amp * math.sin(2 * math.pi * number * i / _TABLE_SIZE) for number, amp in harmonics)
            for i in range(_TABLE_SIZE)
        ]
        peak = max(abs(v) for v in table)
        self.table = array.array("d", (v / peak for v in table))


SINE = Timbre([(1, 1.0)])


class Track:
    """A mono buffer of float samples, nominally within -1..1.

    A looping track wraps what is written past its end to its start; a
    one-shot track drops it.
    """

    def __init__(self, seconds, loops=False):
        self.samples = array.array("d", bytes(8 * round(seconds * SAMPLE_RATE)))
        self.loops = loops

    def repeated(self, times):
        """A track that plays this one `times` over; it loops if this one does."""
        longer = Track(0, loops=self.loops)
        longer.samples = self.samples * times
        return longer

    def add(self, start_seconds, sound):
        """Adds the samples of `sound` (a list) from start_seconds on."""
        start, length, written = round(start_seconds * SAMPLE_RATE), len(self.samples), 0
        while written < len(sound) and (self.loops or start < length):
            start %= length
            end = min(start + len(sound) - written, length)
            self.samples[start:end] = array.array(
                "d", map(operator.add, self.samples[start:end], sound[written:written + end - start]))
            written += end - start
            start = end


def midi_to_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


_NOTE_OFFSETS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_to_midi(name):
    """'C4' -> 60, 'F#3' -> 54, 'Bb2' -> 46."""
    letter, rest = name[0], name[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + _NOTE_OFFSETS[letter] + shift


def _envelope_levels(envelope, hold_seconds):
    """The envelope sample by sample over hold + release, as a list."""
    attack = max(1, round(envelope.attack * SAMPLE_RATE))
    hold = max(attack, round(hold_seconds * SAMPLE_RATE))
    release = max(1, round(envelope.release * SAMPLE_RATE))
    fall = math.exp(-1.0 / (envelope.decay * SAMPLE_RATE)) if envelope.decay > 0 else 0.0
    sustain, above = envelope.sustain, 1.0 - envelope.sustain
    levels = [(i + 1) / attack for i in range(attack)]
    levels += [sustain + above * fall ** i for i in range(1, hold - attack + 1)]
    release_from = levels[-1]
    levels += [release_from * (1.0 - (i + 1) / release) for i in range(release)]
    return levels


def add_note(track, start_seconds, frequency, hold_seconds, timbre, envelope, gain,
             glide_to=None, detune_cents=0.0):
    """Mixes one note into `track`.

    The note sounds for hold_seconds + envelope.release. With `glide_to`
    (Hz) the pitch moves exponentially from `frequency` to it over the
    whole note, as a pop or a bubble does.
    """
    frequency *= 2.0 ** (detune_cents / 1200.0)
    levels = _envelope_levels(envelope, hold_seconds)
    step = frequency * _TABLE_SIZE / SAMPLE_RATE
    if glide_to and glide_to != frequency:
        # Each sample's step is the last one times `ratio`, so the phase is
        # a geometric sum.
        ratio = (glide_to / frequency) ** (1.0 / len(levels))
        phases = (step * (ratio ** i - 1.0) / (ratio - 1.0) for i in range(len(levels)))
    else:
        phases = (step * i for i in range(len(levels)))
    table, mask = timbre.table, _TABLE_SIZE - 1
    track.add(start_seconds,
              [gain * level * table[int(phase) & mask] for level, phase in zip(levels, phases)])


class _NoiseFilter:
    """`poles` one-pole low-passes in a row at cutoff_hz (each one takes
    another 6 dB per octave off above it), then, with highpass_hz, a
    one-pole high-pass (the signal less its own low-pass there)."""

    def __init__(self, cutoff_hz, highpass_hz=None, poles=1):
        self.low = self._smoothing(cutoff_hz)
        self.high = self._smoothing(highpass_hz) if highpass_hz else 0.0
        self.low_states = [0.0] * poles
        self.high_state = 0.0

    @staticmethod
    def _smoothing(hz):
        return 1.0 - math.exp(-2.0 * math.pi * hz / SAMPLE_RATE)

    def __call__(self, sample):
        for pole in range(len(self.low_states)):
            self.low_states[pole] += self.low * (sample - self.low_states[pole])
            sample = self.low_states[pole]
        self.high_state += self.high * (sample - self.high_state)
        return sample - self.high_state


def add_noise(track, start_seconds, hold_seconds, envelope, gain, cutoff_hz, rng, highpass_hz=None,
              poles=1):
    """Mixes filtered white noise into `track`; `rng` is a seeded random.Random.

    Low-passed at cutoff_hz by `poles` one-pole stages; with highpass_hz
    also high-passed there, which leaves a band: a rub or a hiss rather
    than a rumble. Two poles keep a long hiss soft at the top.
    """
    filtered = _NoiseFilter(cutoff_hz, highpass_hz, poles)
    track.add(start_seconds, [gain * level * filtered(rng.uniform(-1.0, 1.0))
                              for level in _envelope_levels(envelope, hold_seconds)])


def add_noise_bed(track, gain, cutoff_hz, rng, highpass_hz=None, poles=1):
    """Mixes steady filtered noise (filtered as by add_noise) through the
    whole of a looping `track`.

    The white noise is one loop long and the filters run round it twice,
    keeping only the second round: by then each filter's state where the
    loop ends is the one it starts from, so the bed has no seam and no
    fade at the loop point.
    """
    if not track.loops:
        raise ValueError("a noise bed needs a looping track")
    white = [rng.uniform(-1.0, 1.0) for _ in range(len(track.samples))]
    filtered = _NoiseFilter(cutoff_hz, highpass_hz, poles)
    for sample in white:
        filtered(sample)
    track.add(0.0, [gain * filtered(sample) for sample in white])


def mix(voices, channels):
    """Sums (track, pan) pairs into `channels` (1 or 2) buffers.

    Pan runs from -1 (left) to 1 (right) with constant power, so a voice
    keeps its loudness wherever it sits. Mono ignores pan.
    """
    length = len(voices[0][0].samples)
    out = [array.array("d", bytes(8 * length)) for _ in range(channels)]
    for track, pan in voices:
        if channels == 1:
            weights = (1.0,)
        else:
            angle = (pan + 1.0) * math.pi / 4.0
            weights = (math.cos(angle) * math.sqrt(2.0), math.sin(angle) * math.sqrt(2.0))
        for c, weight in enumerate(weights):
            weighted = map(operator.mul, itertools.repeat(weight), track.samples)
            out[c] = array.array("d", map(operator.add, out[c], weighted))
    return out


def normalise(channels, peak_dbfs):
    """Scales all channels together so that the loudest sample sits at peak_dbfs."""
    peak = max(max(abs(v) for v in buffer) for buffer in channels)
    if peak == 0:
        raise ValueError("the sound is silent")
    scale = 10.0 ** (peak_dbfs / 20.0) / peak
    for buffer in channels:
        for i in range(len(buffer)):
            buffer[i] *= scale


def write_wav(path, channels):
    """Writes float channels (-1..1) as interleaved 16-bit PCM."""
    frames = array.array("h", bytes(2 * len(channels) * len(channels[0])))
    for c, buffer in enumerate(channels):
        for i, value in enumerate(buffer):
            frames[i * len(channels) + c] = max(-32767, min(32767, round(value * 32767)))
    if sys.byteorder == "big":
        frames.byteswap()  # WAV samples are little-endian
    with wave.open(str(path), "wb") as out:
        out.setnchannels(len(channels))
        out.setsampwidth(2)
        out.setframerate(SAMPLE_RATE)
        out.writeframes(frames.tobytes())
