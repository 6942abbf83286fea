#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"

#include <cstdio>
#include <cstring>
#include <vector>
#include "VU_Raveru/Files/Background/Tileset.h"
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
float s_matrices[GR_MATRIX_COUNT][16] = {
    {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
    {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
    {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
int32_t s_targetWidth = -1, s_targetHeight = -1;
}  // namespace

void GR_D3D_GetMatrix(int32_t which, float out[16]) {
  if (which < 0 || which >= GR_MATRIX_COUNT) return;
  memcpy(out, s_matrices[which], sizeof(s_matrices[which]));
}

void GR_D3D_SetMatrix(int32_t which, const float m[16]) {
  if (which < 0 || which >= GR_MATRIX_COUNT) return;
  memcpy(s_matrices[which], m, sizeof(s_matrices[which]));
}

void GR_D3D_GetRenderTargetSize(int32_t* width, int32_t* height) {
  *width = s_targetWidth >= 0 ? s_targetWidth : Window_GetWidth();
  *height = s_targetHeight >= 0 ? s_targetHeight : Window_GetHeight();
}

void GR_D3D_SetRenderTargetSize(int32_t width, int32_t height) {
  s_targetWidth = width;
  s_targetHeight = height;
}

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
  g_pSilentConsole->Output("Tileset_InitTextures()\n");
  Tileset_CreateTextures();
  // Sprites make their frame textures once the device makes textures.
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

bool GR_Surface_Exists(int32_t) { return false; }

void Display_Shutdown() {
  s_started = false;
  s_inFrame = false;
  g_DisplayResetCountdown = 0;
}

namespace {
constexpr int32_t kLogTexts = 64;
NullDrawText s_texts[kLogTexts];
int32_t s_textCount = 0;
struct Batch {
  std::vector<uint8_t> bytes;
  int32_t count = 0;
  int32_t primitive = 0;
};
Batch& LastBatch() {
  static Batch batch;
  return batch;
}
int32_t s_vertexCount = 0;
int32_t s_overlayDepth = 0;
int32_t s_outsideOverlay = 0;
uint32_t s_colour = 0xFFFFFFFFu;  // white, opaque
float s_depth = 0.0f;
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

void* VertexBuilder_AllocVerts(int32_t primitiveType, void* /*texture*/, int32_t vertexSize, int32_t count) {
  if (vertexSize <= 0 || count <= 0) return nullptr;
  if (s_overlayDepth == 0) s_outsideOverlay += count;
  s_vertexCount += count;
  Batch& b = LastBatch();
  b.bytes.assign(static_cast<size_t>(vertexSize) * static_cast<size_t>(count), 0);
  b.count = count;
  b.primitive = primitiveType;
  return b.bytes.data();
}

void* GR_Draw_LineTexture() { return nullptr; }

void Overlay_BeginWindowDraw() { ++s_overlayDepth; }
void Overlay_EndWindowDraw() {
  if (s_overlayDepth > 0) --s_overlayDepth;
}

uint32_t GR_Draw_Get_Colour() { return s_colour; }
void GR_Draw_Set_Colour(uint32_t colour) { s_colour = colour; }
float GR_Draw_Get_Depth() { return s_depth; }
void GR_Draw_Set_Depth(float depth) { s_depth = depth; }

int32_t NullDraw_TextCount() { return s_textCount; }
const NullDrawText* NullDraw_Text(int32_t i) { return i >= 0 && i < s_textCount ? &s_texts[i] : nullptr; }
int32_t NullDraw_VertexCount() { return s_vertexCount; }
int32_t NullDraw_VerticesOutsideOverlay() { return s_outsideOverlay; }

const uint8_t* NullDraw_LastBatch(int32_t* count, int32_t* primitiveType) {
  Batch& b = LastBatch();
  if (count) *count = b.count;
  if (primitiveType) *primitiveType = b.primitive;
  return b.count > 0 ? b.bytes.data() : nullptr;
}

void NullDraw_Clear() {
  s_textCount = s_vertexCount = s_outsideOverlay = 0;
  LastBatch() = Batch();
}

// ---------------------------------------------------------------------------
// Render states

RenderStateManager g_RenderStateManager;

void RenderStateManager::SetRenderState(int32_t index, int32_t value) {
  if (index < 0 || index >= RENDER_STATE_COUNT || m_values[index] == value) return;
  m_values[index] = value;
  m_dirty |= uint64_t{1} << index;
}

int32_t RenderStateManager::GetRenderState(int32_t index) const {
  return index >= 0 && index < RENDER_STATE_COUNT ? m_values[index] : 0;
}

bool RenderStateManager::IsDirty(int32_t index) const {
  return index >= 0 && index < RENDER_STATE_COUNT && (m_dirty >> index & 1) != 0;
}
