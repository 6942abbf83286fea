// The default text of a struct (the shared struct prototype's toString).
#pragma once
#include "VU_Raveru/Files/Code/RValue.h"

void Struct_FormatText(RValue* result, XevObjectBase* obj);
