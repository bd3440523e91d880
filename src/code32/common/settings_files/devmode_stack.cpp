// The context's three-deep DevModeStack and the copy of its setting table.

#include "common/settings_files/devmode_stack.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/base/memory.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_steps.h"
#include "common/devmode/devmode_layout.h"
#include "common/settings/setting_item.h"
#include "common/settings_files/settings_file_mask.h"

namespace tavl {
namespace {

constexpr uint16_t kChangedBits = 0x3;

bool HasStack(const PrinterContext* context) {
    if (context == nullptr || context->workArea == nullptr || context->devMode == nullptr) return false;
    for (const MemoryBlock<BYTE[]>& slot : context->workArea->devModeStack) {
        if (!slot) return false;
    }
    return true;
}

}  // namespace

bool PushDevMode(PrinterContext* context) {
    if (!HasStack(context)) return false;
    ContextWorkArea& area = *context->workArea;
    // The buffers rotate: the oldest one becomes the new slot 0 and is overwritten.
    std::swap(area.devModeStack[2], area.devModeStack[1]);
    std::swap(area.devModeStack[1], area.devModeStack[0]);
    area.savedChangeFlags[2] = area.savedChangeFlags[1];
    area.savedChangeFlags[1] = area.savedChangeFlags[0];
    std::memcpy(area.devModeStack[0].get(), context->devMode, GetDevModeBufferSize());
    area.savedChangeFlags[0] = area.changeFlags;
    area.devModeStackDepth = std::min<uint32_t>(area.devModeStackDepth + 1, kDevModeStackDepth);
    NotifyFeatureModules(context, kNotifyDevModePushed, nullptr);
    return true;
}

bool PopDevMode(PrinterContext* context, bool restore) {
    if (!HasStack(context)) return false;
    ContextWorkArea& area = *context->workArea;
    const bool filled = area.devModeStackDepth > 0;
    if (restore && filled) {
        std::memcpy(context->devMode, area.devModeStack[0].get(), GetDevModeBufferSize());
        area.changeFlags = area.savedChangeFlags[0];
        area.settingsDirty = 0;
        if (const SettingItemTable* table = context->settingItems) {
            for (int16_t i = 0; i < table->count; ++i) table->rows[i].state &= static_cast<uint16_t>(~kChangedBits);
        }
        NotifyFeatureModules(context, kNotifyDevModeRestored, nullptr);
    }
    // Slot 2 keeps its content, so a full stack stays full; otherwise one filled slot fewer.
    std::memcpy(area.devModeStack[0].get(), area.devModeStack[1].get(), GetDevModeBufferSize());
    std::memcpy(area.devModeStack[1].get(), area.devModeStack[2].get(), GetDevModeBufferSize());
    area.savedChangeFlags[0] = area.savedChangeFlags[1];
    area.savedChangeFlags[1] = area.savedChangeFlags[2];
    if (area.devModeStackDepth < kDevModeStackDepth && area.devModeStackDepth > 0) --area.devModeStackDepth;
    return filled;
}

SettingItemTable* CopySettingItemTable(const SettingItemTable* table) {
    if (table == nullptr || table->count < 0) return nullptr;
    const size_t count = static_cast<size_t>(table->count);
    auto* copy = static_cast<SettingItemTable*>(AllocMemory(sizeof(SettingItemTable) + count * sizeof(SettingItem)));
    if (copy == nullptr) return nullptr;
    copy->count = table->count;
    copy->rows = reinterpret_cast<SettingItem*>(copy + 1);
    if (count != 0) std::memcpy(copy->rows, table->rows, count * sizeof(SettingItem));
    return copy;
}

void RestoreSettingItemTable(PrinterContext* context, SettingItemTable* copy) {
    if (copy == nullptr) return;
    SettingItemTable* table = context ? context->settingItems : nullptr;
    if (table != nullptr && table->rows != nullptr) {
        const int16_t count = std::min(table->count, copy->count);
        if (count > 0) std::memcpy(table->rows, copy->rows, static_cast<size_t>(count) * sizeof(SettingItem));
    }
    FreeMemory(copy);
}

}  // namespace tavl
