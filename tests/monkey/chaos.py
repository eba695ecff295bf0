"""Seeded monkey replays: the whole game played round after round, with
random taps, drags and multi-finger chaos spliced into it.

A monkey that only tapped at random would rarely leave the home screen, so
each round replays a whole-game script (make_playthrough.py, ending at home)
and the chaos rides on top of it: taps, drags and flurries of up to five
fingers on the places of the screen the script is on, fingers that go down
and never up, drags far off the screen. A round starts calm and may turn
wild at a random moment. While calm, its fingers keep off the tray and off
the buttons that leave the screen, and off the screen altogether while the
script drags a tool (a finger lifted anywhere drops the tool held), so
that a round calm to the end plays through to the result screen. Once
wild, they touch anything at any time, finger 0 included: second fingers
hold buttons down while the script drags, press a button that leaves
while the script's finger stays on its tool, or the script lets go of a
tool halfway. So every screen, the late ones too, gets its share of wild
chaos. Each round stays a while on the result screen after sharing, its
fingers drumming on the buttons or, with --gate, on the parental gate's
keypad. Between rounds a few taps bring the game home from wherever the
chaos left it.

Everything is drawn from random.Random(seed): one seed, one replay."""

import random
from dataclasses import dataclass, field

FINGERS = (0, 1, 2, 3, 4)
FRAME = 1 / 60

# Buttons that the whole-game script never presses, by the screen they are
# on (design units); True marks one that a calm round leaves alone: it
# leaves the screen, or (the sound button) silences the rest of the run.
UNPRESSED_BUTTONS = {
    "HelloWorld": [((702, 72), True), ((70, 72), False)],  # sound (mutes), more
    "LevelScreen": [((65, 55), True)],  # home
    "Level_1": [((705, 855), True)],  # level
    "Level_2": [((705, 855), True)],
    "Level_3": [((705, 855), True)],
    "ShowScreen": [((705, 855), True)],
}
# The parental gate over the result screen (with --gate): its ten keys and
# its close button.
GATE_KEYS = [(x, y) for y in (420, 296) for x in (136, 260, 384, 508, 632)] + [(78, 798)]
# The tray's strip, where a calm round's fingers could take the tool from
# the script's.
TRAY_TOP = 230
# How near a calm round's random touches come to a button that leaves.
LEAVING_RADIUS = 90
# A calm round's gestures keep this far in time from the script's drags.
DRAG_MARGIN = 0.2
# Taps that bring the game home from any screen: a stage's or the result
# screen's level button (the first tap may only close the gate), then the
# leg selection's home button. On the home screen they hit nothing that
# matters.
GO_HOME = [(0.0, (705, 855)), (1.5, (705, 855)), (3.0, (65, 55))]
GO_HOME_SECONDS = 4.5  # the last tap, its 0.3 s and the 1 s fade, and a little


@dataclass
class Script:
    """A whole-game script and what its clean run showed."""

    events: list  # (time, kind, x, y) in the order of the file
    scenes: list  # (time, name): when each screen started running
    length: float  # seconds from launch to the end of the clean run

    def paused(self, at, seconds):
        """The script waiting `seconds` at time `at`: what comes later, and
        the screens that it brings, come that much later."""

        def later(time):
            return time + seconds if time > at else time

        return Script([(later(t), kind, x, y) for t, kind, x, y in self.events],
                      [(later(t), name) for t, name in self.scenes], self.length + seconds)

    def first_touch_on(self, screen):
        return next(t for t, kind, _, _ in self.events if kind == "down" and screen_at(self.scenes, t) == screen)

    def drags(self):
        """(down, up) times of the script's finger."""
        spans, down = [], None
        for time, kind, _, _ in self.events:
            if kind == "down":
                down = time
            elif kind == "up" and down is not None:
                spans.append((down, time))
                down = None
        return spans


@dataclass
class Plan:
    """One monkey run: its touches, how long it plays, and when to look."""

    events: list = field(default_factory=list)  # (time, kind, x, y, finger)
    until: float = 0.0
    dumps: list = field(default_factory=list)  # scene dump times
    shots: list = field(default_factory=list)  # screenshot times
    gate: bool = False
    rounds: list = field(default_factory=list)  # (start, leg, when it turns wild or None)

    def replay_text(self):
        lines = [f"# monkey: {len(self.rounds)} rounds, until {self.until:.3f}"]
        lines += [f"# round at {start:.3f}: leg {leg}, " + (f"wild from {wild:.3f}" if wild else "calm")
                  for start, leg, wild in self.rounds]
        for time, kind, x, y, finger in sorted(self.events, key=lambda e: e[0]):
            lines.append(f"{time:.3f} {kind} {x:g} {y:g} {finger}")
        return "\n".join(lines) + "\n"


@dataclass
class Where:
    """What the chaos aims at on one screen, calm or wild."""

    places: list  # all there is: the script's touches, its buttons, the gate's keys
    buttons: list  # where the script goes down (its buttons and tools) and the buttons it never presses
    leaving: list  # the buttons that leave the screen (none while calm)
    calm: bool
    fingers: tuple


class Monkey:
    def __init__(self, seed, gate):
        self.rng = random.Random(seed)
        self.gate = gate
        self.events = []

    # -- aims -----------------------------------------------------------

    def where(self, screen, script, calm):
        """The places of `screen` that the script and the button table know,
        each once (the shower's hundreds of moves would drown the buttons);
        while calm, none on the tray or on a button that leaves."""
        touches = [(kind, (x, y)) for t, kind, x, y in script.events if screen_at(script.scenes, t) == screen]
        unpressed = UNPRESSED_BUTTONS.get(screen, [])
        leaving = [] if calm else [p for p, leaves in unpressed if leaves]
        buttons = [p for kind, p in touches if kind == "down"] + [p for p, leaves in unpressed if not leaves]
        buttons += leaving + (GATE_KEYS if screen == "ShowScreen" and self.gate else [])
        places = buttons + [p for kind, p in touches if kind != "down"]
        if calm:
            buttons, places = ([p for p in ps if p[1] > TRAY_TOP] for ps in (buttons, places))
        return Where(each_once(places), each_once(buttons), leaving, calm, FINGERS[1:] if calm else FINGERS)

    def button(self, where):
        """A button, one that leaves as often as not: leaving mid-drag is
        what a tool's looping sound must survive."""
        if where.leaving and self.rng.random() < 0.5:
            return self.rng.choice(where.leaving)
        return self.rng.choice(where.buttons)

    def point(self, where):
        """Near a place of the screen, anywhere on it, on its very edge, or
        far off it."""
        roll = self.rng.random()
        if roll < 0.55:
            x, y = self.rng.choice(where.places)
            return (round(x + self.rng.gauss(0, 12), 1), round(y + self.rng.gauss(0, 12), 1))
        if roll < 0.85 or where.calm:
            while True:
                x, y = round(self.rng.uniform(0, 768), 1), round(self.rng.uniform(0, 1024), 1)
                if not where.calm or (y > TRAY_TOP and not near_leaving_button(x, y)):
                    return (x, y)
        if roll < 0.93:
            return (self.rng.choice([-1, 0, 768, 769]), self.rng.choice([-1, 0, 1024, 1025]))
        far = self.rng.choice([2000, 15000, 1e6])
        return (round(self.rng.uniform(-far, far), 1), round(self.rng.uniform(-far, far), 1))

    # -- gestures -------------------------------------------------------

    def add(self, time, kind, point, finger):
        self.events.append((round(max(time, 0.0), 3), kind, point[0], point[1], finger))

    def tap(self, time, point, finger):
        """Down and up, from in the same frame to a long press."""
        self.add(time, "down", point, finger)
        self.add(time + self.rng.choice([0, FRAME, 0.05, 0.1, 0.3, 0.8]), "up", point, finger)

    def press(self, time, point, finger, held=False):
        """A finger held down, `held` past a button's navigation delay, or
        for good: lifting it would end the drag it rides on."""
        self.add(time, "down", point, finger)
        hold = self.rng.choice([1.0, 3.0, None] if held else [0.1, 0.4, 1.0, 3.0, None])
        if hold:
            self.add(time + hold, "up", point, finger)

    def drag(self, time, where, finger):
        """A wandering drag, as often as not from a button (where a tool
        waits); now and then the finger is never lifted."""
        start = self.rng.choice(where.buttons) if self.rng.random() < 0.5 else self.point(where)
        self.add(time, "down", start, finger)
        for _ in range(self.rng.randint(1, 40)):
            time += self.rng.choice([0, FRAME, 2 * FRAME, 0.05])
            self.add(time, "move", self.point(where), finger)
        if self.rng.random() > 0.1:
            self.add(time + FRAME, "up", self.point(where), finger)

    def flurry(self, time, where):
        """Two to five fingers at once, their events interleaved."""
        count = self.rng.randint(2, len(where.fingers))
        for finger in self.rng.sample(where.fingers, count):
            start = time + self.rng.uniform(0, 0.3)
            roll = self.rng.random()
            if roll < 0.35:
                self.tap(start, self.point(where), finger)
            elif roll < 0.5:
                self.press(start, self.point(where), finger)
            else:
                self.drag(start, where, finger)

    def double_tap(self, time, where, finger):
        """A button pressed twice within its navigation delay."""
        point = self.rng.choice(where.buttons)
        self.tap(time, point, finger)
        self.tap(time + self.rng.uniform(0.05, 0.28), point, finger)

    def gesture(self, time, where):
        kind = self.rng.random()
        finger = self.rng.choice(where.fingers)
        if kind < 0.35:
            self.tap(time, self.point(where), finger)
        elif kind < 0.65:
            self.drag(time, where, finger)
        elif kind < 0.9:
            self.flurry(time, where)
        else:
            self.double_tap(time, where, finger)

    # -- rounds ---------------------------------------------------------

    def round(self, start, script, wild_from):
        """The script from `start`, with chaos on whatever screen it is on,
        calm until `wild_from` (game time, or None); once wild, second
        fingers press buttons while it drags. Returns how long the round
        lasts."""
        wild_from = wild_from if wild_from is not None else float("inf")
        script = self.stay_after_sharing(start, script, wild_from)
        script_events = self.wild_drags(start, script, wild_from)
        self.events += [(round(start + t, 3), kind, x, y, 0) for t, kind, x, y in script_events]
        drags = [(start + down - DRAG_MARGIN, start + up + DRAG_MARGIN) for down, up in script.drags()]
        time = start + self.rng.uniform(0, 2)
        while time < start + script.length:
            where = self.where(screen_at(script.scenes, time - start), script, calm=time < wild_from)
            first = len(self.events)
            if not where.calm and during(drags, time) and self.rng.random() < 0.5:
                self.press(time, self.button(where), self.rng.choice(FINGERS[1:]))
            else:
                self.gesture(time, where)
            if where.calm and any(during(drags, event[0]) for event in self.events[first:]):
                del self.events[first:]
            time += self.rng.expovariate(1 / (2.0 if where.calm else 1.5))
        return script.length

    def wild_drags(self, start, script, wild_from):
        """The script's touches, but once wild, some of its drags end early:
        a second finger presses a button that leaves, the script's finger
        staying down until the screen has gone; or the script's finger lets
        go halfway. Either way a tool's looping sound must stop, with its
        screen or with its touch."""
        events = list(script.events)
        for down, up in script.drags():
            roll = self.rng.random()
            leaving = self.where(screen_at(script.scenes, down), script, calm=False).leaving
            if start + down < wild_from or roll > 0.6:
                continue
            cut = down + (up - down) * self.rng.uniform(0.3, 0.9)
            lift = next(e for e in events if e[0] == up and e[1] == "up")
            if roll < 0.3 and leaving:
                self.press(start + cut, self.rng.choice(leaving), self.rng.choice(FINGERS[1:]), held=True)
                lifted = (cut + 2.0,) + lift[1:]
            else:
                events = [e for e in events if not cut < e[0] < up]
                lifted = (cut,) + lift[1:]
            events = [lifted if e is lift else e for e in events]
        return sorted(events, key=lambda e: e[0])

    def stay_after_sharing(self, start, script, wild_from):
        """Pauses the script after its share tap and drums on the result
        screen meanwhile: a gate's keys get typed, wrong, until it locks."""
        shared = script.first_touch_on("ShowScreen") + 0.1
        seconds = self.rng.uniform(3, 12)
        where = self.where("ShowScreen", script, calm=start + shared < wild_from)
        keys = GATE_KEYS if self.gate else where.buttons
        time = start + shared + self.rng.uniform(0, 0.6)
        while time < start + shared + seconds:
            self.tap(time, self.rng.choice(keys), self.rng.choice(FINGERS[1:]))
            time += self.rng.expovariate(4)
        return script.paused(shared, seconds)

    def go_home(self, start):
        for delay, point in GO_HOME:
            self.tap(start + delay, point, self.rng.choice(FINGERS))
        return start + GO_HOME_SECONDS


def screen_at(scenes, time):
    """The screen the clean run was on at `time` (its first before any)."""
    current = scenes[0][1]
    for start, name in scenes:
        if start > time:
            break
        current = name
    return current


def each_once(places):
    """The places in their first order, without repeats (the middle of the
    screen when there are none)."""
    return list(dict.fromkeys(places)) or [(384, 512)]


def during(spans, time):
    return any(begin <= time <= end for begin, end in spans)


def near_leaving_button(x, y):
    return any(leaves and (x - bx) ** 2 + (y - by) ** 2 < LEAVING_RADIUS**2
               for buttons in UNPRESSED_BUTTONS.values() for (bx, by), leaves in buttons)


def plan_run(seed, scripts, rounds):
    """The monkey run of `seed`: `rounds` rounds of the whole game, each for
    a random leg, most of them turning wild somewhere, with the gate on in
    about half the runs."""
    rng = random.Random(seed)
    monkey = Monkey(rng.getrandbits(32), gate=rng.random() < 0.5)
    plan = Plan(gate=monkey.gate)
    start = 0.0
    for number in range(rounds):
        leg = rng.choice(sorted(scripts))
        if number > 0:
            start = monkey.go_home(start)
        wild_from = start + rng.uniform(0, scripts[leg].length) if rng.random() < 0.7 else None
        plan.rounds.append((start, leg, wild_from))
        start += monkey.round(start, scripts[leg], wild_from)
    plan.until = round(start + 5.0, 3)  # the last round's way home, a while on the home screen
    plan.events = [e for e in monkey.events if e[0] <= plan.until]
    plan.dumps = sorted(round(rng.uniform(0, plan.until), 3) for _ in range(6))
    plan.shots = sorted(round(rng.uniform(0, plan.until), 3) for _ in range(2))
    return plan
