// Language files and text lookup: the texts of the loaded language in the
// global array lang_string, looked up by id with argument tags, button
// tags, line breaks and optional sections.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(load_language)
QTX_DECLARE_SCRIPT(lang)
QTX_DECLARE_SCRIPT(lang1)
QTX_DECLARE_SCRIPT(lang2)
QTX_DECLARE_SCRIPT(lang2n)
QTX_DECLARE_SCRIPT(langn)
QTX_DECLARE_SCRIPT(langb)
QTX_DECLARE_SCRIPT(lang2b)
QTX_DECLARE_SCRIPT(langt)
QTX_DECLARE_SCRIPT(string_delete_safe)

// The text of an id: rounded, clamped to the table and truncated; the
// empty string while no language was ever loaded.
V lang_text(const V& id);
// The two characters backslash and n become line feeds.
V lang_breaks(const V& text);
// The button tags become their button characters.
V lang_buttons(const V& text);
