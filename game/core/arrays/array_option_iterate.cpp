#include "game/core/Arrays.h"

// The element step places after value in the option array, wrapping at
// both ends. A value that is not among the options (a setting from an
// edited file) is reported on the debug console and answered with the
// first option, or kept when there is none, so that the game goes on.
QTX_SCRIPT_FILE(array_option_iterate)

QTX_SCRIPT(array_option_iterate) {
  const V& options = arg(0);
  V value = arg(1), step = arg(2);
  V found = -1;
  V n = array_length(options);
  for (V i = 0; i < n; ++i) {
    if (options[i] == value) {
      found = i;
      break;
    }
  }
  if (found != -1) {
    V j = (ceil(abs(step) / n) * n + n + found + step) % n;
    return options[j];
  }
  show_debug_message("array_option_iterate error - value " + string(value) + " not found in array " +
                     string(options));
  if (n > 0) return options[0];
  return value;
}
