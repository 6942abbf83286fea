// Plain-struct set-up used by objects that behave as structs.
#pragma once

class XevObjectBase;

// Makes the object a plain struct: class "Object", the struct hooks, the
// shared struct prototype.
void Struct_InitPlain(XevObjectBase* obj);
