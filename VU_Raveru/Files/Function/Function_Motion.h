// The motion builtins: motion_set, motion_add, move_towards_point,
// move_snap, move_wrap, move_random, move_contact_*, move_outside_*,
// move_bounce_*, move_and_collide, path_start and path_end. Each moves the
// calling instance; a caller that is not an instance is reported and left
// alone.
#pragma once
#include "VU_Raveru/Files/Code/RValue.h"

void F_MotionSet(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MotionAdd(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MoveTowardsPoint(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MoveSnap(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MoveWrap(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MoveRandom(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MoveContactSolid(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MoveContactAll(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MoveOutsideSolid(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MoveOutsideAll(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MoveBounceSolid(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MoveBounceAll(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MoveAndCollide(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_PathStart(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_PathEnd(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
