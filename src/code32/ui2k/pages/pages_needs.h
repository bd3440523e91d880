// Operations of other areas that the page dialogs call: some declared here (their bodies live with
// their own areas), the rest with the headers included.
#pragma once

#include <cstdint>

#include "common/model_image/model_image.h"
#include "common/model_tables/page_table.h"
#include "platform/windows/user32.h"
#include "ui2k/apply/sheet_apply.h"
#include "ui2k/change/change_needs.h"
#include "ui2k/change/page_change.h"
#include "ui2k/controls/control_hit_test.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/subdialogs/dialog_paths.h"
#include "ui2k/subdialogs/file_dialog_pages.h"

namespace tavl {

struct PrinterContext;

// Presets (ui2k/presets): the index of the preset of that name (the current one preferred), -1 when
// none; the later entry of the first pair with equal names, -1 when none (the page is told through
// its private message to select it).
int FindPresetByName(PrinterContext* context, const WCHAR* name);
int SelectDuplicatePreset(PrinterContext* context, HWND page);

}  // namespace tavl
