#pragma once
#include "app/CommandLine.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace Corvane::App {

// The window the options ask for: the default one, or exactly --window-size pixels with the
// --dpi density and the --safe-area bands.
Engine::WindowSettings WindowSettingsFor(const Options& options);
// Without a window the screen is whatever the options say (the engine's phone-like default for
// what they leave out), so headless runs lay the interface out for that phone too.
void SetHeadlessScreen(const Options& options);

// Runs the game with these options; answers the process exit code.
int Run(const Options& options);

// Asks a running loop to end after the current frame (signal handlers, the window's close).
void RequestQuit();

}  // namespace Corvane::App
