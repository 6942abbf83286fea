// Names of the timeline table: a name per slot, either a text inside the
// data file's image (not owned) or a copy the table owns.
#pragma once
#include <cstdint>

// Makes the table hold count empty timelines named by the list (kept, not
// copied; a null entry leaves its slot empty). Null and 0 clear the table.
void TimeLine_SetNameTable(const char* const* names, int32_t count);
// The timeline's name, or "<undefined>" when there is no such timeline.
const char* TimeLine_GetName(int32_t index);

// The table's name slots (used by the timeline table).
void TimeLine_NamesResize(int32_t count);
int32_t TimeLine_NamesCount();
// Sets a slot (freeing an owned name it held); owned names are freed with
// the slot.
void TimeLine_NameSet(int32_t index, const char* name, bool owned);
// The stored name or null.
const char* TimeLine_NameRaw(int32_t index);
void TimeLine_NamesFree();
