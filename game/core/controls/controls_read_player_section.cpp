#include "game/core/Controls.h"
#include "game/core/Settings.h"

QTX_GLOBAL(in_type);
QTX_GLOBAL(in_type2);
QTX_GLOBAL(in_sensitivity);
QTX_GLOBAL(in_button);

void controls_read_player_section(const V& player) {
  V section = "PLAYER" + string(player + 1);
  in_type[player] = ini_read_sane_int(section, "type", 0, array(0, 2, 3, 1));
  in_type2[player] = ini_read_range_int(section, "type2", 0, -63, 63);
  in_sensitivity[player] = clamp(ini_read_real(section, "sensitivity", 0.3), 0.05, 0.95);
  for (V b = 0; b < 11; ++b) {
    V codes = in_button[player][b];
    V i = 0;
    for (V n = 0; n < 32; ++n) {
      V key = "key" + string(b) + "_" + string(n);
      if (ini_key_exists(section, key)) {
        codes[i] = round(ini_read_real(section, key, 0));
        in_button[player][b] = codes;
        ++i;
      }
    }
  }
}
