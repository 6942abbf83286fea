// Copies of variables to a depth: arrays, structs and methods are copied
// container by container, shared references stay shared and cycles stay
// cycles, and methods bound to a copied object are bound to its copy.
#pragma once
#include <cstdint>

class XevObjectBase;
struct RValue;

// result becomes a copy of value to the depth (0 copies the top container
// and shares what is inside it; depth counts container levels), methods
// bound to a copied object bound to its copy.
void VariableClone(RValue* result, const RValue* value, int32_t depth);

// Every variable of the source's own map, cloned to the depth (0 copies the
// top container and shares what is inside it), into the destination, which
// takes the source's place for the methods bound to the source.
void CloneVariables(XevObjectBase* destination, XevObjectBase* source, int32_t depth);
