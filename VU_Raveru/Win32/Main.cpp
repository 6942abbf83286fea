// Entry point of dru: the game's functions join the compiled code table
// before the engine starts.
#include "VU_Raveru/Win32/Runner_Main.h"

void Game_Install();

int main(int argc, char** argv) {
  Game_Install();
  return Runner_Main(argc, argv);
}
