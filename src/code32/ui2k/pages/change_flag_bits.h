// The change-flag bits the page dialogs read and set.
#pragma once

#include <cstdint>

namespace tavl::ui {

enum : uint32_t {
    kChangeAddSaveButton = 0x80000000u,    // the sheet gets a "save as preset" button beside OK
    kChangeOkSavesNamed = 0x40000000u,     // the sheet's OK saves the preset named on the page
    kChangeSavePreset = 0x10000000u,       // the save-preset command runs
    kChangeFreeSizesEdited = 0x4000000u,   // the custom sizes were edited in their dialog
    kChangeApplySavesPreset = 0x800000u,   // PSN_APPLY runs the save-preset command first
};

}  // namespace tavl::ui
