// Item look-up in the context's model image, and the item accessors.
#include "common/rules/rules_items.h"

#include "common/context/printer_context.h"
#include "common/rules/rules_option_state.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"

namespace tavl {
namespace {

using namespace image;

bool HasImage(const PrinterContext* context) { return context && context->modelImage; }

bool PassesTests(ImageRecord item, PrinterContext* context, uint32_t tests) {
    if ((tests & kItemMustBeEnabled) && IsOptionDisabled(item, 0, context)) return false;
    if ((tests & kItemMustBeShown) && IsOptionHidden(item, 0, context)) return false;
    return true;
}

}  // namespace

ImageRecord FindImageItem(const PrinterContext* context, uint16_t id) {
    if (id == 0 || !HasImage(context)) return {};
    return ModelImageView(context->modelImage).FindImageItem(id);
}

ImageRecord FindApplicableImageItem(PrinterContext* context, uint16_t id, uint32_t tests) {
    if ((tests & (kItemMustBeEnabled | kItemMustBeShown)) == 0) return FindImageItem(context, id);
    if (id == 0 || !HasImage(context)) return {};
    const ModelImageView view(context->modelImage);
    if (const uint32_t slot = ItemSlotOffset(id)) {
        const ImageRecord item(view.Bytes(), view.Bytes().U32(slot));
        if (item && PassesTests(item, context, tests)) return item;
    }
    ImageRecord found;
    ForEachInList(view, view.FirstItem(), item::kNext, LinkForm::Plain, [&](ImageRecord node) {
        if (node.U16(item::kItemId) != id || node.I16(item::kVariant) != 0) return true;
        if (!PassesTests(node, context, tests)) return true;
        found = node;
        return false;
    });
    return found;
}

ImageRecord FindActiveImageItem(PrinterContext* context, uint16_t id) {
    if (id != kSettingPaperFreeSizeWidth && id != kSettingPaperFreeSizeLength) return FindImageItem(context, id);
    // The free-size items depend on the input free-size type; the one that applies is the one
    // enabled while the type is 1.
    const LONG_PTR saved = GetItemValue(context, kSettingInputFreeSizeType);
    SetItemValue(context, kSettingInputFreeSizeType, 1);
    const ImageRecord item = FindApplicableImageItem(context, id, kItemMustBeEnabled);
    SetItemValue(context, kSettingInputFreeSizeType, saved);
    return item;
}

ImageRecord FindImageItemForDevmodeField(PrinterContext* context, int fieldIndex) {
    if (!context || !context->settingItems || !context->settingItems->rows || fieldIndex < 0 ||
        fieldIndex >= context->settingItems->count) {
        return {};
    }
    return FindActiveImageItem(context, context->settingItems->rows[fieldIndex].settingId);
}

ImageRecord FindImageItemByKey(const PrinterContext* context, uint16_t optionKey) {
    if (!HasImage(context)) return {};
    const ModelImageView view(context->modelImage);
    ImageRecord found;
    ForEachInList(view, view.FirstItem(), item::kNext, LinkForm::Plain, [&](ImageRecord node) {
        if (node.U16(item::kOptionKey) != optionKey) return true;
        found = node;
        return false;
    });
    return found;
}

ImageRecord LookupImageItemByKey(uint16_t optionKey, const PrinterContext* context) {
    return FindImageItemByKey(context, optionKey);
}

ImageRecord GetImageItemByKey(const PrinterContext* context, uint16_t optionKey) {
    return FindImageItemByKey(context, optionKey);
}

ImageRecord FindExclusiveRecord(const PrinterContext* context, uint16_t optionKey) {
    if (!HasImage(context)) return {};
    return ModelImageView(context->modelImage).FindExclusive(optionKey);
}

uint16_t GetImageItemType(const PrinterContext* context, uint16_t id) {
    return GetImageItemRawType(context, id) & kind::kBlockMask;
}

uint16_t GetImageItemRawType(const PrinterContext* context, uint16_t id) {
    return FindImageItem(context, id).U16(item::kKind);
}

ImageRecord GetImageItemValues(const PrinterContext* context, uint16_t id, uint16_t* defaultIndex) {
    const ImageRecord found = FindImageItem(context, id);
    if (!found) return {};
    if (defaultIndex && (found.U16(item::kKind) & 1)) *defaultIndex = found.U16(item::kDefaultIndex);
    return found.Link(item::kValueBlock);
}

int GetImageItemOptionCount(const PrinterContext* context, uint16_t id) {
    const ImageRecord found = FindImageItem(context, id);
    if (!found) return -1;
    switch (found.U16(item::kKind) & kind::kBlockMask) {
        case kind::kBoolean:
        case kind::kNumeric:
        case kind::kString: return 0;
        default: return CountImageOptions(found.Link(item::kValueBlock));
    }
}

int CountImageOptions(ImageRecord firstOption) {
    if (!firstOption) return 0;
    const ModelImageView view(firstOption.Bytes());
    int count = 0;
    ForEachInList(view, firstOption, option::kNext, LinkForm::Plain, [&](ImageRecord) {
        ++count;
        return true;
    });
    return count;
}

}  // namespace tavl
