// The object property protocol and the conversions of the script-object
// model; the default text of a struct.
#pragma once
#include "VU_Raveru/Files/Code/RValue.h"

void Struct_FormatText(RValue* result, XevObjectBase* obj);
