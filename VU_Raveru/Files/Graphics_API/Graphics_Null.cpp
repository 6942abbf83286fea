#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"

#include <cstdio>
#include <cstring>
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Win32/Window.h"

int32_t g_DisplayResetCountdown = 0;

namespace {
bool s_started = false;
bool s_inFrame = false;
bool s_linearFiltering = false;
int64_t s_lastPresentTime = 0;
int64_t s_framesPresented = 0;
}  // namespace

bool GR_D3D_Init(int32_t width, int32_t height, uint32_t windowFlags) {
  if (!Window_Exists()) return false;
  s_started = true;
  s_inFrame = false;
  s_framesPresented = 0;
  return true;
}

bool GR_D3D_IsStarted() { return s_started; }

bool Graphics_Start() {
  g_pSilentConsole->Output("GR_D3D_Init()\n");
  if (!GR_D3D_Init(Window_GetWidth(), Window_GetHeight(), g_WindowFlags)) return false;
  // Tileset and sprite textures join here once those tables exist.
  g_pSilentConsole->Output("Tileset_InitTextures()\n");
  g_pSilentConsole->Output("Sprite_InitTextures()\n");
  return true;
}

bool Graphics_BeginFrame() {
  if (!s_started) return false;
  s_inFrame = true;
  return true;
}

void Graphics_Clear(uint32_t colour) {}

void Graphics_Present(bool flag) {
  if (!s_started) return;
  s_inFrame = false;
  ++s_framesPresented;
  s_lastPresentTime = Timer_GetMicroseconds();
}

int64_t Graphics_LastPresentTime() { return s_lastPresentTime; }
int64_t Graphics_FramesPresented() { return s_framesPresented; }

bool Graphics_GetTextureFiltering() { return s_linearFiltering; }
void Graphics_SetTextureFiltering(bool linear) { s_linearFiltering = linear; }

void Display_Shutdown() {
  s_started = false;
  s_inFrame = false;
  g_DisplayResetCountdown = 0;
}

namespace {
constexpr int32_t kLogTexts = 64;
constexpr int32_t kLogVertices = 4096;
NullDrawText s_texts[kLogTexts];
int32_t s_textCount = 0;
NullVertex s_vertices[kLogVertices];
int32_t s_vertexCount = 0;
NullVertex s_spill[64];
int32_t s_overlayDepth = 0;
int32_t s_outsideOverlay = 0;
}  // namespace

void Text_Draw(float x, float y, const char* text, int32_t, int32_t) {
  if (s_textCount >= kLogTexts) return;
  NullDrawText& t = s_texts[s_textCount++];
  t.x = x;
  t.y = y;
  snprintf(t.text, sizeof t.text, "%s", text ? text : "");
}

int32_t Text_Width(const char* text, int32_t, int32_t, int32_t) {
  return text ? (int32_t)strlen(text) * NULL_FONT_ADVANCE : 0;
}

NullVertex* VertexBuilder_AllocVerts(int32_t, int32_t, int32_t, int32_t count) {
  if (s_overlayDepth == 0) s_outsideOverlay += count;
  if (count <= 0) return s_spill;
  if (s_vertexCount + count > kLogVertices) return count <= 64 ? s_spill : nullptr;
  NullVertex* out = &s_vertices[s_vertexCount];
  s_vertexCount += count;
  return out;
}

void Overlay_BeginWindowDraw() { ++s_overlayDepth; }
void Overlay_EndWindowDraw() {
  if (s_overlayDepth > 0) --s_overlayDepth;
}

int32_t NullDraw_TextCount() { return s_textCount; }
const NullDrawText* NullDraw_Text(int32_t i) { return i >= 0 && i < s_textCount ? &s_texts[i] : nullptr; }
int32_t NullDraw_VertexCount() { return s_vertexCount; }
const NullVertex* NullDraw_Vertex(int32_t i) { return i >= 0 && i < s_vertexCount ? &s_vertices[i] : nullptr; }
int32_t NullDraw_VerticesOutsideOverlay() { return s_outsideOverlay; }
void NullDraw_Clear() { s_textCount = s_vertexCount = s_outsideOverlay = 0; }
