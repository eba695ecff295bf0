// start_up.h - the native start-up hook: the way into the game.
//
// On a phone the platform's glue calls it with its environment and the
// activity, which the game ignores; on the desktop main() calls it.
#pragma once

// Writes one debug line under the tag "main" (the hook's own name) and
// creates the application object, which lives until the process ends.
void nativeStartUp(void* environment, void* activity);
