// One feature module: the callbacks through which a driver library's own behaviour joins the
// common code, and the context's copy of its library's rows.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

// Each callback answers non-zero to claim the call, which then goes to no later module. A null
// callback is skipped.
using FeatureActionProc = int (*)(PrinterContext* context, uint16_t action, void* privateData);
using FeaturePageMessageProc = LRESULT (*)(PrinterContext* context, PageRecord* page, ControlRecord* control,
                                           UINT message, WPARAM wParam, LPARAM lParam, void* privateData);
using FeatureNotificationProc = int (*)(PrinterContext* context, uint32_t code, void* parameter,
                                        void* privateData);

struct FeatureModule {
    uint32_t privateDataSize;  // bytes each context allocates for the module (zero-filled)
    void* privateData;         // the context's block; null in a library's static rows
    FeatureActionProc OnAction;
    FeaturePageMessageProc OnPageMessage;
    FeatureNotificationProc OnNotification;
};

// The context's copy of its library's rows, carrying the per-context private data.
struct FeatureModuleCopy {
    int32_t count;
    FeatureModule* rows;
};

// Rows of every library, in this order.
enum FeatureModuleRow : int32_t {
    kPresetModule = 0,
    kEditModule = 1,
    kColorAdjustModule = 2,
    kCustomPaperModule = 3,
    kOptionModule = 4,
    kUtilityModule = 5,
    kFeatureModuleCount = 6,
};

// Notification codes answered by the common code's module callbacks.
enum : uint32_t {
    kNotifyJobStart = 37,           // no parameter: a print job starts
    kNotifyRegionalPaperSize = 54,  // uint32_t word: 1 chooses the small regional paper
};

}  // namespace tavl
