// gamerunner: plays a game headless under Wine and prints one line per round with a state hash;
// see --help and the README.
#include "runner_options.h"
#include "runner_play.h"

int main(int argc, char** argv)
{
    return PlayRunnerGame(ParseRunnerOptions(argc, argv));
}
