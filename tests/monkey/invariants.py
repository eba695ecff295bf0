"""What must hold in every trace of the game, whatever was touched.

Reads the standard output of `pedimora --headless --trace --dump-scene T...`:
trace lines ("12.300 replace Level_2 fade 1.0") with the scene dumps (JSON,
over several lines) printed between them, and finds

- a scene that starts without being asked for, or is not the one asked for:
  exactly one scene runs, and each change is one replace and one scene;
- a replace asked while a transition still runs;
- a transition that does not end on time, or not by the end of the run;
- a looping effect that plays on into the next screen, or (given the
  replay's touches) past a frame whose last touch was a finger that the
  running screen heard lifting: the screen ends every tool's loop then;
- an effects volume other than 1 at the end of a frame in which no loop
  plays (a tool's loop turns the effects down, and up again when it stops);
- an effect started while the sounds are off (the music at volume 0);
- a scene dump of another scene than the trace says is shown;
- time running backwards, or past the end of the run.

    invariants.py UNTIL [REPLAY] < OUTPUT   prints what is wrong, exits 1 if anything"""

import json
import math
import re
import sys

TRACE_LINE = re.compile(r"^(\d+\.\d{3}) (.*)$")
# A frame lasts 1/60 s and trace times have three decimals.
FRAME_SLACK = 1 / 60 + 0.0015


def frame_of(time):
    """The time of the frame in which a touch at `time` plays."""
    return round(math.ceil((time - 1e-6) * 60) / 60, 3)


class Touches:
    """A replay's touches by the frame that plays them: the first frame whose
    clock has reached a touch's time, whose time is traced with all that the
    touch sets off, after what the frame's own step traced."""

    def __init__(self, touches):
        self.frames = {}
        for time, kind, finger in sorted(touches, key=lambda touch: touch[0]):
            self.frames.setdefault(frame_of(time), []).append((kind, finger))
        self.times = sorted(self.frames)
        self.next = 0

    def due(self, stamp):
        """The frames up to `stamp` not taken yet, as (time, [(kind, finger)])."""
        while self.next < len(self.times) and self.times[self.next] <= stamp + 1e-4:
            time = self.times[self.next]
            self.next += 1
            yield time, self.frames[time]


class TraceChecker:
    def __init__(self, until, touches=None):
        self.until = until
        self.touches = Touches(touches) if touches is not None else None
        self.problems = []
        self.time = 0.0
        self.scene = None
        self.scenes_run = 0  # numbers the scenes, to tell whose a touch is
        self.heard = {}  # finger -> the scene number that heard it go down
        self.transition = None  # (target, started, seconds)
        self.loops = {}  # id -> file of the looping effects playing
        self.effects_volume = 1.0
        self.muted = False
        self.volume_reported = False

    def problem(self, text, time=None):
        self.problems.append(f"{self.time if time is None else time:.3f}: {text}")

    # -- the lines ------------------------------------------------------

    def line(self, time, event):
        if time < self.time:
            self.problem(f"time goes back to {time:.3f}")
        elif time > self.time:
            self.end_of_frame()
            self.play_touches(time - 0.0005)  # the frames that traced nothing
        self.time = time
        # The run ends with the first frame at or after its end.
        if time > self.until + FRAME_SLACK:
            self.problem(f"traced after the end of the run ({self.until:.3f})")
        words = event.split(" ")
        handler = getattr(self, "on_" + words[0].replace("-", "_"), None)
        if handler:
            handler(words[1:])

    def on_replace(self, args):
        target, seconds = args[0], float(args[2])
        if self.transition:
            self.problem(f"replace {target} while the transition to {self.transition[0]} still runs")
        self.transition = (target, self.time, seconds)

    def on_scene(self, args):
        name = args[0]
        if self.scene is None and self.transition is None:
            self.scene = name
            self.scenes_run = 1
            return
        if self.transition is None:
            self.problem(f"scene {name} starts, but no replace asked for it")
        else:
            target, started, seconds = self.transition
            if name != target:
                self.problem(f"scene {name} starts, but the replace at {started:.3f} asked for {target}")
            if abs(self.time - (started + seconds)) > FRAME_SLACK:
                self.problem(f"the {seconds:g} s transition to {name} from {started:.3f} took "
                             f"{self.time - started:.3f} s")
        for sound_id, file in sorted(self.loops.items()):
            self.problem(f"looping effect {file} ({sound_id}) plays on into {name}")
        self.loops.clear()
        self.scene = name
        self.scenes_run += 1
        self.transition = None

    def on_effect(self, args):
        file, sound_id, loop = " ".join(args[:-2]), args[-2], args[-1]
        if self.muted:
            self.problem(f"effect {file} plays while the sounds are off")
        if loop == "1":
            self.loops[sound_id] = file

    def on_effect_stop(self, args):
        self.loops.pop(args[0], None)

    def on_effects_volume(self, args):
        self.effects_volume = float(args[0])

    def on_music_volume(self, args):
        self.muted = float(args[0]) == 0

    def end_of_frame(self):
        self.play_touches(self.time)
        if self.loops or self.effects_volume == 1.0:
            self.volume_reported = False
        elif not self.volume_reported:
            self.problem(f"effects volume {self.effects_volume:g} with no loop playing")
            self.volume_reported = True  # once until it is mended

    # -- touches --------------------------------------------------------

    def play_touches(self, stamp):
        # The run stops with the frame that reaches its end, before that
        # frame's touches are played.
        stamp = min(stamp, frame_of(self.until) - 0.0005)
        for time, touches in self.touches.due(stamp) if self.touches else ():
            self.touch_frame(time, touches)

    def touch_frame(self, time, touches):
        """A frame's touches, after all it traced: the running screen hears
        a finger that went down on it until it lifts, and a lift that it
        hears ends every loop, unless a move it hears later in the frame
        starts one again."""
        lifted = None
        for kind, finger in touches:
            if kind == "down":
                self.heard[finger] = None if self.transition else self.scenes_run
                continue
            heard = self.heard.get(finger) == self.scenes_run and not self.transition
            if kind == "up":
                self.heard.pop(finger, None)
            if heard:
                lifted = finger if kind == "up" else None
        if lifted is None:
            return
        for sound_id, file in sorted(self.loops.items()):
            self.problem(f"looping effect {file} ({sound_id}) plays on after finger {lifted} lifted", time)

    # -- scene dumps and the end ----------------------------------------

    def dump(self, text):
        try:
            name = json.loads(text)["name"]
        except (ValueError, KeyError, TypeError):
            self.problem(f"unreadable output: {text[:80]!r}")
            return
        shown = self.transition[0] if self.transition else self.scene
        if name != shown:
            self.problem(f"the scene dump shows {name}, but the trace says {shown}")

    def finish(self):
        self.end_of_frame()
        self.play_touches(self.until)
        if self.transition:
            target, started, seconds = self.transition
            if started + seconds + FRAME_SLACK < self.until:
                self.problem(f"the transition to {target} from {started:.3f} ({seconds:g} s) never ended")
        if self.scene is None:
            self.problem("no scene ever ran")


def check(output, until, touches=None):
    """The problems in one run's standard output, in the order found;
    `touches` are the replay's (time, "down"|"move"|"up", finger)."""
    checker = TraceChecker(until, touches)
    pending = []  # the lines of the scene dump being read
    for text in output.splitlines():
        match = TRACE_LINE.match(text)
        # A dump starts with its scene's object at the start of a line.
        if pending and (match or text.startswith("{")):
            checker.dump("\n".join(pending))
            pending = []
        if match:
            checker.line(float(match.group(1)), match.group(2))
        else:
            pending.append(text)
    if pending:
        checker.dump("\n".join(pending))
    checker.finish()
    return checker.problems


def read_replay(path):
    """A replay file's events as (time, kind, x, y, finger)."""
    events = []
    with open(path) as replay:
        for line in replay:
            fields = line.split("#")[0].split()
            if fields:
                finger = int(fields[4]) if len(fields) > 4 else 0
                events.append((float(fields[0]), fields[1], float(fields[2]), float(fields[3]), finger))
    return events


def main():
    touches = [(t, kind, finger) for t, kind, _, _, finger in read_replay(sys.argv[2])] if len(sys.argv) > 2 else None
    problems = check(sys.stdin.read(), float(sys.argv[1]), touches)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
