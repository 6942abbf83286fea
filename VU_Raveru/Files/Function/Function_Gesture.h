// The gesture settings builtins: gesture_* and gesture_get_*.
#pragma once

void Gesture_AddBuiltins();
