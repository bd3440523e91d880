// The refresh action of setting 933 (wdmBuiltInFunc): paper sync, refresh request or module action.
#include "common/rules/refresh_action.h"

#include "common/context/printer_context.h"
#include "common/context/printer_context_steps.h"
#include "common/rules/rules_steps.h"

namespace tavl {
namespace {

constexpr uint32_t kChangeFlagRefresh = 0x10000000;

using RefreshHandler = void (*)(PrinterContext* context, uint16_t code);
struct RefreshRow {
    uint16_t code;
    RefreshHandler handler;
};
constexpr RefreshRow kRefreshRows[] = {
    {1, SyncPaperSizeItems},
    {2, [](PrinterContext* context, uint16_t) { RaiseChangeFlags(context, kChangeFlagRefresh); }},
    {3, SyncPaperSizeItems},
    {4, SyncPaperSizeItems},
};

}  // namespace

void RunRefreshAction(PrinterContext* context, uint16_t code) {
    if (!context) return;
    for (const RefreshRow& row : kRefreshRows) {
        if (row.code == code) {
            row.handler(context, code);
            return;
        }
    }
    RunFeatureModuleAction(context, code);
}

}  // namespace tavl
