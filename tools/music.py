"""The background music's recipe: the 30 s tune that loops under every screen.

It returns the tune's channels, as the recipes in build_sounds.py do, which
lists it in its SOUNDS table and masters, encodes and checks it.

Dependencies: tools/synth.py.
"""

from synth import Envelope, Timbre, Track, add_note, midi_to_hz, mix, note_to_midi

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

    # Mono: the tune's voices are told apart by their register and timbre,
    # not by where they sit, and one channel takes half the bytes.
    return mix([(melody, 0.0), (pad.repeated(cycles), 0.0), (bass.repeated(cycles), 0.0), (harp, 0.0)],
               channels=1)

