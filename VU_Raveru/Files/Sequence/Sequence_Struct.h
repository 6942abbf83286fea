// Plain-struct set-up used by objects that behave as structs.
#pragma once

class XevObjectBase;
struct RValue;

// Makes the object a plain struct: class "Object", the struct hooks, the
// shared struct prototype.
void Struct_InitPlain(XevObjectBase* obj);
// Makes v (released first) a new plain struct and returns its object.
XevObjectBase* Struct_NewPlain(RValue* v);
