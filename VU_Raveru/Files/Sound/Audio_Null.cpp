#include "VU_Raveru/Files/Sound/Audio_Null.h"

bool g_fNoAudio = false;

namespace {
bool s_started = false;
}

void Audio_Start() {
  if (g_fNoAudio) return;
  s_started = true;
}

bool Audio_IsStarted() { return s_started; }

void Audio_Tick() {}

// No device: nothing queues sounds, so there is nothing to advance.
void Audio_SubTick() {}

void Audio_Quit() { s_started = false; }
