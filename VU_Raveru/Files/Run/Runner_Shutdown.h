// The game's shutdown: frees every subsystem in a fixed order.
#pragma once

void Runner_Shutdown();
