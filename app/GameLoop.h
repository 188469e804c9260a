#pragma once
#include "app/CommandLine.h"

namespace Corvane::App {

// Runs the game with these options; answers the process exit code.
int Run(const Options& options);

// Asks a running loop to end after the current frame (signal handlers, the window's close).
void RequestQuit();

}  // namespace Corvane::App
