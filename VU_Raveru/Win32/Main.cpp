// Entry point of dru.
#include "VU_Raveru/Win32/Runner_Main.h"

int main(int argc, char** argv) { return Runner_Main(argc, argv); }
