// Where each kind of mover may go on the stage grid and what stands on a
// tile: the accessible_* predicates (bombers, bombs, flames, special bombs,
// NPCs, items, soft blocks, orbs, spawn, respawn and pressure-block tiles),
// the is_*_on_spot queries, and the hazards that hit a tile or a point.
// The caller (self) is the mover whose passage is asked.
#pragma once
#include "game/qtx/Script.h"

// Bombers.
QTX_DECLARE_SCRIPT(accessible_bomber)
QTX_DECLARE_SCRIPT(accessible_bomber_unsafe)
QTX_DECLARE_SCRIPT(accessible_bomber_no_bad_item)
QTX_DECLARE_SCRIPT(accessible_bomber_safe)
QTX_DECLARE_SCRIPT(accessible_bomber_kick)

// Occupants of a tile and items of the match.
QTX_DECLARE_SCRIPT(is_bomber_on_spot)
QTX_DECLARE_SCRIPT(is_npc_on_spot)
QTX_DECLARE_SCRIPT(is_item_on_spot)
QTX_DECLARE_SCRIPT(is_item_on_spot_unsafe)
QTX_DECLARE_SCRIPT(is_good_item_on_spot)
QTX_DECLARE_SCRIPT(is_item_on_stage)
QTX_DECLARE_SCRIPT(is_item_banned_right_now)
QTX_DECLARE_SCRIPT(is_soft_on_spot)
QTX_DECLARE_SCRIPT(is_soft_on_spot_unsafe)
QTX_DECLARE_SCRIPT(is_tile_allowing_shadows)
QTX_DECLARE_SCRIPT(is_tile_allowing_shadows_unsafe)

// Bombs and flames on a tile.
QTX_DECLARE_SCRIPT(is_bomb_on_spot)
QTX_DECLARE_SCRIPT(is_bomb_on_spot_account_for_coverup)
QTX_DECLARE_SCRIPT(is_bomb_on_spot_unsafe)
QTX_DECLARE_SCRIPT(is_online_bomb_on_spot)
QTX_DECLARE_SCRIPT(is_online_punchable_bomb_on_spot)
QTX_DECLARE_SCRIPT(is_mine_bomb_burrowed_on_spot)
QTX_DECLARE_SCRIPT(is_tile_marble_bomb_compatible)
QTX_DECLARE_SCRIPT(is_explosion_on_spot)
QTX_DECLARE_SCRIPT(is_explosion_on_spot_unsafe)

// Bombs.
QTX_DECLARE_SCRIPT(accessible_bomb)
QTX_DECLARE_SCRIPT(accessible_bomb_unsafe)
QTX_DECLARE_SCRIPT(accessible_bomb_online_bomber)
QTX_DECLARE_SCRIPT(accessible_bomb_ground)
QTX_DECLARE_SCRIPT(accessible_bomb_nobomber)
QTX_DECLARE_SCRIPT(accessible_bomb_nobomber_unsafe)
QTX_DECLARE_SCRIPT(accessible_bomb_conjure)

// Flames.
QTX_DECLARE_SCRIPT(accessible_explosion)
QTX_DECLARE_SCRIPT(accessible_explosion_account_for_coverup)
QTX_DECLARE_SCRIPT(accessible_explosion_unsafe)
QTX_DECLARE_SCRIPT(accessible_explosion_unsafe_account_for_coverup)

// Special bombs.
QTX_DECLARE_SCRIPT(accessible_dodge_bomb)
QTX_DECLARE_SCRIPT(accessible_line_bomb)
QTX_DECLARE_SCRIPT(accessible_zizir_rocket)

// NPCs, items, soft blocks and orbs.
QTX_DECLARE_SCRIPT(accessible_ground_npc)
QTX_DECLARE_SCRIPT(accessible_hover_npc)
QTX_DECLARE_SCRIPT(accessible_npc)
QTX_DECLARE_SCRIPT(accessible_item)
QTX_DECLARE_SCRIPT(accessible_soft)
QTX_DECLARE_SCRIPT(accessible_lighting_orb)

// Spawn, respawn and pressure-block tiles.
QTX_DECLARE_SCRIPT(accessible_bomber_spawn)
QTX_DECLARE_SCRIPT(accessible_respawn)
QTX_DECLARE_SCRIPT(accessible_pressure)

// Hazards on a tile or at a point.
QTX_DECLARE_SCRIPT(ko_player_or_npc_on_the_tile)
QTX_DECLARE_SCRIPT(ruckus_at_point)

// Pushing off a tile.

// Shared tests the predicates expand in place (a kind is solid to a mover
// when its property map gives 1: explodible_kind and explodible_layers).

// Whether the kind stops the calling bomber: solid to players unless its
// bomb pass or wall pass lets it through (the flags are read only when
// the maps get that far).
bool bomber_blocked(const V& kind);
// The bomber test on tile (gx, gy) as indices, from the floor on; with
// noBadItem the CPU path search's follow and bad-item rules. 1 or 0.
V bomber_passage(const V& gx, const V& gy, bool noBadItem);

// The full bomb test; for a bomber's own actions online (reservations for
// every caller, a bomb its cover-up has left passes); for bombs dragged on
// the ground (bombers from the occupancy grid, the one-way floor for all).
enum class BombTest { kFull, kOnlineBomber, kGround };
// The bomb test on tile (gx, gy) as indices.
bool bomb_passage(const V& gx, const V& gy, BombTest test);
// Kind k2 of the tile's object layer is an item, the special item (113).
bool special_item_on_tile(const V& k2, const V& gx, const V& gy);
// The bomb test of the layers and the special item alone.
bool bomb_layers_passage(const V& gx, const V& gy);
// The flame test on tile (gx, gy) as indices; with coverup a cover-up
// bomb's flame passes the object-layer entry of its own bomb.
bool explosion_passage(const V& gx, const V& gy, const V& pene, bool coverup);

// Hazards: the instances that the last collision query put in col_list,
// taken out as an array (handling them may refill the list).
V col_list_take();
// Hits bomber b with dmg under the match's health bars and explosion
// stun; with undress a hit of 2048 or more first gives it 1 hp and its
// own looks back. A bomber that does not interact or is invincible is
// left alone.
void hazard_hit_bomber(const V& b, const V& dmg, const V& healthbars, const V& stun, bool undress);
// Hits NPC n when it stands on the floor and is not invincible.
void hazard_hit_npc(const V& n);

