// keep_libraries_loaded.cpp - preloaded into window tests: dlclose() does
// nothing, so every library stays loaded until the process ends.
//
// SDL unloads the GL library, and with it the GL driver, when the window
// closes, before LeakSanitizer looks for leaks at exit. The check then
// reports what the driver's own globals still held as leaked, from a
// module it can no longer name, so no suppression can match it. With the
// libraries kept, their memory is still reachable and their true leaks are
// named. Built without sanitizers: it is preloaded into every program the
// test starts, the display server too.
extern "C" int dlclose(void*) { return 0; }
