#include "VU_Raveru/Files/Object/Event_Names.h"

#include <cstdio>

#include "VU_Raveru/Files/Object/Object_Names.h"

namespace {
char s_eventName[512];
char s_keyName[64];

const char* MouseName(int32_t n) {
  static const char* const kButtons[] = {"Left Button",   "Right Button",   "Middle Button",   "No Button",
                                         "Left Pressed",  "Right Pressed",  "Middle Pressed",  "Left Released",
                                         "Right Released", "Middle Released", "Mouse Enter",   "Mouse Leave"};
  static const char* const kJoy1[] = {"Joystick 1 Left", "Joystick 1 Right", "Joystick 1 Up", "Joystick 1 Down"};
  static const char* const kJoy1Buttons[] = {"Joystick 1 Button 1", "Joystick 1 Button 2", "Joystick 1 Button 3",
                                             "Joystick 1 Button 4", "Joystick 1 Button 5", "Joystick 1 Button 6",
                                             "Joystick 1 Button 7", "Joystick 1 Button 8"};
  static const char* const kJoy2[] = {"Joystick 2 Left", "Joystick 2 Right", "Joystick 2 Up", "Joystick 2 Down"};
  static const char* const kJoy2Buttons[] = {"Joystick 2 Button 1", "Joystick 2 Button 2", "Joystick 2 Button 3",
                                             "Joystick 2 Button 4", "Joystick 2 Button 5", "Joystick 2 Button 6",
                                             "Joystick 2 Button 7", "Joystick 2 Button 8"};
  static const char* const kGlob[] = {"Glob Left Button",   "Glob Right Button",   "Glob Middle Button",
                                      "Glob Left Pressed",  "Glob Right Pressed",  "Glob Middle Pressed",
                                      "Glob Left Released", "Glob Right Released", "Glob Middle Released"};
  if (n >= 0 && n <= 11) return kButtons[n];
  if (n >= 16 && n <= 19) return kJoy1[n - 16];
  if (n >= 21 && n <= 28) return kJoy1Buttons[n - 21];
  if (n >= 31 && n <= 34) return kJoy2[n - 31];
  if (n >= 36 && n <= 43) return kJoy2Buttons[n - 36];
  if (n >= 50 && n <= 58) return kGlob[n - 50];
  if (n == 60) return "Mouse Wheel Up";
  if (n == 61) return "Mouse Wheel Down";
  return "<unknown>";
}

const char* OtherName(int32_t n) {
  static const char* const kFirst[] = {"Outside Room", "Intersect Boundary", "Game Start",    "Game End",
                                       "Room Start",   "Room End",           "No More Lives", "Animation End",
                                       "End Of Path",  "No More Health"};
  static const char* const kUser[] = {"User Defined 0",  "User Defined 1",  "User Defined 2",  "User Defined 3",
                                      "User Defined 4",  "User Defined 5",  "User Defined 6",  "User Defined 7",
                                      "User Defined 8",  "User Defined 9",  "User Defined 10", "User Defined 11",
                                      "User Defined 12", "User Defined 13", "User Defined 14", "User Defined 15"};
  static const char* const kOutsideView[] = {"Outside View 0", "Outside View 1", "Outside View 2", "Outside View 3",
                                             "Outside View 4", "Outside View 5", "Outside View 6", "Outside View 7"};
  static const char* const kBoundaryView[] = {"Boundary View 0", "Boundary View 1", "Boundary View 2",
                                              "Boundary View 3", "Boundary View 4", "Boundary View 5",
                                              "Boundary View 6", "Boundary View 7"};
  if (n >= 0 && n <= 9) return kFirst[n];
  if (n >= 10 && n <= 25) return kUser[n - 10];
  if (n == 30) return "Close Button";
  if (n >= 40 && n <= 47) return kOutsideView[n - 40];
  if (n >= 50 && n <= 57) return kBoundaryView[n - 50];
  if (n == 58) return "Animation Update";
  return "<unknown>";
}

const char* AsyncName(int32_t n) {
  switch (n) {
    case 60: return "Image Loaded";
    case 61: return "Sound Loaded";
    case 62: return "HTTP";
    case 63: return "Dialog";
    case 66: return "IAP";
    case 67: return "Cloud";
    case 68: return "Networking";
    case 69: return "Steam";
    case 70: return "Social";
    case 71: return "Push";
    case 72: return "Save-Load";
    case 73: return "Audio Recording";
    case 74: return "Audio Playback";
    case 75: return "System Event";
    case 80: return "Audio Playback Ended";
    default: return "<unknown>";
  }
}

const char* KeyEventName(const char* prefix, int32_t code) {
  snprintf(s_eventName, sizeof s_eventName, "%s%s%s", prefix, Key_GetName(code), " Key");
  return s_eventName;
}
}  // namespace

const char* Key_GetName(int32_t code) {
  switch (code) {
    case 0: return "<no key>";
    case 1: return "<any key>";
    case 8: return "<Backspace>";
    case 9: return "<Tab>";
    case 13: return "<Enter>";
    case 16: return "<Shift>";
    case 17: return "<Ctrl>";
    case 18: return "<Alt>";
    case 27: return "<Escape>";
    case 32: return "<Space>";
    case 33: return "<Page Up>";
    case 34: return "<Page Down>";
    case 35: return "<End>";
    case 36: return "<Home>";
    case 37: return "<Left>";
    case 38: return "<Up>";
    case 39: return "<Right>";
    case 40: return "<Down>";
    case 45: return "<Insert>";
    case 46: return "<Delete>";
    case 106: return "Keypad *";
    case 107: return "Keypad +";
    case 109: return "Keypad -";
    case 110: return "Keypad .";
    case 111: return "Keypad /";
    default: break;
  }
  if ((code >= 48 && code <= 57) || (code >= 65 && code <= 90)) {
    snprintf(s_keyName, sizeof s_keyName, "%c-key", static_cast<char>(code));
    return s_keyName;
  }
  if (code >= 96 && code <= 105) {
    snprintf(s_keyName, sizeof s_keyName, "Keypad-%d", code - 96);
    return s_keyName;
  }
  if (code >= 112 && code <= 123) {
    snprintf(s_keyName, sizeof s_keyName, "F%d", code - 111);
    return s_keyName;
  }
  return "<unknown>";
}

const char* Event_GetName(int32_t type, int32_t number) {
  switch (type) {
    case 0: return "Create Event";
    case 1: return "Destroy Event";
    case 2:
      snprintf(s_eventName, sizeof s_eventName, "Alarm Event for alarm %d", number);
      return s_eventName;
    case 3:
      snprintf(s_eventName, sizeof s_eventName, " Step Event%d", number);
      return s_eventName;
    case 4:
      snprintf(s_eventName, sizeof s_eventName, " Step Event%s", Object_GetName(number));
      return s_eventName;
    case 5: return KeyEventName("Keyboard Event for ", number);
    case 6:
      snprintf(s_eventName, sizeof s_eventName, "%s%s", "Mouse Event for ", MouseName(number));
      return s_eventName;
    case 7:
      if (number >= 60 && number <= 80) {
        snprintf(s_eventName, sizeof s_eventName, "Async Event: %s", AsyncName(number));
      } else {
        snprintf(s_eventName, sizeof s_eventName, "%s%s", "Other Event: ", OtherName(number));
      }
      return s_eventName;
    case 8: return "Draw Event";
    case 9: return KeyEventName("Key Press Event for ", number);
    case 10: return KeyEventName("Key Release Event for ", number);
    case 14: return "PreCreate Event";
    default: return "<Unknown Event>";
  }
}
