#include "game/core/Controls.h"
#include "game/core/Joystick.h"
#include "game/core/Settings.h"
#include "game/sound/Sound.h"

// One step of the setup of a local player. csetup_key: -1 reset, 0 waiting
// for the device, 1 to 11 waiting for the binding of action csetup_key - 1;
// csetup_freeze pauses the reading after each accepted or refused input.
// Binding codes: a key or button number; axis j -1 - 3j (positive side) and
// -2 - 3j (negative); library hat h -1 - 6h right, -2 - 6h left, -4 - 6h
// down, -5 - 6h up. Device and part numbers handed to the library are
// reals, as its wrappers require.
QTX_SCRIPT_FILE(controlssetup_step)
QTX_GLOBAL(in_type);
QTX_GLOBAL(in_type2);
QTX_GLOBAL(in_sensitivity);
QTX_GLOBAL(in_button);
QTX_GLOBAL(gripwire_enabled);
QTX_GLOBAL(controls_setup);
QTX_GLOBAL(tsnd_accept);
QTX_GLOBAL(tsnd_back);
QTX_GLOBAL(tsnd_disabled);
QTX_GLOBAL(tsnd_stage);
QTX_SELF(csetup_key);
QTX_SELF(csetup_freeze);
QTX_SELF(paxis);
QTX_SELF(phatx);
QTX_SELF(phaty);
QTX_SELF(pbutton);
QTX_BUILTIN_VAR(keyboard_key);
QTX_BUILTIN_VAR(game_save_id);
QTX_BUILTIN_VAR(current_time);

namespace {

V player_section(const V& player) { return "PLAYER" + string(player + 1); }
V binding_key(const V& action, const V& entry) { return "key" + string(action) + "_" + string(entry); }

void write_player_section(const V& player) {
  V section = player_section(player);
  ini_write_string(section, "type", string(in_type[player]));
  ini_write_string(section, "type2", string(in_type2[player]));
  ini_write_string(section, "sensitivity", string(in_sensitivity[player]));
  for (V a = 0; a < 11; ++a) {
    V codes = in_button[player][a];
    for (V b = 0; b < array_length(codes); ++b) ini_write_string(section, binding_key(a, b), string(codes[b]));
  }
}

}  // namespace

// Reads the device's axes and hats (and pending gamepad presses) into the
// setup's memory; true when the device is at rest.
QTX_SCRIPT(controlssetup_adapt_previous) {
  V player = arg(0), device = arg(1);
  V result = true;
  if (in_type[player] == 3) {
    for (V i = 0.0; i < joy_axes(device); ++i) {
      paxis[i] = joy_axis(device, i);
      if (abs(paxis[i]) > 0.3) result = false;
    }
    for (V i = 0.0; i < joy_hats(device); ++i) {
      phatx[i] = joy_hat_x(device, i);
      phaty[i] = joy_hat_y(device, i);
      if (abs(phatx[i]) + abs(phaty[i]) > 0.3) result = false;
    }
  } else if (in_type[player] == 2) {
    for (V i = 0.0; i < gamepad_axis_count(device); ++i) {
      paxis[i] = gamepad_axis_value(device, i);
      if (abs(paxis[i]) > 0.3) result = false;
    }
    V n = gamepad_button_count(device);
    if (array_length(pbutton) < n) pbutton = array_create(n, 0);
    for (V b = 0.0; b < n; ++b) {
      if (pbutton[b] > 0) {
        pbutton[b] -= 1;
        result = false;
      }
    }
  }
  return result;
}

QTX_SCRIPT(controlssetup_step) {
  V player = arg(0), no_cancel = arg(1);
  controls_setup = current_time;

  // Escape cancels in every state, a freeze included.
  if (keyboard_check_pressed(27)) {
    if (no_cancel) {
      sfx_play_ex(tsnd_disabled);
      return V(0);
    }
    sfx_play_ex(tsnd_back);
    ini_open(game_save_id + "config.ini");
    controls_read_player_section(player);
    ini_close();
    return V(-1);
  }

  if (csetup_freeze > 0) {
    if (csetup_key > 0 && controlssetup_adapt_previous(player, in_type2[player])) csetup_freeze = 0;
    csetup_freeze -= 1;
    return V();
  }

  if (csetup_key == -1) {
    for (V i = 0; i < 64; ++i) {
      paxis[i] = 0;
      phatx[i] = 0;
      phaty[i] = 0;
    }
    csetup_key = 0;
    return V();
  }

  // Device choice: the keyboard first, then the library's devices while it
  // is in use, else the connected gamepads.
  if (csetup_key == 0) {
    if (keyboard_check_pressed(1)) {
      if (keyboard_key == 114) {
        sfx_play_ex(tsnd_disabled);
      } else {
        in_type[player] = 1;
        csetup_key = 1;
        csetup_freeze = 30;
        sfx_play_ex(tsnd_accept);
      }
      return V();
    }
    if (gripwire_enabled) {
      for (V d = 0.0; d < joy_count(); ++d) {
        for (V b = 0.0; b < joy_buttons(d); ++b) {
          if (joy_pressed(d, b)) {
            in_type[player] = 3;
            in_type2[player] = d;
            sfx_play_ex(tsnd_accept);
            csetup_key = 1;
            csetup_freeze = 30;
            return V();
          }
        }
      }
      return V();
    }
    for (V s = 0.0; s < 12; ++s) {
      if (!gamepad_is_connected(s)) continue;
      for (V b = 0.0; b < gamepad_button_count(s); ++b) {
        if (gamepad_button_check_pressed(s, b)) {
          in_type[player] = 2;
          in_type2[player] = s;
          sfx_play_ex(tsnd_accept);
          csetup_key = 1;
          csetup_freeze = 30;
          return V();
        }
      }
    }
    return V();
  }

  // Binding of action k on the chosen device.
  V k = csetup_key - 1;
  V d = in_type2[player];
  V type = in_type[player];
  V bound = false;
  if (type == 1) {
    if (keyboard_check_pressed(1) && keyboard_key != 114) {
      in_button[player][k] = array(keyboard_key);
      bound = true;
    }
  } else if (type == 3) {
    for (V i = 0.0; i < joy_axes(d); ++i) {
      V v = joy_axis(d, i);
      if (v >= 0.8 && paxis[i] < 0.8) {
        in_button[player][k] = array(-1 - 3 * i);
        bound = true;
      }
      if (v <= -0.8 && paxis[i] > -0.8) {
        in_button[player][k] = array(-2 - 3 * i);
        bound = true;
      }
      paxis[i] = v;
    }
    for (V i = 0.0; i < joy_hats(d); ++i) {
      V x = joy_hat_x(d, i);
      V y = joy_hat_y(d, i);
      if (x > 0 && phatx[i] <= 0) {
        in_button[player][k] = array(-1 - 6 * i);
        bound = true;
      }
      if (y > 0 && phaty[i] <= 0) {
        in_button[player][k] = array(-4 - 6 * i);
        bound = true;
      }
      if (x < 0 && phatx[i] >= 0) {
        in_button[player][k] = array(-2 - 6 * i);
        bound = true;
      }
      if (y < 0 && phaty[i] >= 0) {
        in_button[player][k] = array(-5 - 6 * i);
        bound = true;
      }
      phatx[i] = x;
      phaty[i] = y;
    }
    for (V b = 0.0; b < joy_buttons(d); ++b) {
      if (joy_pressed(d, b)) {
        in_button[player][k] = array(b);
        bound = true;
      }
    }
  } else if (type == 2) {
    for (V i = 0.0; i < gamepad_axis_count(d); ++i) {
      V v = gamepad_axis_value(d, i);
      if (!bound) {
        if (v >= 0.8 && paxis[i] < 0.8) {
          in_button[player][k] = array(-1 - 3 * i);
          bound = true;
        }
        if (v <= -0.8 && paxis[i] > -0.8) {
          in_button[player][k] = array(-2 - 3 * i);
          bound = true;
        }
      }
      paxis[i] = v;
    }
    if (!bound) {
      for (V b = 0.0; b < gamepad_button_count(d); ++b) {
        if (gamepad_button_check_pressed(d, b)) pbutton[b] = 3;
        if (pbutton[b] > 0) {
          pbutton[b] -= 1;
          if (pbutton[b] <= 0) {
            in_button[player][k] = array(b);
            bound = true;
            break;
          }
        }
      }
    }
  }
  if (!bound) return V();

  if (!check_key_legality(player, k, in_button[player][k][0])) {
    sfx_play_ex(tsnd_disabled);
    csetup_freeze = 20;
    return V();
  }
  if (csetup_key < 11) {
    csetup_key += 1;
    csetup_freeze = 20;
    sfx_play_ex(tsnd_stage);
    return V();
  }
  sfx_play_ex(tsnd_accept);
  ini_open(game_save_id + "config.ini");
  write_player_section(player);
  ini_close();
  return V(1);
}
