// The in-memory row of a preset of the user's list, as the preset refresh builds them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PresetRow {
    WCHAR tsdPath[260];   // the list path with the extension "tsd"
    WCHAR listPath[260];  // the path the list names
    WCHAR name[513];
    WCHAR comment[513];
    uint16_t drop;        // 1: the refresh drops the row
};
static_assert(sizeof(PresetRow) == 1547 * sizeof(WCHAR));

// Compares the file-name part of path with that of each row's list path over their first 8
// characters, without regard to case; TRUE with the row's index on the first match.
BOOL FindPresetByFileName(const WCHAR* path, int rowCount, const PresetRow* rows, int* index);

}  // namespace tavl
