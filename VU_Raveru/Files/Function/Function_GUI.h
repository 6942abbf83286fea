// The GUI and application-surface builtins: GUI size and maximising, the
// application surface switches and position, raw and GUI mouse positions,
// virtual keys.
#pragma once

void GUI_AddBuiltins();
