// Tile kinds: the whole numbers that the grid layers hold (0 nothing;
// 1 to 50 block layer, 256 to 287 floor layer, 512 to 519 object layer,
// 768 the wrap marker in the block or floor layer).
#pragma once
#include <cstdint>

// Block layer.
constexpr int64_t TILE_HARD = 1;
constexpr int64_t TILE_SOFT = 2;
constexpr int64_t TILE_SOFT_DOUBLE = 3;
constexpr int64_t TILE_PRESSURE_BLOCK = 4;
constexpr int64_t TILE_DOOR = 5;
constexpr int64_t TILE_MINE_CART = 6;
constexpr int64_t TILE_SPRING = 7;
constexpr int64_t TILE_WARP = 8;
constexpr int64_t TILE_SOLID_9 = 9;
constexpr int64_t TILE_GRASS = 10;
constexpr int64_t TILE_SIGNAL_OPEN = 11;
constexpr int64_t TILE_SIGNAL_HALF = 12;
constexpr int64_t TILE_SIGNAL_CLOSED = 13;
constexpr int64_t TILE_HARD_RANDOM = 14;
constexpr int64_t TILE_FIXED_GIMMICK = 15;
constexpr int64_t TILE_MAGNET = 16;
constexpr int64_t TILE_HOLE = 17;
constexpr int64_t TILE_TONGUE_BLOCK = 18;
constexpr int64_t TILE_POLLEN_BALL = 19;
constexpr int64_t TILE_FOUNTAIN_SPRING = 20;
constexpr int64_t TILE_PIPE_DOWN = 21;
constexpr int64_t TILE_PIPE_RIGHT = 22;
constexpr int64_t TILE_PIPE_UP = 23;
constexpr int64_t TILE_PIPE_LEFT = 24;
constexpr int64_t TILE_PROTRUSION = 25;
constexpr int64_t TILE_PITFALL = 26;
constexpr int64_t TILE_BOOM_BOX = 27;
constexpr int64_t TILE_ITEM_HERE = 28;
constexpr int64_t TILE_REFLECTOR = 29;
constexpr int64_t TILE_CLATTERING_BOX = 30;
constexpr int64_t TILE_GOALPOST = 31;
constexpr int64_t TILE_CHOCOLATE_WARP = 32;
constexpr int64_t TILE_PIPE = 33;
constexpr int64_t TILE_TRIGGER_PIT = 34;
constexpr int64_t TILE_WALL_FIXTURE = 35;
constexpr int64_t TILE_BOMB_CONVEYOR = 36;
constexpr int64_t TILE_BOMB_PASSAGE = 37;
constexpr int64_t TILE_SOFT_38 = 38;
constexpr int64_t TILE_FIRE = 39;
constexpr int64_t TILE_SOLID_40 = 40;
constexpr int64_t TILE_RING_ROPE = 41;
constexpr int64_t TILE_PASS_BLOCK_42 = 42;
constexpr int64_t TILE_HOOP = 43;
constexpr int64_t TILE_SOFT_44 = 44;
constexpr int64_t TILE_SUNK_CLOUD = 45;
constexpr int64_t TILE_LADDER_TRAPDOOR = 46;
constexpr int64_t TILE_UPPER_PITFALL = 47;
constexpr int64_t TILE_COLUMN = 49;
constexpr int64_t TILE_COLUMN_ACTIVE = 50;
// Floor layer.
constexpr int64_t TILE_CONVEYOR = 256;
constexpr int64_t TILE_CURVE_MARK = 257;
constexpr int64_t TILE_NONSET = 258;
constexpr int64_t TILE_POWER_FLOOR = 259;
constexpr int64_t TILE_TRAPDOOR = 260;
constexpr int64_t TILE_SURPRISE_FLOOR = 263;
constexpr int64_t TILE_BOOST = 264;
constexpr int64_t TILE_SEESAW_FLOOR = 265;
constexpr int64_t TILE_PAUSE_PANEL = 266;
constexpr int64_t TILE_SPEED_CHANGE = 267;
constexpr int64_t TILE_OIL_TRENCH = 268;
constexpr int64_t TILE_OIL_BURNING = 269;
constexpr int64_t TILE_FLOWER_FLOOR = 270;
constexpr int64_t TILE_POLLEN_LAKE = 271;
constexpr int64_t TILE_GOAL = 272;
constexpr int64_t TILE_ITEM_DIE_POINT = 273;
constexpr int64_t TILE_SPRING_PAD = 274;
constexpr int64_t TILE_STREET = 275;
constexpr int64_t TILE_CONVEYOR_2 = 276;
constexpr int64_t TILE_REFLECTING_WALL = 277;
constexpr int64_t TILE_MUTUAL_LAUNCH = 278;
constexpr int64_t TILE_NUTCRACKER = 279;
constexpr int64_t TILE_CANAL_PLATFORM = 280;
constexpr int64_t TILE_HONEY = 281;
constexpr int64_t TILE_WEAK_HONEY = 282;
constexpr int64_t TILE_HOOP_HOLE = 283;
constexpr int64_t TILE_SPIKE = 284;
constexpr int64_t TILE_SINKING_CLOUD = 285;
constexpr int64_t TILE_SUNK_CLOUD_FLOOR = 286;
constexpr int64_t TILE_ENEMY_SPAWN = 287;
// Object layer.
constexpr int64_t TILE_BOMB = 512;
constexpr int64_t TILE_EXPLOSION = 513;
constexpr int64_t TILE_ITEM = 514;
constexpr int64_t TILE_AVENGER = 515;
constexpr int64_t TILE_MOUNT_BLOCKER_ACTIVE = 516;
constexpr int64_t TILE_SEESAW = 517;
constexpr int64_t TILE_VINE = 518;
constexpr int64_t TILE_MOUNT_BLOCKER = 519;
// Block or floor layer.
constexpr int64_t TILE_WRAP = 768;
// Any layer: nothing on it.
constexpr int64_t TILE_NONE = 0;
