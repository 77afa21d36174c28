// vaelor-sim: the game driven by a script, with a fixed frame time and seed.
// Usage and script grammar: app/Sim.hpp and README.md.
#include "app/Sim.hpp"

int main(int argc, char** argv) { return app::SimMain(argc, argv); }
