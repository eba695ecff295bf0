"""Tiny additive synthesiser behind Pedimora's sounds.

Purpose: turn the short recipes in tools/build_sounds.py into sample
buffers. A note is a wavetable of a few harmonics shaped by an attack /
decay / sustain / release envelope; noise is white noise through one or
more one-pole low-passes, and optionally a one-pole high-pass. Tracks that
loop wrap every tail past their end back to their start, so the last sample
flows into the first and the loop is seamless; a noise bed fills a looping
track with noise that is itself periodic.

Dependencies: Python 3 and numpy (Debian's python3-numpy, hence
/usr/bin/python3). Every buffer is a numpy array and every step works on
whole arrays; the noise stays that of Python's seeded random.Random, so a
recipe's seeds mean what they always meant.
Limits: integer harmonics only (no inharmonic bells); one fixed sample rate.
"""

import math
from dataclasses import dataclass

import numpy as np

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
        angle = 2 * np.pi * np.arange(_TABLE_SIZE) / _TABLE_SIZE
        table = sum(amp * np.sin(number * angle) for number, amp in harmonics)
        self.table = table / np.abs(table).max()


SINE = Timbre([(1, 1.0)])


class Track:
    """A mono buffer of float samples, nominally within -1..1.

    A looping track wraps what is written past its end to its start; a
    one-shot track drops it.
    """

    def __init__(self, seconds, loops=False):
        self.samples = np.zeros(round(seconds * SAMPLE_RATE))
        self.loops = loops

    def repeated(self, times):
        """A track that plays this one `times` over; it loops if this one does."""
        longer = Track(0, loops=self.loops)
        longer.samples = np.tile(self.samples, times)
        return longer

    def add(self, start_seconds, sound):
        """Adds the samples of `sound` (an array) from start_seconds on."""
        start, length = round(start_seconds * SAMPLE_RATE), len(self.samples)
        if self.loops:
            start %= length
        while len(sound) and start < length:
            part = sound[:length - start]
            self.samples[start:start + len(part)] += part
            if not self.loops:
                break
            sound, start = sound[len(part):], 0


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
    """The envelope sample by sample over hold + release."""
    attack = max(1, round(envelope.attack * SAMPLE_RATE))
    hold = max(attack, round(hold_seconds * SAMPLE_RATE))
    release = max(1, round(envelope.release * SAMPLE_RATE))
    fall = math.exp(-1.0 / (envelope.decay * SAMPLE_RATE)) if envelope.decay > 0 else 0.0
    sustain, above = envelope.sustain, 1.0 - envelope.sustain
    rise = np.arange(1, attack + 1) / attack
    settle = sustain + above * fall ** np.arange(1, hold - attack + 1)
    release_from = settle[-1] if len(settle) else rise[-1]
    ramp = release_from * (1.0 - np.arange(1, release + 1) / release)
    return np.concatenate([rise, settle, ramp])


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
    index = np.arange(len(levels))
    if glide_to and glide_to != frequency:
        # Each sample's step is the last one times `ratio`, so the phase is
        # a geometric sum.
        ratio = (glide_to / frequency) ** (1.0 / len(levels))
        phases = step * (ratio ** index - 1.0) / (ratio - 1.0)
    else:
        phases = step * index
    track.add(start_seconds, gain * levels * timbre.table[phases.astype(np.int64) & (_TABLE_SIZE - 1)])


class _NoiseFilter:
    """`poles` one-pole low-passes in a row at cutoff_hz (each one takes
    another 6 dB per octave off above it), then, with highpass_hz, a
    one-pole high-pass (the signal less its own low-pass there).

    The filters are linear and time-invariant, so they are applied as their
    frequency response to the noise's spectrum: over a period of N samples
    that is exactly the filters running round and round a loop of N; on a
    buffer padded with silence to twice its length it is the filters
    starting at rest (what is left to wrap round is far under one part in
    a million).
    """

    def __init__(self, cutoff_hz, highpass_hz=None, poles=1):
        self.cutoff_hz, self.highpass_hz, self.poles = cutoff_hz, highpass_hz, poles

    @staticmethod
    def _one_pole_low(hz, delay):
        """y[n] = y[n-1] + a (x[n] - y[n-1]) at every frequency, given its
        one-sample delay e^(-i w)."""
        smoothing = 1.0 - math.exp(-2.0 * math.pi * hz / SAMPLE_RATE)
        return smoothing / (1.0 - (1.0 - smoothing) * delay)

    def periodic(self, samples):
        """`samples` filtered as one period of an endless loop."""
        delay = np.exp(-2j * np.pi * np.fft.rfftfreq(len(samples)))
        response = self._one_pole_low(self.cutoff_hz, delay) ** self.poles
        if self.highpass_hz:
            response *= 1.0 - self._one_pole_low(self.highpass_hz, delay)
        return np.fft.irfft(np.fft.rfft(samples) * response, len(samples))

    def from_rest(self, samples):
        """`samples` filtered from silence, as a one-off sound."""
        padded = np.concatenate([samples, np.zeros(len(samples))])
        return self.periodic(padded)[:len(samples)]


def _white_noise(rng, count):
    return np.array([rng.uniform(-1.0, 1.0) for _ in range(count)])


def add_noise(track, start_seconds, hold_seconds, envelope, gain, cutoff_hz, rng, highpass_hz=None,
              poles=1):
    """Mixes filtered white noise into `track`; `rng` is a seeded random.Random.

    Low-passed at cutoff_hz by `poles` one-pole stages; with highpass_hz
    also high-passed there, which leaves a band: a rub or a hiss rather
    than a rumble. Two poles keep a long hiss soft at the top.
    """
    levels = _envelope_levels(envelope, hold_seconds)
    filtered = _NoiseFilter(cutoff_hz, highpass_hz, poles).from_rest(_white_noise(rng, len(levels)))
    track.add(start_seconds, gain * levels * filtered)


def add_noise_bed(track, gain, cutoff_hz, rng, highpass_hz=None, poles=1):
    """Mixes steady filtered noise (filtered as by add_noise) through the
    whole of a looping `track`.

    The white noise is one loop long and filtered as a period of itself,
    so the bed has no seam and no fade at the loop point.
    """
    if not track.loops:
        raise ValueError("a noise bed needs a looping track")
    white = _white_noise(rng, len(track.samples))
    track.add(0.0, gain * _NoiseFilter(cutoff_hz, highpass_hz, poles).periodic(white))


def mix(voices, channels):
    """Sums (track, pan) pairs into `channels` (1 or 2) buffers.

    Pan runs from -1 (left) to 1 (right) with constant power, so a voice
    keeps its loudness wherever it sits. Mono ignores pan.
    """
    out = np.zeros((channels, len(voices[0][0].samples)))
    for track, pan in voices:
        if channels == 1:
            weights = (1.0,)
        else:
            angle = (pan + 1.0) * math.pi / 4.0
            weights = (math.cos(angle) * math.sqrt(2.0), math.sin(angle) * math.sqrt(2.0))
        for c, weight in enumerate(weights):
            out[c] += weight * track.samples
    return list(out)
