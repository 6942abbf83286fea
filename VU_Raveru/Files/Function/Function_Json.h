// JSON text of script values over json-c: the mapping of every value kind to
// json-c objects and back, with the text markers of what JSON cannot hold
// ("@@nan$$", "@@infinity$$", "@@-infinity$$", "@i64@%llx$i64$" and
// "@ref type(index)"); ds_maps and ds_lists to JSON and back (nested by
// their marks); the json_* builtins.
#pragma once
#include <cstdint>

#include "VU_Raveru/Files/Code/RValue.h"

struct json_object;
class CDS_Map;

// The trailing-text check of json_parse and RValue_FromJsonText: on unless
// the game options turn it off (bit 30 of their flags).
extern bool g_fJsonParsingSwitch;

// --- values to JSON ------------------------------------------------------------

// A json-c object of a value (null for JSON null). key is handed to the
// stringify filter (null as the empty text). Containers met again within
// themselves, and marked structures that are gone, give null.
json_object* RValue_ToJsonObject(const char* key, const RValue* value);
// An object of the map's entries in walk order (keys that are not strings
// by their text form).
json_object* DsMap_ToJsonObject(const CDS_Map* map);
// Under DsMutex: *text (engine allocator, freed first) becomes the map's
// JSON text with json-c's spaced form; nothing for a map that is not there.
void DsMap_ToJsonText(int32_t mapIndex, char** text);

// --- JSON to values ------------------------------------------------------------

// out becomes the value of a json-c object: objects become structs of class
// "___struct___", arrays arrays; marker strings are decoded unless the
// keep-markers switch of json_parse is on; the parse filter runs last.
void RValue_FromJsonObject(RValue* out, const char* key, json_object* object);
// Parses and converts like json_parse with the current settings; false on
// a parse failure (Json_LastParseError tells why), reporting nothing.
// Null text gives true and undefined.
bool RValue_FromJsonText(RValue* out, const char* text);
const char* Json_LastParseError();

// Parses text; -1 when it does not parse. Under DsMutex a negative index
// makes a new map (its index returned); a live map index takes the members
// (present keys keep their values) and -1 is returned.
int32_t DsMap_FromJsonText(const char* text, int32_t mapIndex);
// New structures in new slots from a JSON object or array; their indices.
int32_t DsMap_CreateFromJsonObject(json_object* object);
int32_t DsList_CreateFromJsonArray(json_object* array);
// The value of a JSON scalar as the data-structure decoding takes it
// (booleans become reals).
void RValue_FromJsonScalar(json_object* object, RValue* out);
// out becomes the ref that "@ref type(index)" names: index -1 (-4 for an
// instance) when it names nothing alive; undefined for an unknown type.
void RValue_FromRefText(RValue* out, const char* text);
// Whether a ref of that type and index names something alive.
bool Ref_Exists(uint32_t refType, int32_t index);

// Registers json_encode, json_decode, json_stringify and json_parse, and
// makes the deferred calls of the asynchronous pass parse their argument
// texts with RValue_FromJsonText.
void Json_AddBuiltins();
