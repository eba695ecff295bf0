#!/usr/bin/env python3
"""Builds one of Pedimora's sounds: synthesise, master, encode, check.

Usage: build_sounds.py [--ffmpeg PATH] OUTPUT
  OUTPUT's file name picks the sound (see SOUNDS) and its extension the
  encoding (.mp3 with libmp3lame, .m4a with AAC). assets/CMakeLists.txt runs
  this once per sound.

Every sound is made here from synthesis, nothing is recorded. Each recipe is
one function returning the sound's channels; they are then scaled to the
sound's loudness (measured by tools/loudness.py), encoded with ffmpeg and
measured again: the build fails unless the file keeps its loudness and
length and an effect's peak stays at -3 dBFS or lower (the music's true peak
at -1 dBTP or lower). Noise uses fixed seeds, and ffmpeg runs bit-exact
without metadata, so the same script always makes the same bytes.

Dependencies: Python 3 and numpy (tools/synth.py), the ffmpeg program.
"""

import argparse
import pathlib
import random
import subprocess
import sys
from dataclasses import dataclass
from typing import Callable

import numpy as np

from loudness import SAMPLE_RATE, measure_file, measure_samples
from music import background_music
from stage2_sounds import spray_spring
from stage3_sounds import shower_loop, xray_scan
from synth import (SINE, Envelope, Timbre, Track, add_noise, add_noise_bed, add_note, midi_to_hz, mix,
                   note_to_midi)


def click():
    """A soft wooden tick, 50 ms: a quickly fading 1.1 kHz knock, a fainter
    overtone and a breath of low-passed noise for the contact."""
    track = Track(0.050)
    knock = Envelope(attack=0.001, decay=0.014, sustain=0.0, release=0.030)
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


# What a sound is to the game. tools/sound_levels.py checks that the kinds
# sit together.
CLICK, ONE_SHOT, LOOP, MUSIC = "click", "one-shot", "loop", "music"


@dataclass(frozen=True)
class Sound:
    """One file the game plays: its recipe, how loud it is made, and how
    the game plays it.

    `lufs` is the music's integrated loudness and an effect's loudest
    400 ms (see tools/loudness.py). `volume` is the volume the game plays
    it at; a loop's `heard_with` names the one-shots that sound while it
    plays or as it stops. `file_rate` is the sample rate it is stored at
    (players resample it to theirs) and `mp3_quality` LAME's variable bit
    rate quality (0 best, 9 smallest) for an .mp3.
    """

    recipe: Callable[[], list]
    kind: str
    lufs: float
    use: str
    volume: float = 1.0
    heard_with: tuple = ()
    file_rate: int = SAMPLE_RATE
    mp3_quality: int = 2


# A click is a few tens of milliseconds long, so its loudest 400 ms is
# little more than its energy; that is how the ear adds up a sound this
# short, so two clicks at the same figure sound alike.
CLICK_LUFS = -25.0
# Every chime and pop as loud as the others.
ONE_SHOT_LUFS = -16.0
# The game plays the music at 0.2, 14 dB down: loud in the file, it is then
# heard, and sits well under the one-shots.
MUSIC_LUFS = -16.0

SOUNDS = {
    "click.mp3": Sound(click, CLICK, CLICK_LUFS, "a tap on every screen but the home screen"),
    "Button.m4a": Sound(button_pop, CLICK, CLICK_LUFS, "a tap on the home screen"),
    "Button1.mp3": Sound(lets_go_chime, ONE_SHOT, ONE_SHOT_LUFS, "the play button"),
    "magic-chime.mp3": Sound(magic_chime, ONE_SHOT, ONE_SHOT_LUFS, "a finished tool or stage"),
    # Nothing in the tune reaches 4 kHz (99.999 % of its power is under
    # 3.6 kHz): stored at 16 kHz it keeps all of it, and at LAME's quality 4
    # it differs from the synthesis less than at quality 2 stored at
    # 44.1 kHz, in a third of the bytes (assets/README.md).
    "main.mp3": Sound(background_music, MUSIC, MUSIC_LUFS, "the background music", volume=0.2,
                      file_rate=16000, mp3_quality=4),
    "bandaid add.mp3": Sound(treated_ting, ONE_SHOT, ONE_SHOT_LUFS, "a tool has treated a spot"),
    # A soft rub; the chime that ends it stands out.
    "nepkin_move.mp3": Sound(rubbing_loop, LOOP, -20.0, "stage 1: the cotton rubbing",
                             heard_with=("magic-chime.mp3",)),
    # The game turns the effects down to 0.2 while the spray plays, so it
    # is made about as loud as its peak allows, to be heard with the music.
    "sparysound.mp3": Sound(spray_loop, LOOP, -14.0, "stage 1: the shower spraying", volume=0.2,
                            heard_with=("magic-chime.mp3",)),
    "spring.mp3": Sound(spray_spring, ONE_SHOT, ONE_SHOT_LUFS, "stage 2: the spray bottle"),
    "xray_sound_effect.m4a": Sound(xray_scan, ONE_SHOT, ONE_SHOT_LUFS, "stage 3: the x-ray scan"),
    # Water under the chime that ends the stage, which may come while the
    # shower still runs.
    "shower.mp3": Sound(shower_loop, LOOP, -19.0, "stage 3: the shower running",
                        heard_with=("magic-chime.mp3",)),
}

# Lossy encoding moves a peak by a fraction of a dB, so the sounds are made
# to leave room under these.
EFFECT_PEAK_CEILING_DBFS = -3.0
MUSIC_TRUE_PEAK_CEILING_DBTP = -1.0
# Encoding may move the loudness a little, never this much.
LOUDNESS_TOLERANCE_LU = 0.5
# The decoded length may differ from the synthesised one by at most this
# much (encoders round to frames; gapless decoders trim it back).
LENGTH_TOLERANCE_SECONDS = 0.03

# Variable bit rate for MP3: LAME at a fixed rate takes some 0.4 dB off the
# loudness, at a variable one it keeps it; its search at level 5 (LAME's own
# default) encodes twice as fast as ffmpeg's 3, and these soft tones do not
# need more. 80 kbit/s per channel keeps them clean in AAC.
ENCODERS = {
    ".mp3": lambda sound, channels: ["-c:a", "libmp3lame", "-q:a", str(sound.mp3_quality),
                                     "-compression_level", "5"],
    ".m4a": lambda sound, channels: ["-c:a", "aac", "-b:a", f"{80 * channels}k"],
}


def interleaved_f32(channels):
    return np.stack(channels, axis=1).astype("<f4").tobytes()


def measured_loudness(sound, levels):
    return levels.integrated if sound.kind == MUSIC else levels.loudest


def mastered(ffmpeg, sound, channels):
    """The channels scaled so that the sound measures its `lufs`."""
    levels = measure_samples(ffmpeg, interleaved_f32(channels), len(channels))
    gain = 10.0 ** ((sound.lufs - measured_loudness(sound, levels)) / 20.0)
    return [gain * channel for channel in channels]


def encode(ffmpeg, sound, channels, output):
    command = [ffmpeg, "-hide_banner", "-loglevel", "error", "-y",
               "-f", "f32le", "-ar", str(SAMPLE_RATE), "-ac", str(len(channels)), "-i", "pipe:0",
               "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:a", "+bitexact",
               "-ar", str(sound.file_rate), *ENCODERS[output.suffix](sound, len(channels)), str(output)]
    subprocess.run(command, input=interleaved_f32(channels), check=True)


def peak_problems(sound, levels):
    """An encoded sound's peak above its ceiling, as sentences."""
    if sound.kind == MUSIC and levels.true_peak > MUSIC_TRUE_PEAK_CEILING_DBTP:
        return [f"true peak {levels.true_peak:.1f} dBTP is above {MUSIC_TRUE_PEAK_CEILING_DBTP} dBTP"]
    if sound.kind != MUSIC and levels.sample_peak > EFFECT_PEAK_CEILING_DBFS:
        return [f"peak {levels.sample_peak:.1f} dBFS is above {EFFECT_PEAK_CEILING_DBFS} dBFS"]
    return []


def problems(sound, levels, expected_seconds):
    """What is wrong with an encoded sound's levels, as sentences."""
    found = peak_problems(sound, levels)
    loudness = measured_loudness(sound, levels)
    if loudness is None or abs(loudness - sound.lufs) > LOUDNESS_TOLERANCE_LU:
        found.append(f"loudness {loudness} LUFS instead of {sound.lufs} LUFS")
    if abs(levels.seconds - expected_seconds) > LENGTH_TOLERANCE_SECONDS:
        found.append(f"decodes to {levels.seconds:.3f} s instead of {expected_seconds:.3f} s")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output", type=pathlib.Path, help="sound file to build, e.g. build/assets/click.mp3")
    parser.add_argument("--ffmpeg", default="ffmpeg", help="ffmpeg program to encode with")
    args = parser.parse_args()

    name = args.output.name
    if name not in SOUNDS:
        sys.exit(f"{name}: no recipe in {pathlib.Path(__file__).name}; known: {', '.join(SOUNDS)}")
    if args.output.suffix not in ENCODERS:
        sys.exit(f"{name}: no encoder for '{args.output.suffix}'; known: {', '.join(ENCODERS)}")

    sound = SOUNDS[name]
    channels = sound.recipe()
    args.output.parent.mkdir(parents=True, exist_ok=True)
    encode(args.ffmpeg, sound, mastered(args.ffmpeg, sound, channels), args.output)
    levels = measure_file(args.ffmpeg, args.output)
    found = problems(sound, levels, len(channels[0]) / SAMPLE_RATE)
    if found:
        args.output.unlink()
        sys.exit(f"{name}: " + "; ".join(found))
    print(f"{name}: {levels.seconds:.3f} s, {measured_loudness(sound, levels):.1f} LUFS, "
          f"peak {levels.sample_peak:.1f} dBFS, true peak {levels.true_peak:.1f} dBTP")


if __name__ == "__main__":
    main()
