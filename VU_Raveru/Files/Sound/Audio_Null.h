// The audio engine as far as the runner drives it: starts, ticks and quits
// without a sound device.
#pragma once

// -noaudio: every audio call returns at once; the engine never starts.
extern bool g_fNoAudio;

// Starts the engine unless audio is switched off.
void Audio_Start();
bool Audio_IsStarted();
// Per-frame tick; nothing with -noaudio.
void Audio_Tick();
// Runs after each event pass; nothing with -noaudio.
void Audio_SubTick();
// Shuts the engine down (safe to call more than once).
void Audio_Quit();
