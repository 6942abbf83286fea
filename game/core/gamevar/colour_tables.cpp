#include "game/core/Gamevar.h"

QTX_GLOBAL(color_black);
QTX_GLOBAL(color_blue);
QTX_GLOBAL(color_red);
QTX_GLOBAL(color_green);
QTX_GLOBAL(color_yellow);
QTX_GLOBAL(color_gray);
QTX_GLOBAL(port_color);
QTX_GLOBAL(team_color);
QTX_GLOBAL(flash_color);
QTX_GLOBAL(dir_to_dx);
QTX_GLOBAL(dir_to_dy);
QTX_GLOBAL(explosion_pulse);
QTX_GLOBAL(egg_hop);
QTX_GLOBAL(danger_bomb_explosion_base_frame);

// Colours are 0x00BBGGRR; the named ones are reals (hex literals with p0).
void define_colour_tables() {
  color_black = 0x101028p0;
  color_blue = 0xE6BA84p0;
  color_red = 0x3259CDp0;
  color_green = 0x52C03Ep0;
  color_yellow = 0x28BCD7p0;
  color_gray = 0x808080p0;

  port_color[0] = 0xF8F8F8;
  port_color[1] = 0x444444;
  port_color[2] = 0x070DD1;
  port_color[3] = 0xE06800;
  port_color[4] = 0x00A621;
  port_color[5] = 0x03BAF0;
  port_color[6] = 0xBE0BD2;
  port_color[7] = 0xFEB13F;
  port_color[8] = 0x276FF7;
  port_color[9] = 0xC03888;
  port_color[10] = 0x314879;
  port_color[11] = 0xB5A79F;

  team_color[0] = 0x6A36E4;
  team_color[1] = 0xF0622C;
  team_color[2] = 0x26C8F8;
  team_color[3] = 0x2CC850;
  team_color[4] = 0xF49CF8;
  team_color[5] = 0xEEF05A;

  flash_color[0] = 0xFFFFFF;
  flash_color[1] = 0xFFFFFF;
  flash_color[2] = 0x404040;
  flash_color[3] = merge_color(0x808080, 0xC0C0C0, 0.5);
  flash_color[4] = 0x00FFFF;
  flash_color[5] = 0x0000FF;
  flash_color[6] = 0x40A0FF;
  flash_color[7] = 0xFFFF00;
  flash_color[8] = 0xFF0000;

  // Directions: 0 down, 1 right, 2 up, 3 left.
  dir_to_dx = array(0, 1, 0, -1);
  dir_to_dy = array(1, 0, -1, 0);

  // The size pulse of a flame by its age.
  V a = 1.0, b = 1.125, c = 1.25, d = 1.375;
  explosion_pulse = array(d, c, a, b, d, c, a, b, c, d, c, b, a, b, c, d, c,
                          b, a, a, b, c, d, d, c, b, a, a, a, b, c, d, d, c,
                          b, a, a, a, b, c, d, d, c, b, a, a, a, b, c, c, b,
                          a, a, a, b, c, c, b, a, a, a, b, b, a, a, a, b, b,
                          a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a,
                          a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a,
                          a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a,
                          a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a,
                          a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a,
                          a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a,
                          a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a,
                          a);

  // The hop of an egg item by animation step.
  egg_hop = array(0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 2, 1, 1,
                  0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 2, 1, 1,
                  0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 2, 1, 1,
                  0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 2, 1, 1,
                  0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 2, 1, 1,
                  0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 2, 1, 1,
                  -1, -3, -5, -6, -7, -8, -8, -9, -9, -8, -8, -7, -6,
                  -5, -3, 1, 3, 2, 3, 2, 3, 2);

  // Flame pieces of the danger bomb's 5 by 5 blast, [column][row].
  danger_bomb_explosion_base_frame[0][0] = 56;
  danger_bomb_explosion_base_frame[0][1] = 40;
  danger_bomb_explosion_base_frame[0][2] = 40;
  danger_bomb_explosion_base_frame[0][3] = 40;
  danger_bomb_explosion_base_frame[0][4] = 52;
  danger_bomb_explosion_base_frame[1][0] = 28;
  danger_bomb_explosion_base_frame[1][1] = 0;
  danger_bomb_explosion_base_frame[1][2] = 0;
  danger_bomb_explosion_base_frame[1][3] = 0;
  danger_bomb_explosion_base_frame[1][4] = 36;
  danger_bomb_explosion_base_frame[2][0] = 28;
  danger_bomb_explosion_base_frame[2][1] = 0;
  danger_bomb_explosion_base_frame[2][2] = 0;
  danger_bomb_explosion_base_frame[2][3] = 0;
  danger_bomb_explosion_base_frame[2][4] = 36;
  danger_bomb_explosion_base_frame[3][0] = 28;
  danger_bomb_explosion_base_frame[3][1] = 0;
  danger_bomb_explosion_base_frame[3][2] = 0;
  danger_bomb_explosion_base_frame[3][3] = 0;
  danger_bomb_explosion_base_frame[3][4] = 36;
  danger_bomb_explosion_base_frame[4][0] = 44;
  danger_bomb_explosion_base_frame[4][1] = 32;
  danger_bomb_explosion_base_frame[4][2] = 32;
  danger_bomb_explosion_base_frame[4][3] = 32;
  danger_bomb_explosion_base_frame[4][4] = 48;
}
