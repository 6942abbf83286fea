// The motion builtins: motion_set, motion_add, move_towards_point,
// move_snap, move_wrap, move_random, move_contact_*, move_outside_*,
// move_bounce_*, move_and_collide, path_start and path_end. Each moves the
// calling instance; a caller that is not an instance is reported and left
// alone.
#pragma once
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Function/Function_Table.h"

BUILTIN(F_MotionSet);
BUILTIN(F_MotionAdd);
BUILTIN(F_MoveTowardsPoint);
BUILTIN(F_MoveSnap);
BUILTIN(F_MoveWrap);
BUILTIN(F_MoveRandom);
BUILTIN(F_MoveContactSolid);
BUILTIN(F_MoveContactAll);
BUILTIN(F_MoveOutsideSolid);
BUILTIN(F_MoveOutsideAll);
BUILTIN(F_MoveBounceSolid);
BUILTIN(F_MoveBounceAll);
BUILTIN(F_MoveAndCollide);
BUILTIN(F_PathStart);
BUILTIN(F_PathEnd);
