"""Sound recipes of stage 2 (spots and stitches) for tools/build_sounds.py.

Purpose: one function per sound, each returning the sound's channels as
build_sounds.py's SOUNDS expect; build_sounds.py masters, encodes and checks
them.

Dependencies: tools/synth.py (found the way build_sounds.py finds it: both
live in tools/, which is on the import path when build_sounds.py runs).
Limits: mono effects only.
"""

import random

from synth import Envelope, Timbre, Track, add_noise, add_note

# (start s, from Hz, hold s, gain): each bounce starts a fifth higher and
# softer than the last, like a spring settling; every one glides up an
# octave, which is what makes it a "boing" and not a beep.
SPRING_BOUNCES = (
    (0.02, 280.0, 0.12, 0.8),
    (0.20, 420.0, 0.08, 0.45),
    (0.33, 630.0, 0.05, 0.25),
)


def spray_spring():
    """The spray bottle's "psst-boing", 0.5 s: a soft hiss of high,
    low-passed noise for the mist, under three springy bounces that glide
    up an octave each, higher and quieter every time."""
    track = Track(0.5)
    add_noise(track, 0.0, 0.22, Envelope(attack=0.012, decay=0.15, sustain=0.5, release=0.12),
              gain=0.35, cutoff_hz=5000.0, rng=random.Random(12))
    round_tone = Timbre([(1, 1.0), (2, 0.2)])
    for start, hz, hold, gain in SPRING_BOUNCES:
        add_note(track, start, hz, hold, round_tone,
                 Envelope(attack=0.005, decay=0.10, sustain=0.2, release=0.08), gain=gain,
                 glide_to=2.0 * hz)
    return [track.samples]
