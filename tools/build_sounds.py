#!/usr/bin/env python3
"""Builds one of Pedimora's sounds: synthesise, encode, check.

Usage: build_sounds.py [--ffmpeg PATH] OUTPUT
  OUTPUT's file name picks the recipe (see RECIPES) and its extension the
  encoding (.mp3 with libmp3lame, .m4a with AAC). assets/CMakeLists.txt runs
  this once per sound.

Every sound is made here from synthesis, nothing is recorded. Each recipe is
one function returning the sound's channels; it is then scaled to its peak
level, written to a temporary WAV, encoded with ffmpeg, decoded again and
checked: the decoded peak must stay at -3 dBFS or lower and the length must
match. Noise uses fixed seeds, and ffmpeg runs bit-exact without metadata, so
the same script always makes the same bytes.

Dependencies: Python 3 standard library, tools/synth.py, the ffmpeg program.
"""

import argparse
import array
import math
import pathlib
import random
import subprocess
import sys
import tempfile

from synth import (SAMPLE_RATE, SINE, Envelope, Timbre, Track, add_noise, add_noise_bed, add_note,
                   midi_to_hz, mix, note_to_midi, normalise, write_wav)
from stage2_sounds import spray_spring
from stage3_sounds import shower_loop, xray_scan

# Effects peak a little under the -3 dBFS ceiling because lossy encoding can
# overshoot by a fraction of a dB; the music sits well under the effects so
# that a click is always heard above it.
CEILING_DBFS = -3.0
EFFECT_PEAK_DBFS = -4.5
MUSIC_PEAK_DBFS = -11.0
# Noise overshoots much more than tones once encoded (by up to 2.3 dB at
# this bit rate), so the noisy loops are scaled lower; a steady hiss still
# sounds as loud as a tone peaking higher.
NOISE_PEAK_DBFS = -7.0

# The decoded length may differ from the synthesised one by at most this
# much (encoders round to frames; gapless decoders trim it back).
LENGTH_TOLERANCE_SECONDS = 0.03


def click():
    """A soft wooden tick, 50 ms: a quickly fading 1.1 kHz knock, a fainter
    overtone and a breath of low-passed noise for the contact."""
    track = Track(0.050)
    knock = Envelope(attack=0.001, decay=0.010, sustain=0.0, release=0.030)
    add_note(track, 0.0, 1100.0, 0.012, SINE, knock, gain=1.0)
    add_note(track, 0.0, 2600.0, 0.006, SINE, Envelope(0.001, 0.004, 0.0, 0.015), gain=0.3)
    add_noise(track, 0.0, 0.004, Envelope(0.0005, 0.002, 0.0, 0.004), gain=0.25,
              cutoff_hz=3000.0, rng=random.Random(1))
    return [track.samples]


def button_pop():
    """A round bubble pop, 75 ms: a mellow tone gliding up an octave under a
    short fade, with a tiny tick at the start."""
    track = Track(0.075)
    tone = Timbre([(1, 1.0), (2, 0.15)])
    add_note(track, 0.0, 380.0, 0.040, tone, Envelope(0.004, 0.030, 0.0, 0.030), gain=1.0,
             glide_to=760.0)
    add_noise(track, 0.0, 0.003, Envelope(0.0005, 0.002, 0.0, 0.003), gain=0.15,
              cutoff_hz=2500.0, rng=random.Random(2))
    return [track.samples]


def lets_go_chime():
    """A cheerful "let's go" for the play button, 1.1 s: a quick rising
    C-E-G-C arpeggio of soft bells, the top note left to ring, and a faint
    sparkle of two high blips over it."""
    track = Track(1.1)
    bell = Timbre([(1, 1.0), (2, 0.3), (4, 0.1)])
    for index, name in enumerate(["C5", "E5", "G5"]):
        add_note(track, index * 0.07, midi_to_hz(note_to_midi(name)), 0.08, bell,
                 Envelope(attack=0.004, decay=0.12, sustain=0.0, release=0.15), gain=0.5)
    add_note(track, 0.21, midi_to_hz(note_to_midi("C6")), 0.45, bell,
             Envelope(attack=0.005, decay=0.30, sustain=0.0, release=0.35), gain=0.6)
    for at, name in ((0.28, "E7"), (0.34, "G7")):
        add_note(track, at, midi_to_hz(note_to_midi(name)), 0.03, SINE,
                 Envelope(attack=0.002, decay=0.04, sustain=0.0, release=0.06), gain=0.12)
    return [track.samples]


def treated_ting():
    """A tool has treated a spot, 0.45 s: a soft bubble pop gliding up,
    then two little bells a fifth apart (E6, then a quieter B6) that ring
    out together."""
    track = Track(0.45)
    pop = Timbre([(1, 1.0), (2, 0.2)])
    add_note(track, 0.0, 330.0, 0.030, pop, Envelope(0.004, 0.025, 0.0, 0.025), gain=0.7,
             glide_to=700.0)
    bell = Timbre([(1, 1.0), (2, 0.3), (4, 0.08)])
    for at, name, gain in ((0.045, "E6", 0.55), (0.105, "B6", 0.35)):
        add_note(track, at, midi_to_hz(note_to_midi(name)), 0.04, bell,
                 Envelope(attack=0.003, decay=0.09, sustain=0.0, release=0.25), gain=gain)
    return [track.samples]


# The cotton's rub: four strokes to a 2 s loop, forth (brighter) and back
# (duller), each a swell of band-passed noise fading out as the next one
# swells; the loop point falls in the dip between the last and the first.
RUB_SECONDS = 2.0
RUB_STROKES = 4
RUB_BRIGHTNESS_HZ = (2600.0, 1700.0)


def rubbing_loop():
    """The cotton rubbing, a seamless 2 s loop: soft swishes back and forth
    over a faint, steady hush of cloth on skin."""
    track = Track(RUB_SECONDS, loops=True)
    rng = random.Random(11)
    add_noise_bed(track, gain=0.12, cutoff_hz=1400.0, rng=rng, highpass_hz=250.0, poles=2)
    swell = Envelope(attack=0.17, decay=0.12, sustain=0.55, release=0.22)
    stroke = RUB_SECONDS / RUB_STROKES
    for index in range(RUB_STROKES):
        add_noise(track, index * stroke, 0.28, swell, gain=1.0,
                  cutoff_hz=RUB_BRIGHTNESS_HZ[index % 2], rng=rng, highpass_hz=350.0, poles=2)
    return [track.samples]


SPRAY_SECONDS = 2.0
SPRAY_DROPLETS = 22


def spray_loop():
    """The shower's water, a seamless 2 s loop: a steady soft hiss (noise
    band 1.1-5 kHz, falling off steeply above) over a fainter, rounder
    rush, with tiny droplet blips gliding up here and there for a light
    shimmer."""
    track = Track(SPRAY_SECONDS, loops=True)
    rng = random.Random(13)
    add_noise_bed(track, gain=1.0, cutoff_hz=5000.0, rng=rng, highpass_hz=1100.0, poles=2)
    add_noise_bed(track, gain=0.5, cutoff_hz=1100.0, rng=rng, highpass_hz=250.0, poles=2)
    blip = Envelope(attack=0.002, decay=0.012, sustain=0.0, release=0.02)
    for _ in range(SPRAY_DROPLETS):
        pitch = rng.uniform(1700.0, 3400.0)
        add_note(track, rng.uniform(0.0, SPRAY_SECONDS), pitch, 0.012, SINE, blip,
                 gain=rng.uniform(0.15, 0.3), glide_to=pitch * 1.5)
    return [track.samples]


# The magic chime's sparkles, spread over three places across the stereo field.
SPARKLE_PANS = (-0.7, 0.0, 0.7)


def magic_chime():
    """A magic chime for a finished tool or stage, 1.4 s: a quick run of
    soft bells up the pentatonic scale from left to middle, a shimmering
    C major chord left to ring in the middle, and a sprinkle of tiny high
    sparkles across both sides. Stereo."""
    seconds = 1.4
    run, chord = Track(seconds), Track(seconds)
    sparkles = [Track(seconds) for _ in SPARKLE_PANS]
    bell = Timbre([(1, 1.0), (2, 0.25), (3, 0.08), (5, 0.04)])
    for index, name in enumerate(["G5", "A5", "C6", "D6", "E6", "G6", "A6", "C7"]):
        add_note(run, index * 0.04, midi_to_hz(note_to_midi(name)), 0.05, bell,
                 Envelope(attack=0.003, decay=0.18, sustain=0.0, release=0.25), gain=0.3 + 0.02 * index)
    # Two copies a few cents apart shimmer against each other as they ring.
    for name in ["C6", "E6", "G6", "C7"]:
        for cents in (-5.0, 5.0):
            add_note(chord, 0.34, midi_to_hz(note_to_midi(name)), 0.4, bell,
                     Envelope(attack=0.005, decay=0.45, sustain=0.0, release=0.5), gain=0.12,
                     detune_cents=cents)
    rng = random.Random(7)
    for index in range(14):
        name = rng.choice(["C7", "D7", "E7", "G7", "A7", "C8"])
        add_note(sparkles[index % len(sparkles)], 0.1 + 0.9 * rng.random(), midi_to_hz(note_to_midi(name)),
                 0.015, SINE, Envelope(attack=0.001, decay=0.05, sustain=0.0, release=0.08), gain=0.1)
    return mix([(run, -0.3), (chord, 0.0)] + list(zip(sparkles, SPARKLE_PANS)), channels=2)


# The background music: 12 bars of 4/4 at 96 beats a minute, exactly 30 s.
# A four-chord cycle (C, Am, F, G) turns three times under a C-major
# pentatonic melody in three phrases (question, higher answer, a return that
# ends on G and so leads back to the start). Bars 1-4 are sparse; a soft harp
# arpeggio joins in bar 5, which keeps the repeat from sounding the same
# every few seconds.
MUSIC_BPM = 96
BEATS_PER_BAR = 4

# (pad voicing, bass root): close voicings so the pad moves by small steps.
CHORD_CYCLE = [
    (["C4", "E4", "G4"], "C3"),
    (["C4", "E4", "A4"], "A2"),
    (["C4", "F4", "A4"], "F2"),
    (["B3", "D4", "G4"], "G2"),
]

# One string per bar: NOTE:BEATS, "-" is a rest.
MELODY = [
    "G4:1 C5:1 E5:1 D5:1",
    "C5:1.5 A4:0.5 E5:2",
    "A4:1 C5:1 D5:1 C5:1",
    "D5:3 -:1",
    "E5:1 G5:1 A5:1 G5:1",
    "E5:1.5 D5:0.5 C5:2",
    "A4:1 C5:1 D5:1 E5:1",
    "G5:2 D5:2",
    "G4:1 C5:1 E5:1 D5:1",
    "C5:1.5 A4:0.5 E5:1 G5:1",
    "A5:1 G5:1 E5:1 D5:1",
    "G5:1.5 E5:0.5 D5:2",
]

# Indices into the pad voicing plus its root an octave up, one per eighth.
ARPEGGIO_PATTERN = [0, 1, 2, 3, 2, 1, 2, 1]
ARPEGGIO_FROM_BAR = 4  # zero-based: the arpeggio joins in the fifth bar


def background_music():
    """The 30 s looping tune: mallet melody, warm pad, round bass, harp."""
    beat = 60.0 / MUSIC_BPM
    bar = BEATS_PER_BAR * beat
    seconds = len(MELODY) * bar
    cycles = len(MELODY) // len(CHORD_CYCLE)
    melody, harp = Track(seconds, loops=True), Track(seconds, loops=True)
    # Pad and bass repeat exactly with the chord cycle: rendered once as a
    # loop of their own, their tails wrap just as they would in the tune.
    pad, bass = Track(len(CHORD_CYCLE) * bar, loops=True), Track(len(CHORD_CYCLE) * bar, loops=True)

    mallet = Timbre([(1, 1.0), (2, 0.35), (3, 0.12), (4, 0.05)])
    mallet_shape = Envelope(attack=0.012, decay=0.45, sustain=0.25, release=0.40)
    for index, line in enumerate(MELODY):
        at = index * bar
        for token in line.split():
            name, beats = token.split(":")
            if name != "-":
                add_note(melody, at, midi_to_hz(note_to_midi(name)), float(beats) * beat * 0.9,
                         mallet, mallet_shape, gain=0.5)
            at += float(beats) * beat

    warm = Timbre([(1, 1.0), (2, 0.2), (3, 0.06)])
    pad_shape = Envelope(attack=0.6, decay=1.0, sustain=0.8, release=0.8)
    round_bass = Timbre([(1, 1.0), (2, 0.45), (3, 0.15)])
    bass_shape = Envelope(attack=0.02, decay=0.7, sustain=0.4, release=0.3)
    for index, (voicing, root) in enumerate(CHORD_CYCLE):
        at = index * bar
        # Two copies a few cents apart beat slowly against each other: warmth
        # without a vibrato.
        for name in voicing:
            for cents in (-4.0, 4.0):
                add_note(pad, at, midi_to_hz(note_to_midi(name)), bar, warm, pad_shape, gain=0.08,
                         detune_cents=cents)
        bass_root = note_to_midi(root)
        add_note(bass, at, midi_to_hz(bass_root), 2 * beat * 0.9, round_bass, bass_shape, gain=0.35)
        add_note(bass, at + 2 * beat, midi_to_hz(bass_root + 7), 2 * beat * 0.9, round_bass,
                 bass_shape, gain=0.3)

    string = Timbre([(1, 1.0), (2, 0.5), (3, 0.25), (5, 0.08)])
    pluck = Envelope(attack=0.004, decay=0.22, sustain=0.0, release=0.15)
    for index in range(ARPEGGIO_FROM_BAR, len(MELODY)):
        voicing, _ = CHORD_CYCLE[index % len(CHORD_CYCLE)]
        notes = [note_to_midi(name) for name in voicing]
        notes.append(notes[0] + 12)
        for eighth, pick in enumerate(ARPEGGIO_PATTERN):
            add_note(harp, index * bar + eighth * beat / 2, midi_to_hz(notes[pick]), 0.3, string,
                     pluck, gain=0.16)

    return mix([(melody, 0.2), (pad.repeated(cycles), 0.0), (bass.repeated(cycles), 0.0),
                (harp, -0.35)], channels=2)


# file name -> (recipe, peak level in dBFS)
RECIPES = {
    "click.mp3": (click, EFFECT_PEAK_DBFS),
    "Button.m4a": (button_pop, EFFECT_PEAK_DBFS),
    "Button1.mp3": (lets_go_chime, EFFECT_PEAK_DBFS),
    "magic-chime.mp3": (magic_chime, EFFECT_PEAK_DBFS),
    "main.mp3": (background_music, MUSIC_PEAK_DBFS),
    "bandaid add.mp3": (treated_ting, EFFECT_PEAK_DBFS),
    "nepkin_move.mp3": (rubbing_loop, NOISE_PEAK_DBFS),
    # Played at a fifth of the effects volume by the game, so mixed as loud
    # as the other effects.
    "sparysound.mp3": (spray_loop, NOISE_PEAK_DBFS),
    "spring.mp3": (spray_spring, EFFECT_PEAK_DBFS),
    "xray_sound_effect.m4a": (xray_scan, EFFECT_PEAK_DBFS),
    "shower.mp3": (shower_loop, NOISE_PEAK_DBFS),
}

# 80 kbit/s per channel keeps soft synthetic tones clean in both codecs.
ENCODERS = {
    ".mp3": ["-c:a", "libmp3lame"],
    ".m4a": ["-c:a", "aac"],
}
KBITS_PER_CHANNEL = 80


def encode(ffmpeg, wav_path, output, channels):
    command = [ffmpeg, "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i", str(wav_path),
               "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:a", "+bitexact",
               *ENCODERS[output.suffix], "-b:a", f"{KBITS_PER_CHANNEL * channels}k", str(output)]
    subprocess.run(command, check=True)


def decode(ffmpeg, path, channels):
    """The encoded file read back as interleaved 16-bit samples."""
    command = [ffmpeg, "-nostdin", "-hide_banner", "-loglevel", "error", "-i", str(path),
               "-f", "s16le", "-ac", str(channels), "-ar", str(SAMPLE_RATE), "-"]
    samples = array.array("h")
    samples.frombytes(subprocess.run(command, check=True, capture_output=True).stdout)
    if sys.byteorder == "big":
        samples.byteswap()
    return samples


def check(ffmpeg, output, channels):
    """Fails unless the encoded sound keeps its peak and length; returns a summary."""
    expected = len(channels[0]) / SAMPLE_RATE
    decoded = decode(ffmpeg, output, len(channels))
    seconds = len(decoded) / len(channels) / SAMPLE_RATE
    peak = max(abs(v) for v in decoded) / 32768
    peak_dbfs = 20 * math.log10(peak) if peak > 0 else -math.inf
    problems = []
    if peak_dbfs > CEILING_DBFS:
        problems.append(f"peak {peak_dbfs:.2f} dBFS is above {CEILING_DBFS} dBFS")
    if abs(seconds - expected) > LENGTH_TOLERANCE_SECONDS:
        problems.append(f"decodes to {seconds:.3f} s instead of {expected:.3f} s")
    if problems:
        output.unlink()
        sys.exit(f"{output.name}: " + "; ".join(problems))
    return f"{output.name}: {seconds:.3f} s, peak {peak_dbfs:.1f} dBFS"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output", type=pathlib.Path, help="sound file to build, e.g. build/assets/click.mp3")
    parser.add_argument("--ffmpeg", default="ffmpeg", help="ffmpeg program to encode with")
    args = parser.parse_args()

    name = args.output.name
    if name not in RECIPES:
        sys.exit(f"{name}: no recipe in {pathlib.Path(__file__).name}; known: {', '.join(RECIPES)}")
    if args.output.suffix not in ENCODERS:
        sys.exit(f"{name}: no encoder for '{args.output.suffix}'; known: {', '.join(ENCODERS)}")

    recipe, peak_dbfs = RECIPES[name]
    channels = recipe()
    normalise(channels, peak_dbfs)
    args.output.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        wav_path = pathlib.Path(work) / (args.output.stem + ".wav")
        write_wav(wav_path, channels)
        encode(args.ffmpeg, wav_path, args.output, len(channels))
    print(check(args.ffmpeg, args.output, channels))


if __name__ == "__main__":
    main()
