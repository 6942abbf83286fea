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

// The stored transform matrices, row-major: 0 view, 1 projection, 2 world,
// 3 world x view, 4 world x view x projection (identity at start).
constexpr int32_t GR_MATRIX_VIEW = 0;
constexpr int32_t GR_MATRIX_COUNT = 5;
void GR_D3D_GetMatrix(int32_t which, float out[16]);
void GR_D3D_SetMatrix(int32_t which, const float m[16]);
// The size of the render target the frame draws into (the window's client
// area until the drawing pass sets another).
void GR_D3D_GetRenderTargetSize(int32_t* width, int32_t* height);
void GR_D3D_SetRenderTargetSize(int32_t width, int32_t height);

// Render states by index (0 .. 37): the value last set for each, and which
// changed since they were last sent to the device.
constexpr int32_t RENDER_STATE_COUNT = 38;
struct RenderStateManager {
  int32_t m_values[RENDER_STATE_COUNT] = {};
  uint64_t m_dirty = 0;  // a bit per state
  // Sets a state, marking it dirty when the value differs; an index outside
  // the table sets nothing.
  void SetRenderState(int32_t index, int32_t value);
  int32_t GetRenderState(int32_t index) const;
  bool IsDirty(int32_t index) const;
};
extern RenderStateManager g_RenderStateManager;

// Surfaces: the null device makes none, so no surface id names one.
bool GR_Surface_Exists(int32_t surface);

// Pending display reset: frames until the reset (0 none).
extern int32_t g_DisplayResetCountdown;
// Releases the device (shutdown).
void Display_Shutdown();

// Drawing on the null device ------------------------------------------------
// Nothing reaches a screen: texts and the vertices reserved from the draw
// batcher are kept in a small log so that their callers can be checked. The
// null font advances 8 pixels a byte.

// Primitive types of the draw batch.
constexpr int32_t PR_LINESTRIP = 3;
constexpr int32_t PR_TRIANGLELIST = 4;
constexpr int32_t NULL_FONT_ADVANCE = 8;

// Untextured vertex {u, v, colour, x, y, z} (24 bytes).
struct NullVertex {
  float u, v;
  uint32_t colour;
  float x, y, z;
};
// Line-primitive vertex {x, y, z, packed colour} (16 bytes).
struct LineVertex {
  float x, y, z;
  uint32_t colour;
};

// Draws a text with the current font and colour.
void Text_Draw(float x, float y, const char* text, int32_t separation, int32_t width);
// Width in pixels of a text in the current font.
int32_t Text_Width(const char* text, int32_t separation, int32_t width, int32_t flags);
// Reserves count vertices of a primitive with a texture (none: nullptr) and
// a vertex size in bytes; where to write them (zeroed, valid until the next
// call), nullptr for no vertices.
void* VertexBuilder_AllocVerts(int32_t primitiveType, void* texture, int32_t vertexSize, int32_t count);
// The texture the untextured line primitives draw with (none here).
void* GR_Draw_LineTexture();
// Window-pixel drawing: render states saved and an orthographic view of the
// window's size, then restored.
void Overlay_BeginWindowDraw();
void Overlay_EndWindowDraw();

// The current packed draw colour (alpha in the top byte) and depth.
uint32_t GR_Draw_Get_Colour();
void GR_Draw_Set_Colour(uint32_t colour);
float GR_Draw_Get_Depth();
void GR_Draw_Set_Depth(float depth);

// The log of the null device.
struct NullDrawText {
  float x, y;
  char text[64];
};
int32_t NullDraw_TextCount();
const NullDrawText* NullDraw_Text(int32_t i);
// Vertices reserved since the log was cleared.
int32_t NullDraw_VertexCount();
// Vertices reserved outside Overlay_BeginWindowDraw / Overlay_EndWindowDraw.
int32_t NullDraw_VerticesOutsideOverlay();
// The last run reserved: its vertex bytes (nullptr when none since the log
// was cleared), count and primitive type.
const uint8_t* NullDraw_LastBatch(int32_t* count, int32_t* primitiveType);
// Empties the log; the draw colour and depth stay.
void NullDraw_Clear();
