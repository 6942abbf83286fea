// The layer builtins: creating, finding, naming, ordering, showing,
// scrolling and destroying layers, their scripts and shader, the target
// room, the forced draw depth, listing layers and elements, moving
// elements, and the instances on layers; the frame the whole family
// shares; the family's registrar.
#include "VU_Raveru/Files/Function/Function_Layer.h"

#include <stdio.h>
#include <string.h>

#include <vector>

#include "VU_Raveru/Files/Background/Tileset.h"
#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Instance.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Object/Instance_PathState.h"
#include "VU_Raveru/Files/Room/Room_Layers.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"

namespace {

constexpr uint32_t kRefScript = 0x1000005;
constexpr uint32_t kRefShader = 0x1000008;

float ClampDepth(float depth) { return depth < -16000.0f ? -16000.0f : depth > 16000.0f ? 16000.0f : depth; }

CRoom* Room() { return Layer_GetTargetRoom(); }

// A layer of the target room, with the warning text when it is not found.
RoomLayer* FindLayer(CRoom* room, RValue* args, int index, const char* warning) {
  RoomLayer* layer = room ? LayerArgs_Layer(room, args, index) : nullptr;
  if (!layer && warning) Error_ReportWarning("%s", warning);
  return layer;
}

void SetArrayOfLayers(RValue* result, const std::vector<int32_t>& ids) {
  RValue_Release(result);
  *result = RValue_Undefined();
  RValue_MakeArray(result, static_cast<int32_t>(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i)
    LayerResult_Ref(RValue_ArrayElementForWrite(result, static_cast<int32_t>(i)), REFTYPE_LAYER, ids[i]);
}

// --- layers ------------------------------------------------------------------------

BUILTIN(F_LayerCreate) {
  LayerResult_Ref(result, REFTYPE_LAYER, -1);
  if (argc < 1) {
    Error_Report("layer_create() - must have at least 1 argument");
    return;
  }
  const int32_t depth = BuiltinArg_GetInt32(args, 0);
  const char* name = argc > 1 ? BuiltinArg_GetString(args, 1) : nullptr;
  RoomLayer* layer = Layer_Create(Room(), depth, name, LAYER_CLASS_ROOM);
  if (name) {
    if (strstr(name, "gui_gui_layer"))
      layer->m_class = LAYER_CLASS_SCREEN_UI;
    else if (strstr(name, "gui_layer"))
      layer->m_class = LAYER_CLASS_VIEW_UI;
  } else {
    char made[16];
    snprintf(made, sizeof made, "%s_%x", "_layer", static_cast<uint32_t>(layer->m_id));
    layer->m_pName = MemStrDup(made);
    layer->m_fOwnsName = true;
  }
  LayerResult_Ref(result, REFTYPE_LAYER, layer->m_id);
}

BUILTIN(F_LayerDestroy) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 1)) return;
  CRoom* room = Room();
  if (RoomLayer* layer = FindLayer(room, args, 0, "layer_destroy() - layer not found in current room\n"))
    Layer_Destroy(room, layer->m_id);
}

BUILTIN(F_LayerExists) {
  LayerResult_Real(result, 0.0);
  if (!LayerArgs_Count(argc, 1)) return;
  if (FindLayer(Room(), args, 0, nullptr)) LayerResult_Real(result, 1.0);
}

BUILTIN(F_LayerGetId) {
  LayerResult_Ref(result, REFTYPE_LAYER, -1);
  CRoom* room = Room();
  if (!room) return;
  if (argc != 1) {
    Error_Report("layer_get_id() - takes a single argument");
    return;
  }
  if (RoomLayer* layer = Layer_FindByName(room, BuiltinArg_GetString(args, 0)))
    LayerResult_Ref(result, REFTYPE_LAYER, layer->m_id);
}

BUILTIN(F_LayerGetIdAtDepth) {
  if (argc != 1) {
    Error_Report("layer_get_id_at_depth() - takes a single argument");
    return;
  }
  const int32_t depth = BuiltinArg_GetInt32(args, 0);
  std::vector<int32_t> ids;
  if (CRoom* room = Room())
    for (RoomLayer* l = room->m_layerData.m_pFirst; l; l = l->m_pNext)
      if (l->m_depth == depth && !l->m_runtimeCreated) ids.push_back(l->m_id);
  if (ids.empty()) ids.push_back(-1);
  SetArrayOfLayers(result, ids);
}

BUILTIN(F_LayerGetDepth) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 1)) return;
  if (RoomLayer* layer = FindLayer(Room(), args, 0, "layer_get_depth() - layer not found in current room\n"))
    LayerResult_Real(result, layer->m_depth);
}

BUILTIN(F_LayerDepth) {
  LayerResult_Real(result, -1.0);
  CRoom* room = Room();
  if (!room) return;
  if (argc != 2) {
    Error_Report("layer_depth() - wrong number of parameters");
    return;
  }
  RoomLayer* layer = FindLayer(room, args, 0, "layer_depth() - can't find specified layer\n");
  if (!layer) return;
  const int32_t depth = BuiltinArg_GetInt32(args, 1);
  if (layer->m_class != LAYER_CLASS_ROOM) {
    Error_Report("Can't set depth on a UI layer");
    return;
  }
  if (depth == layer->m_depth) return;
  Layer_ChangeDepth(room, layer, depth, false);
  for (LayerElement* e = layer->m_pFirst; e; e = e->m_pNext) {
    if (e->m_kind != LAYER_ELEMENT_INSTANCE) continue;
    if (CInstance* instance = static_cast<InstanceElement*>(e)->m_pInstance) {
      instance->depth = static_cast<float>(depth);
      DepthChange_Add(instance);
    }
  }
}

BUILTIN(F_LayerGetName) {
  LayerResult_Real(result, -1.0);
  CRoom* room = Room();
  if (!room) return;
  if (argc != 1) {
    Error_Report("layer_get_name() - takes a layer name or ID");
    return;
  }
  if (RoomLayer* layer = FindLayer(room, args, 0, "layer_get_name() - can't find specified layer\n"))
    RValue_SetString(result, layer->m_pName ? layer->m_pName : "");
}

BUILTIN(F_LayerSetVisible) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 2)) return;
  RoomLayer* layer =
      FindLayer(Room(), args, 0, "layer_set_visible() - could not find specified layer in current room\n");
  if (!layer) return;
  const bool visible = BuiltinArg_GetBool(args, 1);
  if (visible == layer->m_visible) return;
  layer->m_visible = visible;
  if (layer->m_class == LAYER_CLASS_ROOM) return;
  // The instances of a UI layer come and go with it.
  for (LayerElement* e = layer->m_pFirst; e; e = e->m_pNext) {
    if (e->m_kind != LAYER_ELEMENT_INSTANCE) continue;
    CInstance* instance = static_cast<InstanceElement*>(e)->m_pInstance;
    if (!instance) continue;
    if (visible)
      instance->Activate();
    else
      instance->Deactivate();
  }
}

BUILTIN(F_LayerGetVisible) {
  LayerResult_Real(result, 0.0);
  if (!LayerArgs_Count(argc, 1)) return;
  if (RoomLayer* layer =
          FindLayer(Room(), args, 0, "layer_get_visible() - could not find specified layer in current room\n"))
    LayerResult_Real(result, layer->m_visible ? 1.0 : 0.0);
}

// Setters and getters of a float field of a layer. A layer of a UI class
// has no UI layer of its own here: its room layer's fields serve.
template <float RoomLayer::*kField>
BUILTIN(F_LayerSetFloat) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 2)) return;
  if (RoomLayer* layer = FindLayer(Room(), args, 0, nullptr)) layer->*kField = BuiltinArg_GetFloat(args, 1);
}

template <float RoomLayer::*kField>
BUILTIN(F_LayerGetFloat) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 1)) return;
  LayerResult_Real(result, 0.0);
  if (RoomLayer* layer = FindLayer(Room(), args, 0, nullptr)) LayerResult_Real(result, layer->*kField);
}

template <bool kBegin>
BUILTIN(F_LayerScript) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 2)) return;
  RoomLayer* layer = FindLayer(Room(), args, 0, nullptr);
  if (!layer) return;
  if (kBegin)
    Layer_SetScriptBegin(layer, &args[1]);
  else
    Layer_SetScriptEnd(layer, &args[1]);
  Layer_EnsureScriptInstance(kBegin ? &layer->m_scriptBegin : &layer->m_scriptEnd);
}

template <bool kBegin>
BUILTIN(F_LayerGetScript) {
  LayerResult_Ref(result, kRefScript, -1);
  if (!LayerArgs_Count(argc, 1)) return;
  if (RoomLayer* layer = FindLayer(Room(), args, 0, nullptr))
    RValue_Assign(result, kBegin ? &layer->m_scriptBegin : &layer->m_scriptEnd);
}

BUILTIN(F_LayerShader) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 2)) return;
  if (RoomLayer* layer = FindLayer(Room(), args, 0, nullptr)) layer->m_shader = BuiltinArg_GetInt32(args, 1);
}

BUILTIN(F_LayerGetShader) {
  LayerResult_Ref(result, kRefShader, -1);
  if (!LayerArgs_Count(argc, 1)) return;
  if (RoomLayer* layer = FindLayer(Room(), args, 0, nullptr)) LayerResult_Ref(result, kRefShader, layer->m_shader);
}

BUILTIN(F_LayerGetType) {
  LayerResult_Real(result, -1.0);
  if (RoomLayer* layer = FindLayer(Room(), args, 0, nullptr)) LayerResult_Real(result, layer->m_class);
}

BUILTIN(F_LayerSetTargetRoom) {
  g_LayerState.m_targetRoom = BuiltinArg_GetInt32(args, 0);
}

BUILTIN(F_LayerGetTargetRoom) {
  LayerResult_Real(result, g_LayerState.m_targetRoom);
}

BUILTIN(F_LayerResetTargetRoom) { g_LayerState.m_targetRoom = -1; }

BUILTIN(F_LayerForceDrawDepth) {
  if (argc != 2) {
    Error_Report("layer_force_draw_depth() - takes two parameters");
    return;
  }
  g_LayerState.m_forceDrawDepth = BuiltinArg_GetBool(args, 0);
  g_LayerState.m_forcedDrawDepth = ClampDepth(static_cast<float>(BuiltinArg_GetInt32(args, 1)));
}

BUILTIN(F_LayerIsDrawDepthForced) {
  LayerResult_Real(result, g_LayerState.m_forceDrawDepth ? 1.0 : 0.0);
}

BUILTIN(F_LayerGetForcedDepth) {
  LayerResult_Real(result, g_LayerState.m_forcedDrawDepth);
}

BUILTIN(F_LayerGetAll) {
  LayerResult_Real(result, -1.0);
  CRoom* room = Room();
  if (!room) return;
  if (argc != 0) {
    Error_Report("layer_get_all() - doesn't take any arguments");
    return;
  }
  std::vector<int32_t> ids;
  for (RoomLayer* l = room->m_layerData.m_pFirst; l; l = l->m_pNext)
    if (!l->m_runtimeCreated) ids.push_back(l->m_id);
  SetArrayOfLayers(result, ids);
}

BUILTIN(F_LayerGetAllElements) {
  LayerResult_Real(result, -1.0);
  CRoom* room = Room();
  if (!room) return;
  if (argc != 1) {
    Error_Report("layer_get_all_elements() - takes one argument");
    return;
  }
  RoomLayer* layer = FindLayer(room, args, 0, "layer_get_all_elements() - can't find specified layer\n");
  if (!layer) return;
  std::vector<int32_t> ids;
  int32_t n = 0;
  for (LayerElement* e = layer->m_pFirst; e && n < layer->m_elementCount; e = e->m_pNext, ++n) {
    if (e->m_kind == LAYER_ELEMENT_INSTANCE) {
      const CInstance* instance = static_cast<InstanceElement*>(e)->m_pInstance;
      if (instance && (instance->m_instFlags & (INSTFLAG_MARKED_DESTROYED | INSTFLAG_DESTROY_DEFERRED))) continue;
    } else if (e->m_kind == LAYER_ELEMENT_TILEMAP) {
      Tilemap_EnsureDecompressed(static_cast<TilemapElement*>(e));
    }
    ids.push_back(e->m_id);
  }
  RValue_Release(result);
  *result = RValue_Undefined();
  RValue_MakeArray(result, static_cast<int32_t>(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i)
    RValue_AssignReal(RValue_ArrayElementForWrite(result, static_cast<int32_t>(i)), ids[i]);
}

// An element of any kind (a queued one too) with the three warnings of
// its builtin.
LayerElement* FindAnyElement(CRoom* room, RValue* args, const char* name) {
  if (!room) {
    Error_ReportWarning("%s() - room is invalid\n", name);
    return nullptr;
  }
  LayerElement* e = LayerArgs_Element(room, args, 0, 0);
  if (!e) Error_ReportWarning("%s() - can't find specified element\n", name);
  return e;
}

BUILTIN(F_LayerGetElementLayer) {
  LayerResult_Real(result, -1.0);
  if (argc != 1) {
    Error_Report("layer_get_element_layer() - takes a single parameter");
    return;
  }
  LayerElement* e = FindAnyElement(Room(), args, "layer_get_element_layer");
  if (!e) return;
  if (!e->m_pLayer) {
    Error_ReportWarning("layer_get_element_layer() - element is not on a valid layer\n");
    return;
  }
  LayerResult_Real(result, e->m_pLayer->m_id);
}

BUILTIN(F_LayerGetElementType) {
  LayerResult_Real(result, -1.0);
  if (argc != 1) {
    Error_Report("layer_get_element_type() - takes a single parameter");
    return;
  }
  if (LayerElement* e = FindAnyElement(Room(), args, "layer_get_element_type"))
    LayerResult_Real(result, static_cast<double>(e->m_kind));
}

BUILTIN(F_LayerElementMove) {
  LayerResult_Real(result, -1.0);
  if (argc != 2) {
    Error_Report("layer_element_move() - takes two parameters");
    return;
  }
  CRoom* room = Room();
  LayerElement* e = FindAnyElement(room, args, "layer_element_move");
  if (!e) return;
  RoomLayer* target = LayerArgs_Layer(room, args, 1);
  if (!target) {
    Error_ReportWarning("layer_element_move() - can't find target layer\n");
    return;
  }
  if (e->m_pLayer == target) return;
  Layer_UnlinkElement(e);
  CInstance* instance = e->m_kind == LAYER_ELEMENT_INSTANCE ? static_cast<InstanceElement*>(e)->m_pInstance : nullptr;
  if (instance) {
    instance->layer = target->m_id;
    Layer_SetInstanceFlags(instance, target);
  }
  Layer_InsertElement(nullptr, target, e);
  if (instance) Layer_ReorderInstanceElement(room, instance);
}

// --- instances on layers --------------------------------------------------------------

BUILTIN(F_LayerAddInstance) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 2)) return;
  CRoom* room = Room();
  RoomLayer* layer = room ? LayerArgs_Layer(room, args, 0) : nullptr;
  if (!layer) {
    Error_Report("layer_add_instance() - could not find specified layer in current room");
    return;
  }
  const int32_t id = BuiltinArg_GetInt32(args, 1);
  if (Layer_TargetIsCurrentRoom(room)) {
    CInstance* instance = Instance_FindById(id);
    if (!instance) {
      Error_Report("layer_add_instance() - could not find specified instance");
      return;
    }
    Layer_RemoveInstance(room, instance);
    Layer_AddInstance(room, layer, instance, 0);
    return;
  }
  // Another room: the element holds the id for that room's start.
  RoomLayerData& d = room->m_layerData;
  if (InstanceElement** found = d.m_instanceElementMap.Find(id)) {
    InstanceElement* old = *found;
    RoomLayer* home = old->m_pLayer;
    if (home) {
      RoomLayer* named = Layer_FindById(room, home->m_id);
      if (named && named != home) {
        Error_ReportWarning("Layer system integrity compromised, instance %d not on layer %d\n", id, home->m_id);
      } else {
        const int32_t homeId = home->m_id;
        Layer_RemoveElement(room, home, old, false, true);
        if (RoomLayer* left = Layer_FindById(room, homeId); left && left->m_runtimeCreated && left->m_elementCount == 0)
          Layer_Destroy(room, homeId);
      }
    }
  }
  InstanceElement* e = Layer_AllocInstanceElement();
  e->m_instanceId = id;
  Layer_AddElement(room, layer, e, false);
}

BUILTIN(F_LayerHasInstance) {
  RValue_AssignBool(result, false);
  if (!LayerArgs_Count(argc, 2)) return;
  RoomLayer* layer = FindLayer(Room(), args, 0,
                               "layer_has_instance() - could not find specified layer in current room\n");
  if (!layer) return;
  const int32_t value = BuiltinArg_GetInt32(args, 1);
  if (value > 99999) {
    CInstance* instance = Instance_FindById(value);
    if (!instance) {
      Error_ReportWarning("layer_has_instance() - could not find specified instance\n");
      return;
    }
    RValue_AssignBool(result, (instance->m_instFlags & INSTFLAG_ON_LAYER) && instance->layer == layer->m_id);
    return;
  }
  for (LayerElement* e = layer->m_pFirst; e; e = e->m_pNext) {
    if (e->m_kind != LAYER_ELEMENT_INSTANCE) continue;
    const CInstance* instance = static_cast<InstanceElement*>(e)->m_pInstance;
    if (instance && Instance_IsOfObject(instance, value)) {
      RValue_AssignBool(result, true);
      return;
    }
  }
}

BUILTIN(F_LayerDestroyInstances) {
  LayerResult_Real(result, -1.0);
  CRoom* room = Room();
  if (!room) return;
  if (argc != 1) {
    Error_Report("layer_destroy_instances() - takes one argument");
    return;
  }
  RoomLayer* layer = FindLayer(room, args, 0, "layer_destroy_instances() - can't find specified layer\n");
  if (!layer) return;
  const int32_t layerId = layer->m_id;
  for (LayerElement* e = layer->m_pFirst; e;) {
    if (e->m_kind != LAYER_ELEMENT_INSTANCE) {
      e = e->m_pNext;
      continue;
    }
    LayerElement* previous = e->m_pPrev;
    Layer_DestroyElement(room, e->m_id, false, true, true);
    // The destroy event may have changed the layer: go on from the element
    // before, or from the first while that is no longer on it.
    if (Layer_FindById(room, layerId) != layer) return;
    e = previous && previous->m_pLayer == layer ? previous->m_pNext : layer->m_pFirst;
  }
}

BUILTIN(F_LayerInstanceGetInstance) {
  LayerResult_Ref(result, REFTYPE_INSTANCE, -4);
  if (!LayerArgs_Count(argc, 1)) return;
  if (auto* e = LayerArgs_ElementOf<InstanceElement>(Room(), args, 0, LAYER_ELEMENT_INSTANCE))
    LayerResult_Ref(result, REFTYPE_INSTANCE, e->m_instanceId);
}

// Activates the deactivated instances at the end of a layer (or
// deactivates the active ones at its front), up to the first that already
// is.
template <bool kActivate>
BUILTIN(F_InstanceActivateLayer) {
  LayerResult_Real(result, 0.0);
  if (!LayerArgs_Count(argc, 1)) return;
  RoomLayer* layer = FindLayer(Room(), args, 0, nullptr);
  if (!layer) return;
  for (LayerElement* e = kActivate ? layer->m_pLast : layer->m_pFirst; e; e = kActivate ? e->m_pPrev : e->m_pNext) {
    if (e->m_kind != LAYER_ELEMENT_INSTANCE) continue;
    CInstance* instance = static_cast<InstanceElement*>(e)->m_pInstance;
    if (!instance) continue;
    const bool deactivated = (instance->m_instFlags & INSTFLAG_DEACTIVATED) != 0;
    if (deactivated != kActivate) break;
    instance->SetDeactivated(!kActivate);
    ActivatedInstances_Insert(instance);
  }
}

// --- hooks of the layers ----------------------------------------------------------

void DestroyInstance(int32_t id) { Instance_Destroy(nullptr, nullptr, id, true, false); }

bool TilesetAnimation(int32_t tileset, int32_t* frameCount, int64_t* frameLength) {
  const CTileset* t = Tileset_Get(tileset);
  if (!t) return false;
  *frameCount = t->frameCount;
  *frameLength = t->frameLength;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// The frame of the family

bool LayerArgs_Count(int argc, int count) {
  if (argc == count) return true;
  Error_Report("%s() - wrong number of arguments", Builtin_GetName());
  return false;
}

RoomLayer* LayerArgs_Layer(CRoom* room, RValue* args, int index) {
  if (!room) return nullptr;
  if (RValue_Kind(&args[index]) == VALUE_STRING) return Layer_FindByName(room, BuiltinArg_GetString(args, index));
  return Layer_FindById(room, BuiltinArg_GetRefInRange(args, index, REFTYPE_LAYER, 0, nullptr, true, false));
}

LayerElement* LayerArgs_Element(CRoom* room, RValue* args, int index, uint32_t kind) {
  if (!room) return nullptr;
  LayerElement* e = Layer_FindElementById(room, BuiltinArg_GetInt32(args, index), nullptr);
  return e && (kind == 0 || e->m_kind == kind) ? e : nullptr;
}

void LayerResult_Real(RValue* result, double value) { RValue_AssignReal(result, value); }

void LayerResult_Ref(RValue* result, uint32_t type, int32_t index) {
  RValue_Release(result);
  result->kind = VALUE_REF;
  result->flags = 0;
  result->v64 = static_cast<int64_t>(static_cast<uint64_t>(type) << 32 | static_cast<uint32_t>(index));
}

void LayerElement_DestroyBuiltin(RValue* result, int argc, RValue* args) {
  LayerResult_Real(result, -1.0);
  if (!LayerArgs_Count(argc, 1)) return;
  CRoom* room = Room();
  if (LayerElement* e = LayerArgs_Element(room, args, 0, 0)) Layer_RequestElementRemoval(room, e);
}

void Layer_AddBuiltins() {
  Layer_InstallHooks();
  Function_Add("layer_create", F_LayerCreate, 2);
  Function_Add("layer_destroy", F_LayerDestroy, 1);
  Function_Add("layer_exists", F_LayerExists, 1);
  Function_Add("layer_get_id", F_LayerGetId, 1);
  Function_Add("layer_get_id_at_depth", F_LayerGetIdAtDepth, 1);
  Function_Add("layer_get_depth", F_LayerGetDepth, 1);
  Function_Add("layer_depth", F_LayerDepth, 2);
  Function_Add("layer_get_name", F_LayerGetName, 1);
  Function_Add("layer_set_visible", F_LayerSetVisible, 2);
  Function_Add("layer_get_visible", F_LayerGetVisible, 1);
  Function_Add("layer_x", F_LayerSetFloat<&RoomLayer::m_x>, 2);
  Function_Add("layer_y", F_LayerSetFloat<&RoomLayer::m_y>, 2);
  Function_Add("layer_get_x", F_LayerGetFloat<&RoomLayer::m_x>, 1);
  Function_Add("layer_get_y", F_LayerGetFloat<&RoomLayer::m_y>, 1);
  Function_Add("layer_hspeed", F_LayerSetFloat<&RoomLayer::m_hspeed>, 2);
  Function_Add("layer_vspeed", F_LayerSetFloat<&RoomLayer::m_vspeed>, 2);
  Function_Add("layer_get_hspeed", F_LayerGetFloat<&RoomLayer::m_hspeed>, 1);
  Function_Add("layer_get_vspeed", F_LayerGetFloat<&RoomLayer::m_vspeed>, 1);
  Function_Add("layer_script_begin", F_LayerScript<true>, 2);
  Function_Add("layer_script_end", F_LayerScript<false>, 2);
  Function_Add("layer_get_script_begin", F_LayerGetScript<true>, 1);
  Function_Add("layer_get_script_end", F_LayerGetScript<false>, 1);
  Function_Add("layer_shader", F_LayerShader, 2);
  Function_Add("layer_get_shader", F_LayerGetShader, 1);
  Function_Add("layer_get_type", F_LayerGetType, 1);
  Function_Add("layer_set_target_room", F_LayerSetTargetRoom, 1);
  Function_Add("layer_get_target_room", F_LayerGetTargetRoom, 0);
  Function_Add("layer_reset_target_room", F_LayerResetTargetRoom, 0);
  Function_Add("layer_force_draw_depth", F_LayerForceDrawDepth, 2);
  Function_Add("layer_is_draw_depth_forced", F_LayerIsDrawDepthForced, 0);
  Function_Add("layer_get_forced_depth", F_LayerGetForcedDepth, 0);
  Function_Add("layer_get_all", F_LayerGetAll, 0);
  Function_Add("layer_get_all_elements", F_LayerGetAllElements, 1);
  Function_Add("layer_get_element_layer", F_LayerGetElementLayer, 1);
  Function_Add("layer_get_element_type", F_LayerGetElementType, 1);
  Function_Add("layer_element_move", F_LayerElementMove, 2);
  Function_Add("layer_add_instance", F_LayerAddInstance, 2);
  Function_Add("layer_has_instance", F_LayerHasInstance, 2);
  Function_Add("layer_destroy_instances", F_LayerDestroyInstances, 1);
  Function_Add("layer_instance_get_instance", F_LayerInstanceGetInstance, 1);
  Function_Add("instance_activate_layer", F_InstanceActivateLayer<true>, 1);
  Function_Add("instance_deactivate_layer", F_InstanceActivateLayer<false>, 1);
}

void Layer_InstallHooks() {
  g_LayerState.m_pDestroyInstance = DestroyInstance;
  g_LayerState.m_pTilesetAnimation = TilesetAnimation;
  Layer_InstallRunHooks();
  TilemapCollision_Install();
}
