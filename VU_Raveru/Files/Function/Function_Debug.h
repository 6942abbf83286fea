// The debug builtins: show_debug_message and its relatives, the debug
// overlay switches, debug_event and window_post_message.
#pragma once
#include <cstdint>

struct RValue;

// The overlay's settings that scripts change (the visibility word is the
// command line's overlay mask).
struct DebugOverlaySettings {
  uint32_t m_collapse = 0;  // per-window bits: set = collapsed
  float m_scale = 1.0f;     // 0.5 .. 4.0
  float m_alpha = 0.8f;     // 0.0 .. 1.0
  bool m_gamepad = true;    // a gamepad drives the overlay
  int32_t m_gamepadIndex = -1;  // -1: any connected gamepad
};
extern DebugOverlaySettings g_DebugOverlaySettings;
constexpr uint32_t DEBUG_OVERLAY_SHOWN = 0x40000000u;
constexpr uint32_t DEBUG_OVERLAY_MAIN = 0x2u;
constexpr uint32_t DEBUG_OVERLAY_LOG = 0x4u;

// Break into an attached debugger before an error dialog ("BreakOnError").
extern bool g_fBreakOnError;

// Prints a value as show_debug_message does.
void DebugMessage_Output(const RValue* value);
// "{0}" .. "{n-1}" in format replaced by texts; with escapes "{{" and "}}"
// give one brace.
void String_FormatPlaceholders(RValue* result, const char* format, int32_t count, const char* const* texts,
                               bool escapes);
// Registers debug_get_callstack (the interpreter's) and the family.
void Debug_AddBuiltins();
