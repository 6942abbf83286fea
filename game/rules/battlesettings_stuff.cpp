#include "game/rules/Rules.h"

// The battle options: the colour codes, the template and the option
// constructors, the option table bgop by option id and the page lists of
// each rule (bgop_main, bgop_advanced by rule byte); with the default time
// of a rule and the lock times kept inside the playable time.
//
// An option is a struct whose members the caller binds to a holder of a
// working copy (method(holder, member)) and calls at once. The template's
// members stand until an option's own replace them.
QTX_SCRIPT_FILE(battlesettings_stuff)
QTX_GLOBAL(bgop_color_white);
QTX_GLOBAL(bgop_color_blue);
QTX_GLOBAL(bgop_color_green);
QTX_GLOBAL(bgop_color_yellow);
QTX_GLOBAL(bgop_color_red);
QTX_GLOBAL(bgop_revengetype_option_order);
QTX_GLOBAL(bgop);
QTX_GLOBAL(bgop_main);
QTX_GLOBAL(bgop_advanced);
QTX_GLOBAL(battle_wide);
QTX_SELF(refresh);
QTX_SELF(big_icon);
QTX_SELF(value);
QTX_SELF(set_value);
QTX_SELF(name_str);
QTX_SELF(value_str);
QTX_SELF(value_col);
QTX_SELF(set_default_val);
QTX_SELF(is_default_val);
QTX_SELF(is_disabled);
QTX_SELF(press_left);
QTX_SELF(press_right);
QTX_SELF(press_a);
QTX_SELF(_battle_time);
QTX_SELF(_battle_time_hurry);
QTX_SELF(_battle_revenge_time_lock);
QTX_SELF(_battle_bomb_wrap_time_lock);
QTX_SCRIPT_INDEX(BGOP_TEMPLATE);
QTX_SCRIPT_INDEX(bgop_template_zero);
QTX_SCRIPT_INDEX(bgop_template_nothing);
QTX_SCRIPT_INDEX(bgop_template_unknown);
QTX_SCRIPT_INDEX(bgop_template_yellow);
QTX_SCRIPT_INDEX(bgop_template_true);
QTX_SCRIPT_INDEX(bgop_template_false);
QTX_SCRIPT_INDEX(rule_battle_survival);
QTX_SCRIPT_INDEX(rule_battle_paint);
QTX_SCRIPT_INDEX(rule_battle_dodge);
QTX_SCRIPT_INDEX(rule_battle_hyper);
QTX_SCRIPT_INDEX(rule_battle_king);
QTX_SCRIPT_INDEX(rule_battle_royale);

// The option constructors, in the order of the option table: id, name.
#define BGOP_OPTIONS(X)                                                                                  \
  X(0, BGOP_CPULEVEL) X(1, BGOP_MATCHNUMBER) X(2, BGOP_TIMELIMIT) X(3, BGOP_SUDDENDEATH) X(4, BGOP_SHUFFLE) \
  X(5, BGOP_REVENGEBOMBER) X(28, BGOP_HEALTHBARMODE) X(7, BGOP_BOMBFUSE) X(8, BGOP_SPEEDSCALING)           \
  X(9, BGOP_HURRYTIME) X(10, BGOP_HURRYTIME_END) X(11, BGOP_PLAYERCARRY) X(12, BGOP_SKULLTYPE)             \
  X(34, BGOP_SKULLTIME) X(13, BGOP_ITEMINTERACTION) X(14, BGOP_ITEMSCATTER) X(15, BGOP_REVENGETYPE)         \
  X(16, BGOP_REVENGELOCK) X(17, BGOP_SPECIALBOMB) X(18, BGOP_EXPLOSIONTYPE) X(19, BGOP_PRESSUREPOWER)      \
  X(20, BGOP_CARRYBOMBTIMER) X(25, BGOP_INVFRAMEBOMB) X(29, BGOP_BOMBWRAPLOCK) X(30, BGOP_BOMBDOMINO)      \
  X(32, BGOP_BOMBKNOCKOUT) X(31, BGOP_POWERGLOVERANGE) X(33, BGOP_STUNITEMLOSS) X(35, BGOP_RULETYPE)       \
  X(37, BGOP_REVENGE_HP) X(21, BGOP_KOPANELCLEAR) X(22, BGOP_KOITEMLOSS) X(23, BGOP_HYPERGOAL)             \
  X(24, BGOP_HYPERTARGET) X(26, BGOP_SMARTCROWN) X(27, BGOP_CROWNSCATTER) X(36, BGOP_RESPAWN_TIME_MAX)     \
  X(38, BGOP_MAXBOMB) X(39, BGOP_MAXFIRE) X(40, BGOP_MAXSPEED)

#define BGOP_DECLARE(id, name) QTX_SCRIPT_INDEX(name);
BGOP_OPTIONS(BGOP_DECLARE)
#undef BGOP_DECLARE

namespace {

// The struct of a new option: its prototype is the constructor's static
// struct, which inherits the template's; the constructor runs on it.
V new_option(const V& constructor) {
  V option = new_struct();
  static_set(static_get(constructor), static_get(BGOP_TEMPLATE_index));
  static_set(option, static_get(constructor));
  QTX_WITH(option) call_value(method(option, constructor));
  return option;
}

}  // namespace

QTX_FILE_STATEMENTS {
  bgop_color_white = 0.0;
  bgop_color_blue = 1.0;
  bgop_color_green = 2.0;
  bgop_color_yellow = 3.0;
  bgop_color_red = 4.0;
  bgop_revengetype_option_order = array(0.0, 1.0, 4.0, 2.0, 3.0);
  bgop = ds_map_create();
#define BGOP_STORE(id, name) ds_map_set(bgop, V(static_cast<double>(id)), new_option(name##_index));
  BGOP_OPTIONS(BGOP_STORE)
#undef BGOP_STORE
  const V rules[] = {rule_battle_survival_index, rule_battle_paint_index, rule_battle_dodge_index,
                     rule_battle_hyper_index,    rule_battle_king_index,  rule_battle_royale_index};
  const V main_pages[] = {
      array(0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 28.0), array(0.0, 1.0, 2.0, 4.0, 21.0, 28.0),
      array(0.0, 35.0, 1.0, 2.0, 4.0, 5.0, 28.0), array(0.0, 1.0, 2.0, 4.0, 24.0, 23.0, 28.0),
      array(0.0, 1.0, 2.0, 4.0, 26.0, 27.0, 28.0), array(0.0, 35.0, 1.0, 2.0, 4.0, 28.0)};
  const V advanced_pages[] = {
      array(9.0, 10.0, 15.0, 16.0, 37.0, 19.0, 7.0, 8.0, 11.0, 31.0, 12.0, 34.0, 13.0, 14.0, 17.0, 25.0, 18.0, 20.0,
            29.0, 30.0, 32.0, 33.0, 38.0, 39.0, 40.0),
      array(22.0, 7.0, 8.0, 11.0, 31.0, 12.0, 34.0, 13.0, 14.0, 17.0, 25.0, 18.0, 20.0, 29.0, 30.0, 32.0, 33.0, 36.0,
            37.0, 38.0, 39.0, 40.0),
      array(15.0, 16.0, 37.0, 8.0, 11.0, 31.0, 12.0, 34.0, 18.0, 20.0, 29.0, 30.0, 32.0, 40.0),
      array(22.0, 7.0, 8.0, 11.0, 31.0, 12.0, 34.0, 13.0, 14.0, 17.0, 25.0, 18.0, 20.0, 29.0, 30.0, 32.0, 33.0, 36.0,
            37.0, 38.0, 39.0, 40.0),
      array(22.0, 7.0, 8.0, 11.0, 31.0, 12.0, 34.0, 13.0, 17.0, 25.0, 18.0, 20.0, 29.0, 30.0, 32.0, 33.0),
      array(22.0, 15.0, 16.0, 7.0, 8.0, 11.0, 31.0, 12.0, 34.0, 13.0, 14.0, 17.0, 18.0, 20.0, 25.0, 30.0, 32.0, 33.0,
            36.0, 37.0, 38.0, 39.0, 40.0)};
  bgop_main = ds_map_create();
  for (int r = 0; r < 6; ++r) ds_map_set(bgop_main, rule_get_byte(rules[r]), main_pages[r]);
  bgop_advanced = ds_map_create();
  for (int r = 0; r < 6; ++r) ds_map_set(bgop_advanced, rule_get_byte(rules[r]), advanced_pages[r]);
}

// The default time limit of a rule: 180 on wide arenas, else by the rule.
QTX_SCRIPT(bgop_get_default_time_for_rules) {
  const V rule = arg(0);
  if (battle_wide) return V(180.0);
  if (rule == rule_battle_paint_index) return V(100.0);
  if (rule == rule_battle_dodge_index || rule == rule_battle_hyper_index) return V(150.0);
  return V(120.0);
}

// The holder's two lock times within the playable time (the upper bound
// wins when the time is too short for the hurry-up).
QTX_SCRIPT(sanitize_small_times) {
  const V limit = _battle_time - _battle_time_hurry - 5;
  _battle_revenge_time_lock = clamp(_battle_revenge_time_lock, 0, limit);
  _battle_bomb_wrap_time_lock = clamp(_battle_bomb_wrap_time_lock, 0, limit);
  return V();
}

// The template's members, in the order it sets them.
QTX_SCRIPT(BGOP_TEMPLATE) {
  const V me = self();
  refresh = -1.0;
  big_icon = method(me, bgop_template_zero_index);
  value = method(me, bgop_template_zero_index);
  set_value = method(me, bgop_template_nothing_index);
  name_str = method(me, bgop_template_unknown_index);
  value_str = method(me, bgop_template_unknown_index);
  value_col = method(me, bgop_template_yellow_index);
  set_default_val = -1.0;
  is_default_val = method(me, bgop_template_true_index);
  is_disabled = method(me, bgop_template_false_index);
  press_left = method(me, bgop_template_zero_index);
  press_right = method(me, bgop_template_zero_index);
  press_a = method(me, bgop_template_zero_index);
  return V();
}
QTX_SCRIPT(bgop_template_zero) { return V(0.0); }
QTX_SCRIPT(bgop_template_nothing) { return V(); }
QTX_SCRIPT(bgop_template_unknown) { return V("???"); }
QTX_SCRIPT(bgop_template_yellow) { return bgop_color_yellow; }
QTX_SCRIPT(bgop_template_true) { return V(true); }
QTX_SCRIPT(bgop_template_false) { return V(false); }

// The option constructors: the template's members; each option's own
// members come with its option.
QTX_SCRIPT(BGOP_CPULEVEL) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_MATCHNUMBER) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_TIMELIMIT) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_SUDDENDEATH) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_SHUFFLE) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_REVENGEBOMBER) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_HEALTHBARMODE) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_BOMBFUSE) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_SPEEDSCALING) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_HURRYTIME) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_HURRYTIME_END) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_PLAYERCARRY) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_SKULLTYPE) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_SKULLTIME) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_ITEMINTERACTION) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_ITEMSCATTER) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_REVENGETYPE) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_REVENGELOCK) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_SPECIALBOMB) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_EXPLOSIONTYPE) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_PRESSUREPOWER) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_CARRYBOMBTIMER) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_INVFRAMEBOMB) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_BOMBWRAPLOCK) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_BOMBDOMINO) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_BOMBKNOCKOUT) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_POWERGLOVERANGE) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_STUNITEMLOSS) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_RULETYPE) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_REVENGE_HP) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_KOPANELCLEAR) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_KOITEMLOSS) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_HYPERGOAL) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_HYPERTARGET) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_SMARTCROWN) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_CROWNSCATTER) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_RESPAWN_TIME_MAX) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_MAXBOMB) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_MAXFIRE) { return BGOP_TEMPLATE(); }
QTX_SCRIPT(BGOP_MAXSPEED) { return BGOP_TEMPLATE(); }
