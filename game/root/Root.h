// The persistent root object obj_global: what its events share with
// sources of their own.
#pragma once
#include "game/qtx/Script.h"

// Builds the global table pseudoran: 64 fixed rows of 64 numbers.
void pseudoran_build();
