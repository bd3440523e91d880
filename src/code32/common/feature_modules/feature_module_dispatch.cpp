// Loading a context's feature modules and handing actions, page messages and notifications to them.
#include "common/feature_modules/feature_module_dispatch.h"

#include "common/base/memory.h"
#include "common/context/printer_context.h"
#include "common/feature_modules/feature_module.h"
#include "common/feature_modules/feature_module_needs.h"
#include "common/feature_modules/feature_module_table.h"
#include "common/settings_files/preset_keep.h"

namespace tavl {
namespace {

// The rows of the context's copy, each handed to ask until one answers non-zero; that answer,
// or 0 when no module claims the call or the context has no copy.
template <typename Ask>
LRESULT AskModulesInOrder(PrinterContext* context, Ask ask) {
    if (!context || !context->workArea || !context->workArea->featureModules) return 0;
    // A reference into the context's own copy: a callback that loaded or unloaded this context's
    // modules would free the rows while the loop still walks them.
    const FeatureModuleCopy& copy = *context->workArea->featureModules;
    for (int32_t i = 0; i < copy.count; ++i) {
        if (const LRESULT answer = ask(copy.rows[i])) return answer;
    }
    return 0;
}

// A copy of count static rows with their private data; null when memory is short.
FeatureModule* CopyRows(const FeatureModule* rows, int32_t count) {
    auto* copy = static_cast<FeatureModule*>(AllocMemory(sizeof(FeatureModule) * static_cast<size_t>(count)));
    if (!copy) return nullptr;
    for (int32_t i = 0; i < count; ++i) {
        copy[i] = rows[i];
        // The static row's pointer is replaced, so contexts never share a block. Null means the
        // row asks for no private data or its allocation failed; the row stays in the copy either
        // way, and dispatch hands that null to its callbacks.
        copy[i].privateData = rows[i].privateDataSize > 0 ? AllocMemory(rows[i].privateDataSize) : nullptr;
    }
    return copy;
}

}  // namespace

void FeatureModuleCopyDeleter::operator()(FeatureModuleCopy* copy) const {
    if (!copy) return;
    // The blocks go first because their pointers live in the rows. The test of rows covers a copy
    // whose row allocation failed.
    for (int32_t i = 0; copy->rows && i < copy->count; ++i) FreeMemory(copy->rows[i].privateData);
    FreeMemory(copy->rows);
    FreeMemory(copy);
}

void LoadFeatureModules(PrinterContext* context) {
    if (!context || !context->workArea) return;
    ContextWorkArea& area = *context->workArea;
    area.moduleBuffer.reset();
    area.moduleBufferCompanion = 0;
    KeepPresetItems(context, nullptr, kPresetKeepForget);
    // Replacing the pointer also frees the copy of an earlier load, private data included, so
    // loading again starts the modules from fresh state.
    area.featureModules.reset(static_cast<FeatureModuleCopy*>(AllocMemory(sizeof(FeatureModuleCopy))));
    if (!area.featureModules) return;
    int32_t count = 0;
    const FeatureModule* rows = GetFeatureModuleTable(&count);
    if (count <= 0 || !rows) return;
    area.featureModules->rows = CopyRows(rows, count);
    // The count is set only once the rows exist. If CopyRows fails it stays 0, and
    // AskModulesInOrder then never indexes the null rows.
    if (area.featureModules->rows) area.featureModules->count = count;
}

void UnloadFeatureModules(PrinterContext* context) {
    if (!context || !context->workArea) return;
    ContextWorkArea& area = *context->workArea;
    area.moduleBuffer.reset();
    KeepPresetItems(context, nullptr, kPresetKeepFreeAll);
    // From here AskModulesInOrder finds no copy and answers 0, until LoadFeatureModules runs
    // again.
    area.featureModules.reset();
}

void RunFeatureModuleAction(PrinterContext* context, uint16_t code) {
    // The answer is dropped, so a caller cannot tell whether a module claimed the action; a claim
    // only ends the walk.
    AskModulesInOrder(context, [&](const FeatureModule& module) -> LRESULT {
        return module.OnAction ? module.OnAction(context, code, module.privateData) : 0;
    });
}

LRESULT SendFeatureModuleMessage(PrinterContext* context, PageRecord* page, ControlRecord* control,
                                 UINT message, WPARAM wParam, LPARAM lParam) {
    // Called outside the module walk because it works on a null context, which AskModulesInOrder
    // turns away at once.
    if (const LRESULT answer = LaunchUtilityForJob(context, page, control, message, wParam, lParam)) return answer;
    return AskModulesInOrder(context, [&](const FeatureModule& module) -> LRESULT {
        return module.OnPageMessage
                   ? module.OnPageMessage(context, page, control, message, wParam, lParam, module.privateData)
                   : 0;
    });
}

void NotifyFeatureModules(PrinterContext* context, uint32_t code, void* parameter) {
    if (code == 1 || code == 2) return;
    // A claim protects the answer left in parameter: with code 54, a module that sets the word and
    // returns non-zero keeps later modules from overwriting it.
    AskModulesInOrder(context, [&](const FeatureModule& module) -> LRESULT {
        return module.OnNotification ? module.OnNotification(context, code, parameter, module.privateData) : 0;
    });
}

}  // namespace tavl
