// The action word: the sixteen action settings 211-226 stored as one number under "tdmAction".
#pragma once

#include "common/settings/setting_ids.h"
#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;
struct SettingItem;

constexpr bool IsActionSetting(uint16_t id) { return id >= kSettingFirstAction && id <= kSettingLastAction; }

// Reads the word into the sixteen settings through row 211. When the store has no word, reads the
// settings one by one under their own names and writes the word once, so the next load finds it.
void LoadActionWord(HANDLE printer, PrinterContext* context, SettingItem* first, const WCHAR* iniPath);
// Writes the word through row 211.
void SaveActionWord(HANDLE printer, PrinterContext* context, SettingItem* first, const WCHAR* iniPath);

}  // namespace tavl
