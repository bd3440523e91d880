// The resolutions a printer offers now, as {x, y} dots-per-inch pairs.
#include "common/capabilities/resolution_pairs.h"

#include <optional>
#include <utility>
#include <vector>

#include "common/context/printer_context.h"
#include "common/context/printer_context_steps.h"
#include "common/library_variant/library_variant.h"
#include "common/model_image/model_image.h"
#include "common/model_tables/model_record.h"
#include "common/model_tables/option_lookup.h"
#include "common/model_tables/resolution_table.h"
#include "common/rules/rules_items.h"
#include "common/rules/rules_option_state.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"

namespace tavl {
namespace {

// Feature-module notification whose non-zero answer lists every resolution, disabled or not.
constexpr uint32_t kNotifyListAllResolutions = 30;

using Pair = std::pair<int32_t, int32_t>;
using Pairs = std::vector<Pair>;

// Callers compute the kind before they test the record, so this also runs on an empty record; they
// then ignore the result.
uint16_t BlockKind(ImageRecord item) { return item.U16(image::item::kKind) & image::kind::kBlockMask; }

// A PickOne item with no linked value block counts as having no list, which sends the caller on to
// its other cases.
bool HasOptions(ImageRecord item) { return static_cast<bool>(item.Link(image::item::kValueBlock)); }

// Calls visit(optionId, stored value) for the options of a list item in order; false (the list
// cannot be built) when an option has no entry of kind 1 for the setting or visit refuses it.
template <typename Visit>
bool ForEachOptionEntry(PrinterContext* context, ImageRecord item, uint16_t settingId, Visit&& visit) {
    const ModelImageView view(context->modelImage);
    // Starts true, so an item whose walk meets no option counts as complete and gives an empty
    // list rather than a failure.
    bool complete = true;
    ForEachInList(view, item.Link(image::item::kValueBlock), image::option::kNext, LinkForm::Plain,
                  [&](ImageRecord node) {
                      const uint16_t optionId = node.U16(image::option::kValueId);
                      const OptionValueEntry* entry = FindOptionValue(settingId, optionId);
                      // The order of the tests matters: visit receives a stored value just when
                      // the entry exists and is of the right kind. A false result also stops the
                      // walk, so later options are not visited.
                      complete = entry && entry->kind == kOptionValueOfSetting && visit(optionId, entry->storedValue);
                      return complete;
                  });
    return complete;
}

// The options of a PickOne resolution item, each as a square pair of its stored value.
std::optional<Pairs> ListedResolutions(PrinterContext* context, ImageRecord item, bool listAll) {
    Pairs pairs;
    const bool complete = ForEachOptionEntry(context, item, kSettingDstResolutionW, [&](uint16_t option, uint16_t dpi) {
        // A disabled option is left out but still returns true below, so it does not spoil the
        // list. A stored value of 600 becomes the pair {600, 600}.
        if (listAll || !IsOptionDisabled(item, option, context)) pairs.emplace_back(dpi, dpi);
        return true;
    });
    // One option without a usable entry discards the pairs gathered so far, so a partial list is
    // never reported.
    if (!complete) return std::nullopt;
    return pairs;
}

// The square resolutions of tdmDstResolutionBoth's options, a repeat of the previous one left out.
std::optional<Pairs> SquareResolutions(PrinterContext* context, ImageRecord item, bool listAll) {
    Pairs pairs;
    // Holds the last square pair that was not skipped. Disabled and non-square options leave it
    // alone, so 600x600, 600x1200, 600x600 gives one pair, while 600x600, 1200x1200, 600x600 gives
    // three because the repeat is not adjacent.
    std::optional<Pair> previous;
    const bool complete = ForEachOptionEntry(context, item, kSettingDstResolutionBoth, [&](uint16_t option, uint16_t id) {
        const ResolutionRow* row = FindResolutionById(id);
        // This comes before the disabled test, so an id without a table row fails the whole list
        // even when its option is disabled.
        if (!row) return false;
        if (!listAll && IsOptionDisabled(item, option, context)) return true;
        if (row->xDpi != row->yDpi) return true;
        const Pair pair{row->xDpi, row->yDpi};
        if (previous != pair) pairs.push_back(pair);
        previous = pair;
        return true;
    });
    if (!complete) return std::nullopt;
    return pairs;
}

// The pairs of a numeric resolution item holding v: from tdmDstResolutionBoth.
std::optional<Pairs> NumericResolutions(PrinterContext* context, LONG_PTR v, bool listAll) {
    // The numeric item has no options to enumerate, so the list comes from the combined setting's
    // item. The value v is used just when that item is numeric too, and then gives one square
    // pair.
    const ImageRecord both = FindActiveImageItem(context, kSettingDstResolutionBoth);
    const uint16_t kind = BlockKind(both);
    if (both && kind == image::kind::kPickOne && HasOptions(both)) return SquareResolutions(context, both, listAll);
    if (both && kind == image::kind::kNumeric) {
        const auto dpi = static_cast<int32_t>(v);
        return Pairs{{dpi, dpi}};
    }
    return std::nullopt;
}

std::optional<Pairs> OfferedResolutions(PrinterContext* context) {
    if (!context || !context->modelImage) return std::nullopt;
    // Set to zero before the notification, so the rules still filter the options when no module
    // writes an answer.
    uint32_t listAllWord = 0;
    NotifyFeatureModules(context, kNotifyListAllResolutions, &listAllWord);
    const bool listAll = listAllWord != 0;
    const ImageRecord item = FindActiveImageItem(context, kSettingDstResolutionW);
    const uint16_t kind = BlockKind(item);
    if (item && kind == image::kind::kPickOne && HasOptions(item)) return ListedResolutions(context, item, listAll);
    if (item && kind == image::kind::kNumeric) {
        // A stored value of 0 counts as no resolution and falls through to the empty result, which
        // makes EnumResolutionPairs use the model record's default.
        if (const LONG_PTR v = GetItemValue(context, kSettingDstResolutionW)) return NumericResolutions(context, v, listAll);
    }
    return std::nullopt;
}

}  // namespace

// With a null buffer this just counts, so a caller can size its buffer first. The result counts
// resolutions, not integers: the Pairs form writes two int32_t for each one, the Ids form writes
// one. No buffer size is passed in, so the caller must provide enough room.
int EnumResolutionPairs(PrinterContext* context, int32_t* buffer, ResolutionListForm form) {
    std::optional<Pairs> pairs = OfferedResolutions(context);
    // A list that could not be built and a list emptied by disabled options are treated alike.
    // Without a context or a model record the single pair is {0, 0}.
    if (!pairs || pairs->empty()) {
        const int32_t dpi =
            context && context->modelRecord ? static_cast<int32_t>(context->modelRecord->defaultResolution) : 0;
        pairs = Pairs{{dpi, dpi}};
    }
    if (form == ResolutionListForm::Ids) {
        int count = 0;
        for (const Pair& pair : *pairs) {
            const uint16_t id = FindResolutionByDpi(static_cast<uint16_t>(pair.first), static_cast<uint16_t>(pair.second));
            // Id 0 means the table has no row for the pair. It is skipped before the buffer test,
            // so the counting call and the writing call return the same number, which can be 0
            // when no pair has a row.
            if (id == 0) continue;
            if (buffer) *buffer++ = id;
            ++count;
        }
        return count;
    }
    if (buffer) {
        for (const Pair& pair : *pairs) {
            *buffer++ = pair.first;
            *buffer++ = pair.second;
        }
    }
    return static_cast<int>(pairs->size());
}

int GetDevCapsResolutions(PrinterContext* context, int32_t* buffer) {
    // The variant decides how much room the buffer needs, so a caller should size it from a
    // counting call made through this same function.
    const ResolutionListForm form =
        GetLibraryVariant().devCapsResolutionIds ? ResolutionListForm::Ids : ResolutionListForm::Pairs;
    return EnumResolutionPairs(context, buffer, form);
}

}  // namespace tavl
