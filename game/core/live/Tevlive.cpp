#include "game/core/Live.h"

// The live-coding library's entry points: none reaches a live-coding
// service. Most do nothing; a few hand their arguments to the builtin of
// the same purpose.
QTX_GLOBAL(g_live_token_constructors);
QTX_GLOBAL(g_live_node_def_constructors);
QTX_GLOBAL(mq_live_pos);
QTX_GLOBAL(mq_live_scope);
QTX_SCRIPT_INDEX(vm_v2_QtxStructBase);
QTX_SCRIPT_FILE(Tevlive)

// The library's tables, which nothing reads: the names of its 31 token
// kinds and 115 node kinds (only the first and last names are kept; the
// others are numbered), a position and a scope record.
QTX_FILE_STATEMENTS {
  g_live_token_constructors = array_create(31, "");
  g_live_token_constructors[0] = "header";
  for (V i = 1; i < 30; ++i) g_live_token_constructors[i] = "token" + string(i);
  g_live_token_constructors[30] = "pragma";
  g_live_node_def_constructors = array_create(115, "");
  g_live_node_def_constructors[0] = "undefined_hx";
  for (V i = 1; i < 114; ++i) g_live_node_def_constructors[i] = "node" + string(i) + "_hx";
  g_live_node_def_constructors[114] = "throw_hx";
  mq_live_pos = array(V(), V(), 0, 0, V(), 0);
  mq_live_scope = array(V(), V(), 0, V(), V(), V(), V(), V(), V(), V(), V());
}

QTX_SCRIPT(sprite_set_live) { return V(); }
QTX_SCRIPT(path_set_live) { return V(); }

QTX_SCRIPT(animcurve_set_live) {
  V interval = arg(2);
  if (is_undefined(interval)) interval = 16;
  return V();
}

QTX_SCRIPT(file_set_live) { return V(); }
QTX_SCRIPT(room_set_live) { return V(); }
QTX_SCRIPT(live_async_http) { return V(); }
QTX_SCRIPT(shader_set_live) { return V(); }
QTX_SCRIPT(live_thread_method_script) { return V(); }
QTX_SCRIPT(live_update_script_impl) { return V(); }
QTX_SCRIPT(live_call) { return V(false); }
QTX_SCRIPT(live_defcall) { return V(false); }
QTX_SCRIPT(live_call_ext) { return V(false); }
QTX_SCRIPT(live_defcall_ext) { return V(false); }
QTX_SCRIPT(live_auto_call_1) { return V(false); }
QTX_SCRIPT(live_auto_call_2) { return V(false); }
QTX_SCRIPT(live_constant_add) { return V(); }
QTX_SCRIPT(live_constant_delete) { return V(false); }
QTX_SCRIPT(live_variable_add) { return V(); }
QTX_SCRIPT(live_variable_delete) { return V(false); }
QTX_SCRIPT(live_function_add) { return V(); }
QTX_SCRIPT(live_function_delete) { return V(false); }
QTX_SCRIPT(live_execute_string) { return V(false); }
QTX_SCRIPT(live_throw_error) { return V(); }

QTX_SCRIPT(live_snippet_create) {
  V name = arg(1);
  if (is_undefined(name)) name = "snippet";
  return V();
}

QTX_SCRIPT(live_snippet_destroy) { return V(); }
QTX_SCRIPT(live_snippet_call) { return V(false); }
QTX_SCRIPT(live_update) { return V(); }
QTX_SCRIPT(live_init) { return V(); }
QTX_SCRIPT(live_room_start) { return V(); }

QTX_SCRIPT(room_goto_live) {
  room_goto(arg(0));
  return V();
}

QTX_SCRIPT(live_method) { return method(arg(0), arg(1)); }
QTX_SCRIPT(live_method_get_self) { return method_get_self(arg(0)); }

// Constructor: the new struct takes the constructor's static struct as
// its prototype; the first call sets the static's __class__ from the
// global mt_vm_v2_QtxStructBase (undefined while nothing sets it).
QTX_SCRIPT(vm_v2_QtxStructBase) {
  V statics = static_get(vm_v2_QtxStructBase_index);
  if (!variable_struct_exists(statics, "__class__"))
    variable_struct_set(statics, "__class__", variable_global_get("mt_vm_v2_QtxStructBase"));
  if (is_struct(self())) static_set(self(), statics);
  return V();
}
