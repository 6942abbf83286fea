// The video player on a system without a media decoding service: opening
// always fails, so there is never a player and every query answers for
// "no player".
#pragma once
#include <cstdint>

// Player states.
enum {
  VIDEO_STATE_PREPARING = 1,
  VIDEO_STATE_PLAYING = 2,
  VIDEO_STATE_PAUSED = 5,
  VIDEO_STATE_CLOSE_REQUESTED = 8,
  VIDEO_STATE_CLOSED = 9,
};

// Opens a file (UTF-8 path); false when no player could be made.
bool VideoPlayer_Open(const char* path);
// 1 preparing, 2 playing, 3 paused, 0 otherwise or without a player.
int32_t VideoPlayer_GetStatus();
// 0 when a player exists that is not closed, else -1.
int32_t VideoPlayer_GetErrorState();
int32_t VideoPlayer_GetWidth();
int32_t VideoPlayer_GetHeight();
// Milliseconds; 0 without a player.
double VideoPlayer_GetDuration();
double VideoPlayer_GetPosition();
int32_t VideoPlayer_GetFormat();
// 1 without a player or audio stream.
double VideoPlayer_GetVolume();
void VideoPlayer_SetVolume(double volume);
void VideoPlayer_SetLoop(double value);
int32_t VideoPlayer_IsLooping();
void VideoPlayer_Seek(double milliseconds);
// State changes of the builtins (atomic exchange; nothing without a player).
void VideoPlayer_RequestClose();  // state := 8 unless it is 9
void VideoPlayer_Pause();         // 2 -> 5
void VideoPlayer_Resume();        // 5 -> 2
// 0 no source, 1 a new frame written into pixels (RGBA), 2 no new frame due.
int32_t VideoPlayer_CopyFrame(void* pixels, int32_t width, int32_t height);
// Per-frame step: completes a requested close.
void VideoPlayer_Update();
// Forgets that video was disabled for the run (tests).
void VideoPlayer_Reset();
