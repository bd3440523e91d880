// A context with its own copy of the setting catalogue, a device mode with its section starts and
// a work area with a snapshot buffer, for the typed-access tests (no machine needed).
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "common/devmode_header.h"
#include "common/devmode_layout.h"
#include "common/owned_handles.h"
#include "common/printer_context.h"
#include "common/setting_catalogue.h"
#include "common/setting_item.h"

namespace tavl::test {

class SettingContext {
public:
    // Over the catalogue, or over rows of a test's own.
    explicit SettingContext(std::vector<SettingItem> rows = CatalogueRows()) : rows_(std::move(rows)) {
        table_ = SettingItemTable{static_cast<int16_t>(rows_.size()), rows_.data()};
        devMode_ = AllocDriverDevMode();
        SetPrivateSectionOffsets(devMode_.get());
        workArea_->devModeSnapshot = AllocArrayBlock<BYTE>(GetDevModeBufferSize());
        context_.settingItems = &table_;
        context_.devMode = devMode_.get();
        context_.workArea = workArea_.get();
    }
    SettingContext(const SettingContext&) = delete;
    SettingContext& operator=(const SettingContext&) = delete;

    static std::vector<SettingItem> CatalogueRows() {
        const auto catalogue = GetSettingCatalogue();
        return {catalogue.begin(), catalogue.end()};
    }

    PrinterContext* Context() { return &context_; }
    ContextWorkArea& WorkArea() { return *workArea_; }
    // The device-mode bytes at an offset from the buffer's start.
    BYTE* Bytes(size_t offset = 0) { return devMode_->bytes + offset; }
    BYTE* SnapshotBytes(size_t offset = 0) { return workArea_->devModeSnapshot.get() + offset; }
    SettingItem& Row(size_t index) { return rows_[index]; }

private:
    std::vector<SettingItem> rows_;
    SettingItemTable table_{};
    DriverDevModeBlock devMode_;
    std::unique_ptr<ContextWorkArea> workArea_ = std::make_unique<ContextWorkArea>();
    PrinterContext context_{};
};

}  // namespace tavl::test
