// The camera and view builtins: cameras by id (Camera.h) and the view
// slots of the current room through the view variables' routines.
#pragma once

void Camera_AddBuiltins();
