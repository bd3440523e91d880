// The ControlRecord rows of every page, expanded from the control list and bound to their settings.
#include "common/model_tables/page_controls.h"

#include <array>
#include <iterator>

#include "common/model_tables/option_lookup.h"
#include "common/model_tables/page_control_kind_data.h"
#include "common/settings/setting_catalogue.h"

namespace tavl {
namespace {

// The columns of a list row that the driver's tables keep (the layout columns are the templates').
struct ControlRow {
    uint16_t optionKey;
    uint16_t controlId;
    uint16_t kind;
    uint16_t helpId;
    uint16_t hintId;
    uint16_t messageId;
    uint16_t linkedControl;
    int16_t changeClass;
    uint32_t flags;
};

#define TAVL_CONTROL_ROW(key, name, id, kind, help, hint, message, link, change, flags, ...) \
    ControlRow{key, id, kind, help, hint, message, link, change, flags},
#define TAVL_PAGE_ROWS(id, name, count, ...)                                              \
    constexpr ControlRow k##name##Rows[] = {TAVL_CONTROLS_##name(TAVL_CONTROL_ROW)};      \
    static_assert(std::size(k##name##Rows) == (count), "page " #id " lists another count");
TAVL_PAGE_LIST(TAVL_PAGE_ROWS)
#undef TAVL_PAGE_ROWS
#undef TAVL_CONTROL_ROW

struct PageRows {
    uint16_t pageId;
    std::span<const ControlRow> rows;
};
#define TAVL_PAGE_ENTRY(id, name, ...) PageRows{id, k##name##Rows},
constexpr PageRows kPageRowLists[] = {TAVL_PAGE_LIST(TAVL_PAGE_ENTRY)};
#undef TAVL_PAGE_ENTRY

constexpr size_t CountAllRows() {
    size_t total = 0;
    for (const PageRows& page : kPageRowLists) total += page.rows.size();
    return total;
}
constexpr size_t kControlRowCount = CountAllRows();

// Control ids are unique within a page: the dialog finds a control by its id alone.
constexpr bool HasUniqueControlIds(std::span<const ControlRow> rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t j = i + 1; j < rows.size(); ++j) {
            if (rows[i].controlId == rows[j].controlId) return false;
        }
    }
    return true;
}
constexpr bool AllPagesHaveUniqueControlIds() {
    for (const PageRows& page : kPageRowLists) {
        if (!HasUniqueControlIds(page.rows)) return false;
    }
    return true;
}
static_assert(AllPagesHaveUniqueControlIds());

// The catalogue row of the setting the option key names; null for a key without a setting.
SettingItem* FindKeySetting(uint16_t optionKey) {
    const OptionKeyEntry* entry = FindOptionKey(optionKey);
    int index = entry != nullptr ? GetSettingItemIndex(entry->settingId) : -1;
    if (index < 0) return nullptr;
    // The template lends its read-only rows as non-const pointers, as the context template does.
    return const_cast<SettingItem*>(&GetSettingCatalogue()[static_cast<size_t>(index)]);
}

ControlRecord MakeControlRecord(uint16_t pageId, const ControlRow& row) {
    ControlRecord record{};
    record.optionKey = row.optionKey;
    record.controlId = row.controlId;
    record.kind = row.kind;
    record.helpId = row.helpId;
    record.hintId = row.hintId;
    record.messageId = row.messageId;
    record.linkedControl = row.linkedControl;
    record.changeClass = row.changeClass;
    record.setting = FindKeySetting(row.optionKey);
    // The tables lend their read-only blocks as non-const pointers; whoever rewrites one copies it first.
    record.kindData = const_cast<void*>(FindControlKindData(pageId, row.controlId));
    record.flags = row.flags;
    return record;
}

// Every page's records one after another, in list order; bound on first use.
const std::array<ControlRecord, kControlRowCount>& GetAllControlRecords() {
    static const std::array<ControlRecord, kControlRowCount> records = [] {
        std::array<ControlRecord, kControlRowCount> built{};
        size_t next = 0;
        for (const PageRows& page : kPageRowLists) {
            for (const ControlRow& row : page.rows) built[next++] = MakeControlRecord(page.pageId, row);
        }
        return built;
    }();
    return records;
}

}  // namespace

std::span<const ControlRecord> GetPageControls(uint16_t pageId) {
    const auto& records = GetAllControlRecords();
    size_t first = 0;
    for (const PageRows& page : kPageRowLists) {
        if (page.pageId == pageId) return std::span<const ControlRecord>(records).subspan(first, page.rows.size());
        first += page.rows.size();
    }
    return {};
}

}  // namespace tavl
