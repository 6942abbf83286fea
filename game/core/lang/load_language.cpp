#include "game/core/Lang.h"

// Loads entry index of language_index into lang_string. Only the file of
// the installation folder counts: the file builtins would read a file of
// the same name in the save folder in its place, so such a file makes the
// load fail (the texts stay as they were). Without a language list (the
// boot object builds it) nothing is loaded.
QTX_SCRIPT_FILE(load_language)
QTX_GLOBAL(language_index);
QTX_GLOBAL(lang_string);
QTX_GLOBAL(used_logo_spr);
QTX_GLOBAL(asia_swap);
QTX_BUILTIN_VAR(game_save_id);

QTX_SCRIPT(load_language) {
  V index = round(arg(0));
  if (!language_index.Exists()) return V(false);
  if (index < 0) return V(false);
  if (index >= ds_list_size(language_index)) return V(false);
  V entry = ds_list_find_value(language_index, index);
  V code = entry[1];
  if (entry[2]) {
    used_logo_spr = 1673;
    asia_swap = 1;
  } else {
    used_logo_spr = 1672;
    asia_swap = 0;
  }
  V name = "language/lang_" + string(code) + ".txt";
  if (file_exists(game_save_id + name)) {
    show_debug_message("Language file " + name + " in the save folder is not used");
    return V(false);
  }
  if (!file_exists(name)) return V(false);
  lang_string = array_create(5061, "");
  V file = file_text_open_read(name);
  for (V i = 1; i <= 5060; ++i) {
    if (file_text_eof(file)) break;
    V text = file_text_read_string(file);
    lang_string[i] = string_delete_safe(text, 1024, string_length(text));
    file_text_readln(file);
    if (file_text_eof(file)) break;
  }
  lang_string[1] = "";
  file_text_close(file);
  return V(true);
}
