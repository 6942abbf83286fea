#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"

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
