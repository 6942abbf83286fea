// The sprite table: every sprite by index with its name, a name map, and
// the SPRT chunk of the game data file. The table serves the collision code
// as its sprite source. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

class CSprite;

// The asset reference type of sprites.
constexpr uint32_t REF_TYPE_SPRITE = 0x1000001;

// Null for an index outside the table or an empty slot.
CSprite* Sprite_Get(int32_t index);
bool Sprite_Exists(int32_t index);
// Slots, empty ones included.
int32_t Sprite_GetCount();
// Index of the sprite with exactly that name, -1 when none.
int32_t Sprite_Find(const char* name);
// The name of an existing sprite, else "<undefined>".
const char* Sprite_GetName(int32_t index);
// Appends the index of every existing sprite, ascending.
void Sprite_ListIndices(std::vector<int32_t>* out);
// Appends an empty sprite named name (null: "__newsprite<index>"); returns
// its index.
int32_t Sprite_New(const char* name);
// Deletes one sprite; its slot stays empty. False for an empty slot or an
// index outside the table.
bool Sprite_Delete(int32_t index);
// The runner interface's sprite maker: a new unnamed sprite whose index goes
// to *index; returns a new 20-byte record {index, c, a, b, d} (engine
// memory, the caller frees it).
int32_t* Sprite_CreateForExtension(int32_t* index, int32_t a, int32_t b, int32_t c, int32_t d);

// SPRT loader: fills the table; false after a report for a chunk whose
// counts or offsets do not fit it (the table is then left empty).
bool Sprite_LoadChunk(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart);
// Empties the table (before the game data is read) and makes the table the
// collision code's sprite source when none is installed.
void Sprite_Init();
// Frees every sprite and name (game end).
void Sprite_FreeAll();
// Registers the SPRT loader with the data-file reader.
void Sprite_RegisterChunk();
