// The graphics device as far as the runner drives it: a null device that
// starts, begins frames and presents without drawing anything.
#pragma once
#include <cstdint>

// Starts the device for the main window's client area; false without a
// window.
bool GR_D3D_Init(int32_t width, int32_t height, uint32_t windowFlags);
bool GR_D3D_IsStarted();
// Prints "GR_D3D_Init()\n", starts the device with the main window's size
// and flags, then the tileset and sprite texture steps; false when the
// device does not start.
bool Graphics_Start();

// Begins a frame; false when there is no device.
bool Graphics_BeginFrame();
// Clears the frame to a colour (0xAARRGGBB).
void Graphics_Clear(uint32_t colour);
// Presents the frame (the flag picks the present path) and stores the
// present time.
void Graphics_Present(bool flag);
int64_t Graphics_LastPresentTime();
// Frames begun and presented since the device started.
int64_t Graphics_FramesPresented();

// Texture filtering of the 8 sampler stages.
bool Graphics_GetTextureFiltering();
void Graphics_SetTextureFiltering(bool linear);

// Pending display reset: frames until the reset (0 none).
extern int32_t g_DisplayResetCountdown;
// Releases the device (shutdown).
void Display_Shutdown();
