// The pages shown as file dialogs: their kinds, patterns, strings and remembered folders.
#pragma once

#include <cstdint>

#include "common/model_tables/page_table.h"
#include "platform/base/win_types.h"

namespace tavl {

// What one file-dialog kind shows: its title and filter description strings, its pattern, the key
// of its remembered folder (null: none), the setting or control its chosen path goes to (0: none)
// and whether it is a Save dialog.
struct FileDialogKind {
    uint32_t kind;
    uint16_t titleId;
    uint16_t filterId;
    const WCHAR* pattern;
    const WCHAR* folderKey;
    uint16_t pathControl;
    uint16_t pathSetting;
    bool save;
};

// The row of the page's kind; null for a page that is no file dialog.
const FileDialogKind* FindFileDialogKind(const PageRecord* page);
bool IsFileDialogPage(const PageRecord* page);
bool IsPlainDialogPage(const PageRecord* page);
// "*.bmp", "*.tpo" or "*.tst".
const WCHAR* GetFileDialogPattern(const PageRecord* page);
// Whether the path ends in the page pattern's extension (a dot and three letters, letters compared
// without case).
bool HasPageExtension(const PageRecord* page, const WCHAR* path);
// The per-printer settings key of the page's remembered folder; null when it keeps none.
const WCHAR* GetRememberedPathKey(const PageRecord* page);

}  // namespace tavl
