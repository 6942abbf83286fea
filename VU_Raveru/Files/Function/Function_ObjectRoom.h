// The object and room builtins of the resource family.
#pragma once

// object_* and room_* (room_get_info, room_instance_add ...).
void ObjectRoom_AddBuiltins();
