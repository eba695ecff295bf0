// parental_gate.h - a grown-up's answer before anything leaves the game.
//
// Stores ask children's apps to put such a gate before any link that leaves
// the app. The gate is drawn over the running game (gate_overlay.h) and
// follows the rules of gate_rules.h: a number written out in words, typed on
// a keypad, locked for a minute after three wrong answers. It is the same on
// every platform; what happens once it is passed is the caller's.
//
// Every outcome but a pass goes to the debug log: "bridge: the parental gate
// was not passed (WHY); nothing opened" when it is given up, asked again,
// its scene ends or there is no scene to show it in, and with the lock when
// the third wrong answer locks it; "... is locked for S more s; nothing
// opened" when asked while locked; and "bridge: a wrong answer to the
// parental gate; a new number is asked". The lock runs on the director's
// game time.
//
//   ParentalGate gate({seed, [] { playSoundEffect("click.mp3"); }});
//   gate.ask([] { openTheLink(); });  // returns at once; the answer comes later
#pragma once

#include <cstdint>
#include <functional>

#include "bridge/gate_rules.h"

namespace bridge {

class GateOverlay;

struct GateSettings {
    std::uint32_t seed = 0;          // of the numbers asked
    std::function<void()> keySound;  // played on every key; none when empty
};

class ParentalGate {
public:
    explicit ParentalGate(GateSettings settings);
    // Takes a card still up away, unanswered.
    ~ParentalGate();
    ParentalGate(const ParentalGate&) = delete;
    ParentalGate& operator=(const ParentalGate&) = delete;

    // Puts the gate up over the running game; `passed` is called once, when
    // a grown-up answers, or never. A gate still up is given up first.
    void ask(std::function<void()> passed);
    // Seconds until it may be asked again; 0 when it is not locked.
    double lockedFor() const;

private:
    void keyPressed(int digit);
    void notPassed(const char* why);
    void takeDown();

    GateRules rules_;
    std::function<void()> keySound_;
    GateOverlay* overlay_ = nullptr;  // while the card is up
    std::function<void()> passed_;
};

}  // namespace bridge
