// The property pages and dialogs of the model (PageRecord) and the controls they hold (ControlRecord).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/base/win_types.h"

namespace tavl {

struct SettingItem;
struct ImageItem;

// Page kinds.
enum : uint32_t {
    kPageDocumentSheet = 0x1,
    kPageDeviceSheet = 0x2,
    kPageSubDialog = 0x4,
    kPageNestedSheet = 0x20,
    kPageFileOpen = 0x100,
    kPageSettingsFileOpenSave = 0x200,
    kPageFileRefer = 0x400,
    kPagePresetSave = 0x800,
    kPagePresetRefer = 0x1000,
    kPageFileSave = 0x2000,
};

// One control of a page; the members from itemNode on are filled at run time in a context's copy.
struct ControlRecord {
    uint16_t optionKey;
    uint16_t controlId;
    uint16_t kind;
    uint16_t aliasId;        // 0 in the tables; the control id once the page binds its controls
    uint16_t helpId;
    uint16_t hintId;
    uint16_t messageId;
    uint16_t linkedControl;  // control id of a companion control, else an option key
    uint16_t reserved;
    int16_t changeClass;     // handed to the refresh action after a change
    const ImageItem* itemNode;
    SettingItem* setting;    // a row of the context's setting table; null when the control shows none
    LONG_PTR previousWindowProc;
    void* kindData;
    uint32_t flags;
    uint16_t state;          // bits 0-1: the computed disabled state, bits 2-3: the hidden state
    HWND window;
};

struct PageRecord {
    uint16_t pageId;       // equal to the dialog template id
    uint16_t optionKey;
    uint32_t kind;
    const char* keyName;
    uint32_t stringBase;   // first resource string id of the page's texts; 0 = none
    ControlRecord* controls;
    uint16_t controlCount;
    HWND window;           // the open page (run time)
};

// The page's control rows; empty when it has none.
inline std::span<ControlRecord> ControlsOf(PageRecord& page) {
    if (!page.controls) return {};
    return {page.controls, page.controlCount};
}
inline std::span<const ControlRecord> ControlsOf(const PageRecord& page) {
    if (!page.controls) return {};
    return {page.controls, page.controlCount};
}

struct PageTable {
    int16_t count;
    PageRecord* rows;
};

constexpr size_t kPageCount = 33;

// The static page rows in table order (read-only); a context works on its own copy.
const PageRecord* GetPageRows();

}  // namespace tavl
