"""Stage 3's sound recipes: the x-ray scan and the shower's loop.

Each recipe returns the sound's channels, as the recipes in build_sounds.py
do, which lists them in its SOUNDS table and masters, encodes and checks
them.

Dependencies: Python 3 standard library, numpy, tools/synth.py.
"""

import random

import numpy as np

from synth import SINE, Envelope, Timbre, Track, add_noise_bed, add_note, midi_to_hz, mix, note_to_midi


def xray_scan():
    """The x-ray tool's "bzz-bzz... ping", 1.3 s: a soft hum that glides up
    an octave and a half while a gentle buzz pulses eight times over it, like
    a scanner passing over the leg, then a clear bell ping when the picture
    is ready."""
    track = Track(1.3)
    hum = Timbre([(1, 1.0), (2, 0.3), (3, 0.1)])
    add_note(track, 0.0, 330.0, 0.62, hum, Envelope(attack=0.06, decay=1.0, sustain=0.8, release=0.12),
             gain=0.3, glide_to=990.0)
    # Odd harmonics make it buzz; only a few, kept low, so it stays soft.
    buzz = Timbre([(1, 1.0), (3, 0.35), (5, 0.15)])
    for index in range(8):
        add_note(track, index * 0.085, 196.0, 0.035, buzz, Envelope(attack=0.006, decay=0.03, sustain=0.0, release=0.03),
                 gain=0.18)
    bell = Timbre([(1, 1.0), (2, 0.25), (3, 0.06)])
    add_note(track, 0.74, midi_to_hz(note_to_midi("E6")), 0.05, bell,
             Envelope(attack=0.003, decay=0.22, sustain=0.0, release=0.45), gain=0.5)
    add_note(track, 0.79, midi_to_hz(note_to_midi("B6")), 0.03, SINE,
             Envelope(attack=0.003, decay=0.12, sustain=0.0, release=0.3), gain=0.15)
    return [track.samples]


def swelled(samples, cycles, depth, phase):
    """`samples` with their loudness swelling by `depth` (0..1) a whole
    number of `cycles` over the buffer, so that a loop's end still meets
    its start."""
    turns = 2 * np.pi * cycles * np.arange(len(samples)) / len(samples)
    return samples * (1.0 - depth + depth * np.sin(turns + phase))


# The shower's loop: 2.4 s, a whole number of swells and a seamless noise.
SHOWER_SECONDS = 2.4


def shower_loop():
    """Gentle shower water, a 2.4 s seamless loop, stereo: a soft hiss that
    swells a little (each side on its own), a quieter brighter spatter over
    it, and a sprinkle of small bubbles gliding up, whose tails wrap round
    the loop."""
    sides = []
    for pan, seed, phase in ((-0.6, 31, 0.0), (0.6, 32, 2.1)):
        rng = random.Random(seed)
        hiss, spatter = Track(SHOWER_SECONDS, loops=True), Track(SHOWER_SECONDS, loops=True)
        add_noise_bed(hiss, gain=1.0, cutoff_hz=1400.0, rng=rng, highpass_hz=120.0)
        add_noise_bed(spatter, gain=0.3, cutoff_hz=5000.0, rng=rng, highpass_hz=1800.0)
        hiss.samples = swelled(hiss.samples, 3, 0.15, phase)
        spatter.samples = swelled(spatter.samples, 5, 0.3, phase)
        sides += [(hiss, pan), (spatter, pan)]

    bubbles = [Track(SHOWER_SECONDS, loops=True) for _ in range(3)]
    rng = random.Random(33)
    pop = Timbre([(1, 1.0), (2, 0.1)])
    for index in range(18):
        start = SHOWER_SECONDS * rng.random()
        pitch = 500.0 + 700.0 * rng.random()
        add_note(bubbles[index % 3], start, pitch, 0.02, pop, Envelope(attack=0.004, decay=0.02, sustain=0.0, release=0.03),
                 gain=0.1 + 0.08 * rng.random(), glide_to=pitch * 1.6)
    return mix(sides + list(zip(bubbles, (-0.5, 0.0, 0.5))), channels=2)
