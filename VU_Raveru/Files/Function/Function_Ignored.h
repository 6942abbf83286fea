// Builtins of other platforms' services (notifications, achievements,
// consoles, ...): accepted and answered with a fixed value, nothing done.
#pragma once

struct RValue;
class CInstance;

// Result real 0.
void Stub_ReturnZero(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
// Result real -1.
void Stub_ReturnMinusOne(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);

void Ignored_AddBuiltins();
