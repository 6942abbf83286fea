#include "game/core/Controls.h"
#include "game/core/Joystick.h"

QTX_SCRIPT_FILE(controlssetup_init)
QTX_SELF(csetup_key);
QTX_SELF(csetup_freeze);
QTX_SELF(pbutton);

QTX_SCRIPT(controlssetup_init) {
  joy_find();
  csetup_key = -1;
  csetup_freeze = 0;
  pbutton = array();
  return V();
}
