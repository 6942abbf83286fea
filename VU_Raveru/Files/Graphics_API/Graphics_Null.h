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

// Drawing on the null device ------------------------------------------------
// Nothing reaches a screen: texts and vertices are kept in a small log so
// that their callers can be checked. The null font advances 8 pixels a byte.

constexpr int32_t PR_TRIANGLELIST = 4;
constexpr int32_t NULL_FONT_ADVANCE = 8;

// Untextured vertex {u, v, colour, x, y, z} (24 bytes).
struct NullVertex {
  float u, v;
  uint32_t colour;
  float x, y, z;
};

// Draws a text with the current font and colour.
void Text_Draw(float x, float y, const char* text, int32_t separation, int32_t width);
// Width in pixels of a text in the current font.
int32_t Text_Width(const char* text, int32_t separation, int32_t width, int32_t flags);
// count vertices of the primitive for the draw batcher to fill.
NullVertex* VertexBuilder_AllocVerts(int32_t primitive, int32_t texture, int32_t format, int32_t count);
// Window-pixel drawing: render states saved and an orthographic view of the
// window's size, then restored.
void Overlay_BeginWindowDraw();
void Overlay_EndWindowDraw();

// The log of the null device.
struct NullDrawText {
  float x, y;
  char text[64];
};
int32_t NullDraw_TextCount();
const NullDrawText* NullDraw_Text(int32_t i);
int32_t NullDraw_VertexCount();
const NullVertex* NullDraw_Vertex(int32_t i);
// Vertices allocated outside Overlay_BeginWindowDraw / Overlay_EndWindowDraw.
int32_t NullDraw_VerticesOutsideOverlay();
void NullDraw_Clear();
