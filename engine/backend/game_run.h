// game_run.h - one run of the game on a platform: the launch order and the
// fixed-step frame loop, the same for every backend.
//
// A backend fills in a Platform (platform.h) and either hands it to
// runGame(), when its frames can come from a plain loop (headless runs),
// or drives a GameRun itself, calling runFrame() once per frame it displays
// (from its event loop, or from the page's frame callback in a browser):
//
//   GameRun run(std::move(platform), options, startUp);
//   if (!run.open()) return run.exitCode();
//   run.launch();
//   while (true) {
//       pushEvents(run);                     // run.touch(...), run.quit(), ...
//       const Frame frame = run.runFrame();
//       if (frame == Frame::Ended) break;
//       if (frame == Frame::Waited) sleepBriefly();
//   }
//   return run.exitCode();
//
// The launch order, and nowhere else:
//   open()    1. the start-up hook, which makes the application object;
//             2. the application's context attributes;
//             3. the platform's surface, opened with them;
//             4. the sound, the director (visible size, asset root, store,
//                seed) and the platform's view;
//             5. the run options' replay and record files.
//   launch()  6. the application's launch finished;
//             7. the surface shown with the view's title;
//             8. the first frame, drawn and presented at once, and what the
//                run does at time 0 (scene dumps, screenshots).
//
// A frame steps the game by as many ticks of the director's animation
// interval as the platform's clock says are due (at most four: after a
// stall the game slows down rather than racing to catch up), playing the
// replay before each tick and the dumps, screenshots and --until after it,
// and then draws once, just before presenting. A frame with no tick due
// draws nothing, nor does one while the game waits for a screen's files
// (Platform::sceneReady): it stands still, and its last frame still shows.
// While the director's animation is stopped (the app in the background) no
// tick is due and none is owed for that time; on the virtual clock every
// frame is one tick, stopped or not.
//
// With --stats the run measures every frame it shows, drawn or not, and
// prints what they cost (run_stats.h).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/backend/platform.h"
#include "engine/backend/run_options.h"
#include "engine/draw_list.h"
#include "engine/touch.h"

namespace engine {

class Director;
class RunTimetable;
class RunStats;

// The game's native start-up hook; it makes the application object.
using StartUpHook = std::function<void()>;

// What one call of runFrame() did.
enum class Frame {
    Waited,  // no tick was due, or the game waits for files: nothing stepped, nothing drawn
    Shown,   // ticks stepped, the frame drawn and presented
    Ended,   // the run is over (--until reached, or quit); call no more
};

class GameRun {
public:
    // Gives the platform's empty fields their defaults (withDefaults).
    GameRun(Platform platform, RunOptions options, StartUpHook startUp);
    // Destroys the director (and with it the sound driver); the
    // application object is the start-up hook's and lives on.
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Steps 1 to 5. False when the surface or a file named on the command
    // line cannot be opened; it says why on standard error, and exitCode()
    // says how the process should end.
    bool open();
    // Steps 6 to 8; once, after a successful open().
    void launch();
    // One displayed frame.
    Frame runFrame();

    // Events, pushed by the backend between frames. A touch is in points of
    // the visible size, y up, finger numbers 0 to 99; it is recorded for
    // --record and reaches the running scene at once, unless the game waits
    // for files (Platform::sceneReady), when it goes nowhere.
    void touch(TouchPhase phase, int finger, Vec2 location);
    // The app was hidden or minimised, and comes back; a repeated event is
    // ignored.
    void enterBackground();
    void enterForeground();
    // The player closed the game: the next frame ends the run.
    void quit();

    // 0, or 1 when there is no surface, or RunTimetable::kBadFileExit when
    // the replay or the record file cannot be opened, or
    // RunTimetable::kFailedOutputExit once a screenshot or a write to the
    // record file has failed.
    int exitCode() const;

    // The game as it is now, for a backend's own tools (the page's tests,
    // the window's title), so that no backend needs the director. The game
    // is there once open() has made the director (step 4); before that
    // none of these but visibleSize may be asked.
    bool hasGame() const { return director_ != nullptr; }
    // In points: the command line's, or the platform's (Platform::visibleSize).
    Size visibleSize() const { return platform_.visibleSize; }
    // Seconds of game time since the director was made.
    double gameTime() const;
    // The shown scene as scene_dump.h writes it, in design units; "null"
    // when no scene is shown.
    std::string shownSceneDump() const;
    // Whether the application asked for the frame rate to be shown.
    bool showsFrameRate() const;

private:
    // The director is the tests' alone (tests/backend/game_run_director.h):
    // a backend that reached it could drive the scenes past the run's frame
    // and launch order. The layering test keeps the name out of the game.
    friend struct GameRunDirector;

    void logVisibleSize() const;
    int ticksDue();
    void step();
    void show();
    bool ended() const;
    Frame end();

    // Read before the defaults fill them in: an empty draw means no draw
    // list need be built for the screen, an empty clock the virtual one.
    bool draws_;
    bool onVirtualClock_;
    Platform platform_;  // every default filled in (withDefaults)
    RunOptions options_;
    StartUpHook startUp_;
    std::unique_ptr<Director> director_;
    std::unique_ptr<RunTimetable> timetable_;  // refers to options_ and director_
    std::unique_ptr<RunStats> stats_;          // with --stats only
    DrawList drawList_;
    double lastClock_ = 0;
    double owed_ = 0;  // seconds of game the clock has given and no tick has used
    bool inBackground_ = false;
    bool quit_ = false;
    int exitCode_ = 0;
};

// open(), launch(), then frames until the run ends; returns the exit code.
int runGame(Platform platform, const RunOptions& options, const StartUpHook& startUp);

}  // namespace engine
