// The paper sources, papers, their names and sizes a printer offers now, in DeviceCapabilities form.
#include "common/capabilities/capability_lists.h"

#include <cstring>
#include <vector>

#include "common/base/text_convert.h"
#include "common/paper/free_size_entries.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_steps.h"
#include "common/devmode/merge_steps.h"
#include "common/model_image/model_image.h"
#include "common/model_tables/option_lookup.h"
#include "common/resources/resource_dlls.h"
#include "common/rules/rules_items.h"
#include "common/rules/rules_option_state.h"
#include "common/settings/display_units.h"
#include "common/settings/setting_ids.h"

namespace tavl {
namespace {

// Feature-module notification whose non-zero answer lists every paper source, disabled or not.
constexpr uint32_t kNotifyListAllBins = 33;

// One option that contributes an entry.
struct ListedOption {
    uint16_t optionId;
    uint16_t storedValue;  // from the option's entry; 0 when the list takes no entry
    ImageRecord node;
};

enum class EntryTest { Required, None };
enum class DisabledTest { Skip, ListAll };

// How the options of one list are chosen.
struct ListSelection {
    ImageRecord item;
    uint16_t settingId = 0;
    EntryTest entries = EntryTest::Required;
    DisabledTest disabled = DisabledTest::Skip;
};

bool IsKind(ImageRecord item, uint16_t kind) {
    return item && (item.U16(image::item::kKind) & image::kind::kBlockMask) == kind;
}
// A single-choice list: PickOne and the page and slot lists built on it.
bool IsSingleChoiceList(ImageRecord item) {
    return item && (item.U16(image::item::kKind) & 0xFF) == image::kind::kPickOne;
}

// The contributing options in list order; false when the answer is -1 (no options, or an option
// without an entry of kind 1 when entries are required).
bool SelectOptions(PrinterContext* context, const ListSelection& selection, std::vector<ListedOption>& out) {
    const ImageRecord first = selection.item.Link(image::item::kValueBlock);
    if (!first || !context->modelImage) return false;
    const ModelImageView view(context->modelImage);
    bool complete = true;
    ForEachInList(view, first, image::option::kNext, LinkForm::Plain, [&](ImageRecord node) {
        const uint16_t optionId = node.U16(image::option::kValueId);
        uint16_t stored = 0;
        if (selection.entries == EntryTest::Required) {
            const OptionValueEntry* entry = FindOptionValue(selection.settingId, optionId);
            if (!entry || entry->kind != kOptionValueOfSetting) {
                complete = false;
                return false;
            }
            stored = entry->storedValue;
        }
        if (selection.disabled == DisabledTest::ListAll || !IsOptionDisabled(selection.item, optionId, context))
            out.push_back({optionId, stored, node});
        return true;
    });
    return complete;
}

DisabledTest AskBinListing(PrinterContext* context) {
    uint32_t listAll = 0;
    NotifyFeatureModules(context, kNotifyListAllBins, &listAll);
    return listAll ? DisabledTest::ListAll : DisabledTest::Skip;
}

// The selection of the paper-source item, or one without item when it is not a slot list.
ListSelection BinSelection(PrinterContext* context, uint16_t settingId, EntryTest entries) {
    ListSelection selection;
    const ImageRecord item = FindImageItem(context, settingId);
    if (!IsKind(item, image::kind::kPickSlot)) return selection;
    selection.item = item;
    selection.settingId = settingId;
    selection.entries = entries;
    selection.disabled = AskBinListing(context);
    return selection;
}

// The paper-size item with its disabling rules; another setting's single-choice list without them.
ListSelection PaperSelection(PrinterContext* context, uint16_t settingId) {
    ListSelection selection;
    selection.settingId = settingId;
    if (settingId == kSettingPaperSize) {
        const ImageRecord item = FindImageItem(context, settingId);
        if (IsKind(item, image::kind::kPickPage)) selection.item = item;
    } else {
        const ImageRecord item = FindActiveImageItem(context, settingId);
        if (IsSingleChoiceList(item)) {
            selection.item = item;
            selection.disabled = DisabledTest::ListAll;
        }
    }
    return selection;
}

// The options of a selection, or nothing when the answer is -1.
bool Select(PrinterContext* context, const ListSelection& selection, std::vector<ListedOption>& out) {
    return context && selection.item && SelectOptions(context, selection, out) && !out.empty();
}

// Clears the entry and loads the option's resource string into it, with the current value of a
// value-bearing string, cut to the entry.
void LoadOptionName(PrinterContext* context, uint16_t optionId, WCHAR* entry, size_t chars) {
    std::memset(entry, 0, chars * sizeof(WCHAR));
    LoadDriverString(context, optionId, entry, chars, ExpandValue::Yes);
}

// The FreeSizeRecord of a user paper code, refreshed from the device mode; null without one. The
// custom sizes are loaded first (once per context), so that every answer that names or measures a
// custom size sees the stored sizes.
const FreeSizeRecord* UserPaperRecord(PrinterContext* context, LONG_PTR code) {
    LoadAllFreeSizes(context);
    const int slot = GetFreeSizeSlot(context, code);
    LoadCurrentFreeSize(context, code, slot);
    if (!context->workArea || slot < 0 || slot >= kFreeSizeSlotCount) return nullptr;
    return &context->workArea->freeSizes[slot];
}

// The record's display name, converted from ANSI and cut to the entry (not terminated when full).
void PlaceUserPaperName(PrinterContext* context, LONG_PTR code, WCHAR* entry, size_t chars) {
    std::memset(entry, 0, chars * sizeof(WCHAR));
    const FreeSizeRecord* record = UserPaperRecord(context, code);
    if (!record) return;
    constexpr size_t kNameBytes = sizeof record->displayName;
    char name[kNameBytes + 1] = {};
    std::memcpy(name, record->displayName, kNameBytes);
    WCHAR wide[kNameBytes + 1] = {};
    CopyAnsiToWide(wide, name, static_cast<int>(kNameBytes + 1));
    for (size_t i = 0; i < chars && wide[i]; ++i) entry[i] = wide[i];
}

// The compiled size of a paper option: its own node when it is a page option, else the node of
// the same option in the paper-size item.
POINT CompiledPaperSize(PrinterContext* context, const ListSelection& selection, const ListedOption& option) {
    ImageRecord node = option.node;
    if (!IsKind(selection.item, image::kind::kPickPage)) {
        node = {};
        const ImageRecord paperItem = FindImageItem(context, kSettingPaperSize);
        if (IsKind(paperItem, image::kind::kPickPage)) {
            const ModelImageView view(context->modelImage);
            ForEachInList(view, paperItem.Link(image::item::kValueBlock), image::option::kNext, LinkForm::Plain,
                          [&](ImageRecord candidate) {
                              if (candidate.U16(image::option::kValueId) != option.optionId) return true;
                              node = candidate;
                              return false;
                          });
        }
    }
    return {static_cast<LONG>(node.U32(image::option::kPageWidth)),
            static_cast<LONG>(node.U32(image::option::kPageHeight))};
}

int EntryCount(const std::vector<ListedOption>& options) { return static_cast<int>(options.size()); }

}  // namespace

int GetDevCapsBins(PrinterContext* context, WORD* buffer, uint16_t settingId) {
    std::vector<ListedOption> options;
    if (!Select(context, BinSelection(context, settingId, EntryTest::Required), options)) return -1;
    if (buffer) {
        for (const ListedOption& option : options) *buffer++ = option.storedValue;
    }
    return EntryCount(options);
}

int GetDevCapsBinNames(PrinterContext* context, WCHAR* buffer, size_t charsPerEntry, uint16_t settingId) {
    std::vector<ListedOption> options;
    if (!Select(context, BinSelection(context, settingId, EntryTest::None), options)) return -1;
    if (buffer && charsPerEntry > 0) {
        for (const ListedOption& option : options) {
            LoadOptionName(context, option.optionId, buffer, charsPerEntry);
            buffer += charsPerEntry;
        }
    }
    return EntryCount(options);
}

int GetDevCapsPapers(PrinterContext* context, WORD* buffer, uint16_t settingId) {
    std::vector<ListedOption> options;
    if (!Select(context, PaperSelection(context, settingId), options)) return -1;
    if (buffer) {
        for (const ListedOption& option : options) *buffer++ = option.storedValue;
    }
    return EntryCount(options);
}

int GetDevCapsPaperNames(PrinterContext* context, WCHAR* buffer, size_t charsPerEntry, uint16_t settingId) {
    if (context) LoadAllFreeSizes(context);
    std::vector<ListedOption> options;
    if (!Select(context, PaperSelection(context, settingId), options)) return -1;
    if (buffer && charsPerEntry > 0) {
        for (const ListedOption& option : options) {
            if (IsUserPaperCode(option.storedValue)) {
                PlaceUserPaperName(context, option.storedValue, buffer, charsPerEntry);
            } else {
                LoadOptionName(context, option.optionId, buffer, charsPerEntry);
            }
            buffer += charsPerEntry;
        }
    }
    return EntryCount(options);
}

int GetDevCapsPaperSizes(PrinterContext* context, POINT* buffer, uint16_t settingId) {
    const ListSelection selection = PaperSelection(context, settingId);
    std::vector<ListedOption> options;
    if (!Select(context, selection, options)) return -1;
    if (buffer) {
        for (const ListedOption& option : options) {
            POINT size = {};
            if (IsUserPaperCode(option.storedValue)) {
                if (const FreeSizeRecord* record = UserPaperRecord(context, option.storedValue)) {
                    size = {DeviceToDisplayUnits(1, record->width, 1200), DeviceToDisplayUnits(1, record->length, 1200)};
                }
            } else {
                size = CompiledPaperSize(context, selection, option);
            }
            *buffer++ = size;
        }
    }
    return EntryCount(options);
}

}  // namespace tavl
