"""How loud a sound is, measured by ffmpeg's ebur128 and volumedetect filters.

Purpose: one measurement for the sound build (which masters each sound to
a loudness) and for the check of the built files (tools/sound_levels.py),
so that both speak of the same figures.

Loudness is in LUFS (EBU R 128 / ITU-R BS.1770): `integrated` is the
gated loudness of the whole sound, None for a sound shorter than the
400 ms block that the gating needs; `loudest` is the loudest 400 ms
(momentary loudness, every 100 ms), where a sound shorter than that is
measured whole with silence after it. Peaks are of the decoded samples
(dBFS) and, oversampled, between them (dBTP).

Dependencies: Python 3 standard library and the ffmpeg program.
Limits: figures are those ffmpeg prints, to 0.1 dB.
"""

import re
import subprocess
from dataclasses import dataclass

SAMPLE_RATE = 44100
BLOCK_SECONDS = 0.4


@dataclass(frozen=True)
class Loudness:
    integrated: float | None
    loudest: float


@dataclass(frozen=True)
class Levels(Loudness):
    seconds: float
    true_peak: float
    sample_peak: float


# ebur128 logs its momentary loudness every 100 ms and sums up at the end;
# for a file, volumedetect counts the samples before the padding and finds
# the peak, and ebur128 the true peak. Oversampling for that is the
# slowest step, so the raw samples, which are only scaled by their
# loudness, go without it.
_LOUDNESS = f"apad=whole_dur={BLOCK_SECONDS},ebur128=framelog=info"
_LEVELS = f"volumedetect,apad=whole_dur={BLOCK_SECONDS},ebur128=peak=true:framelog=info"
_CHANNELS = {"mono": 1, "stereo": 2}


def _numbers(pattern, text, what):
    found = re.findall(pattern, text)
    if not found:
        raise RuntimeError(f"ffmpeg printed no {what}:\n{text}")
    return [float(value) for value in found]


def _run(ffmpeg, input_args, filters, stdin=None):
    """ffmpeg's log of `filters` over the input, and its last summary (ffmpeg
    may set a filter up more than once; the summary that counts is the
    last)."""
    command = [ffmpeg, "-hide_banner", "-nostats", *input_args, "-af", filters, "-f", "null", "-"]
    log = subprocess.run(command, input=stdin, stdin=None if stdin else subprocess.DEVNULL,
                         capture_output=True, check=True).stderr.decode()
    return log, log[log.rfind("Summary:"):]


def _loudness(log, summary, seconds):
    integrated = _numbers(r"I:\s+(-?[\d.]+) LUFS", summary, "integrated loudness")[0]
    return dict(integrated=integrated if seconds >= BLOCK_SECONDS else None,
                loudest=max(_numbers(r"M:\s*(-?[\d.]+)", log, "momentary loudness")))


def measure_file(ffmpeg, path):
    """The levels of an encoded sound file, as a player decodes it."""
    log, summary = _run(ffmpeg, ["-i", str(path)], _LEVELS)
    # volumedetect counts the samples as decoded, at the file's own rate.
    rate, layout = re.search(r"Input #0.*?Audio: [^,]+, (\d+) Hz, (\w+)", log, re.DOTALL).groups()
    seconds = _numbers(r"n_samples: (\d+)", log, "sample count")[0] / _CHANNELS[layout] / int(rate)
    return Levels(seconds=seconds, **_loudness(log, summary, seconds),
                  true_peak=_numbers(r"True peak:\s+Peak:\s+(-?[\d.]+|-inf) dBFS", summary, "true peak")[0],
                  sample_peak=_numbers(r"max_volume: (-?[\d.]+|-inf) dB", log, "sample peak")[0])


def measure_samples(ffmpeg, interleaved_f32, channels):
    """The loudness of raw samples: little-endian 32-bit floats, interleaved."""
    raw = ["-f", "f32le", "-ar", str(SAMPLE_RATE), "-ac", str(channels), "-i", "pipe:0"]
    log, summary = _run(ffmpeg, raw, _LOUDNESS, stdin=interleaved_f32)
    return Loudness(**_loudness(log, summary, len(interleaved_f32) / 4 / channels / SAMPLE_RATE))
