// One run of the game runner: the game with its fakes and players, played on the real turn thread.
#pragma once
#include "runner_options.h"

// Plays the run the options describe and prints its round lines; the process exit code.
int PlayRunnerGame(const RunnerOptions& options);
