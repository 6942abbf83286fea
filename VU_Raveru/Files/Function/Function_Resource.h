// The resource family of builtins: one registrar for its groups, in the
// family's order (objects, rooms and scripts; paths; timelines; assets and
// tags). Sprite, font, texture, animation curve, sequence and effect
// builtins join it with their subsystems.
#pragma once

void Resource_AddBuiltins();
