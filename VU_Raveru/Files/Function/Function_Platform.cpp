#include "VU_Raveru/Files/Function/Function_Platform.h"

#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Sprite/Asset_Names.h"

namespace {
BUILTIN(F_Windows8Unsupported) {
  RValue_AssignReal(result, 0.0);
  g_pDebugConsole->Output("Windows8 functionality not supported\n");
}

BUILTIN(F_UwpUnsupported) {
  RValue_AssignReal(result, 0.0);
  g_pDebugConsole->Output("Windows UWP functionality not supported\n");
}
}  // namespace

bool Asset_FindRef(const char* name, RValue* value) {
  RValue_AssignReal(value, -1.0);
  int32_t kind = -1;
  const int32_t index = Asset_FindByName(name, &kind);
  if (index < 0) return false;
  RValue_Release(value);
  value->kind = VALUE_REF;
  value->flags = 0;
  value->v64 = static_cast<int64_t>((static_cast<uint64_t>(REFTYPE_ASSET_BASE + static_cast<uint32_t>(kind)) << 32) |
                                    static_cast<uint32_t>(index));
  return true;
}

void Platform_AddBuiltins() {
  Function_Add("win8_livetile_tile_notification", F_Windows8Unsupported, 4);
  Function_Add("win8_livetile_tile_clear", F_Windows8Unsupported, 0);
  Function_Add("win8_livetile_badge_notification", F_Windows8Unsupported, 1);
  Function_Add("win8_livetile_badge_clear", F_Windows8Unsupported, 0);
  Function_Add("win8_livetile_queue_enable", F_Windows8Unsupported, 1);
  Function_Add("win8_appbar_enable", F_Windows8Unsupported, 1);
  Function_Add("win8_appbar_add_element", F_Windows8Unsupported, 6);
  Function_Add("win8_appbar_remove_element", F_Windows8Unsupported, 1);
  Function_Add("win8_share_image", F_Windows8Unsupported, 3);
  Function_Add("win8_share_screenshot", F_Windows8Unsupported, 2);
  Function_Add("win8_share_file", F_Windows8Unsupported, 3);
  Function_Add("win8_share_url", F_Windows8Unsupported, 3);
  Function_Add("win8_share_text", F_Windows8Unsupported, 3);
  Function_Add("win8_settingscharm_add_entry", F_Windows8Unsupported, 2);
  Function_Add("win8_settingscharm_add_html_entry", F_Windows8Unsupported, 3);
  Function_Add("win8_settingscharm_add_xaml_entry", F_Windows8Unsupported, 4);
  Function_Add("win8_settingscharm_set_xaml_property", F_Windows8Unsupported, 4);
  Function_Add("win8_settingscharm_get_xaml_property", F_Windows8Unsupported, 3);
  Function_Add("win8_settingscharm_remove_entry", F_Windows8Unsupported, 1);
  Function_Add("win8_search_enable", F_Windows8Unsupported, 1);
  Function_Add("win8_search_disable", F_Windows8Unsupported, 0);
  Function_Add("win8_search_add_suggestions", F_Windows8Unsupported, 1);
  Function_Add("win8_device_touchscreen_available", F_Windows8Unsupported, 0);
  Function_Add("win8_secondarytile_pin", F_Windows8Unsupported, 8);
  Function_Add("win8_secondarytile_delete", F_Windows8Unsupported, 1);
  Function_Add("win8_secondarytile_badge_notification", F_Windows8Unsupported, 2);
  Function_Add("win8_livetile_notification_begin", F_Windows8Unsupported, 1);
  Function_Add("win8_livetile_notification_secondary_begin", F_Windows8Unsupported, 2);
  Function_Add("win8_livetile_notification_expiry", F_Windows8Unsupported, 1);
  Function_Add("win8_livetile_notification_tag", F_Windows8Unsupported, 1);
  Function_Add("win8_livetile_notification_text_add", F_Windows8Unsupported, 1);
  Function_Add("win8_livetile_notification_image_add", F_Windows8Unsupported, 1);
  Function_Add("win8_livetile_notification_end", F_Windows8Unsupported, 0);
  Function_Add("uwp_livetile_tile_clear", F_UwpUnsupported, 0);
  Function_Add("uwp_livetile_badge_notification", F_UwpUnsupported, 1);
  Function_Add("uwp_livetile_badge_clear", F_UwpUnsupported, 0);
  Function_Add("uwp_livetile_queue_enable", F_UwpUnsupported, 1);
  Function_Add("uwp_secondarytile_pin", F_UwpUnsupported, 8);
  Function_Add("uwp_secondarytile_delete", F_UwpUnsupported, 1);
  Function_Add("uwp_secondarytile_badge_notification", F_UwpUnsupported, 2);
  Function_Add("uwp_secondarytile_tile_clear", F_UwpUnsupported, 1);
  Function_Add("uwp_secondarytile_badge_clear", F_UwpUnsupported, 1);
  Function_Add("uwp_livetile_notification_begin", F_UwpUnsupported, 1);
  Function_Add("uwp_livetile_notification_secondary_begin", F_UwpUnsupported, 2);
  Function_Add("uwp_livetile_notification_expiry", F_UwpUnsupported, 1);
  Function_Add("uwp_livetile_notification_tag", F_UwpUnsupported, 1);
  Function_Add("uwp_livetile_notification_text_add", F_UwpUnsupported, 1);
  Function_Add("uwp_livetile_notification_image_add", F_UwpUnsupported, 1);
  Function_Add("uwp_livetile_notification_end", F_UwpUnsupported, 0);
  Function_Add("uwp_livetile_notification_template_add", F_UwpUnsupported, 1);
  Function_Add("uwp_appbar_enable", F_UwpUnsupported, 1);
  Function_Add("uwp_appbar_add_element", F_UwpUnsupported, 7);
  Function_Add("uwp_appbar_remove_element", F_UwpUnsupported, 1);
  Function_Add("uwp_device_touchscreen_available", F_UwpUnsupported, 0);
}

void Runner_StartupHook() {}
void Runner_ShutdownHook() {}
