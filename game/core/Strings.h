// Text and small conversion utilities: the sprite-font character map,
// wrapping and shortening to a pixel width, colour tags and spaces,
// minutes and seconds, typed numbers.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(get_shared_stringmap)
QTX_DECLARE_SCRIPT(split_text_strings)
QTX_DECLARE_SCRIPT(string_compress)
QTX_DECLARE_SCRIPT(string_remove_colortags)
QTX_DECLARE_SCRIPT(string_remove_surrounding_spaces)
QTX_DECLARE_SCRIPT(string_split_into_array_by_newlines)
QTX_DECLARE_SCRIPT(sort_string_length)
QTX_DECLARE_SCRIPT(minute_seconds_string)
QTX_DECLARE_SCRIPT(remove_ds_list_element)
QTX_DECLARE_SCRIPT(try_real)
