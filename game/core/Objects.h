// Objects of the game data file that game code names, by their index in
// the file's object table.
#pragma once

constexpr int obj_fmod = 166;
constexpr int obj_online = 650;
constexpr int obj_tevlive = 880;
