// Finding the compiled item of a setting and reading its kind, default and value block.
#pragma once

#include <cstdint>

#include "common/model_image/model_image.h"

namespace tavl {

struct PrinterContext;

// Tests of FindApplicableImageItem.
enum : uint32_t {
    kItemMustBeEnabled = 1,  // the item's own disabling condition must not hold
    kItemMustBeShown = 2,    // the item's own hiding condition must not hold
};

// The item of a setting id: ids 1-612, 10001-10385 and 613-1327 from the image header's slots,
// any other id the first item of the item list with it. Null for id 0 or a context without image.
ImageRecord FindImageItem(const PrinterContext* context, uint16_t id);
// The first item of the id that passes the tests (kItemMustBeEnabled, kItemMustBeShown, judged by
// the item's own conditions with option 0): the slot item, else the first base item (variant 0) of
// the list. No test: FindImageItem. Null when none passes.
ImageRecord FindApplicableImageItem(PrinterContext* context, uint16_t id, uint32_t tests);
// The item that applies now: for the free-size width and length (340, 341) the first enabled item
// while setting 934 is 1 (934 is put back afterwards, through a write); for any other id
// FindImageItem.
ImageRecord FindActiveImageItem(PrinterContext* context, uint16_t id);
// FindActiveImageItem of the setting in that row of the context's SettingItemTable (public field
// index 0-33 is setting 1-34); null past the table.
ImageRecord FindImageItemForDevmodeField(PrinterContext* context, int fieldIndex);
// The first item of the item list with that option key; null when none.
ImageRecord FindImageItemByKey(const PrinterContext* context, uint16_t optionKey);
// The same, with the key first (LookupImageItemByKey) or the context first (GetImageItemByKey).
ImageRecord LookupImageItemByKey(uint16_t optionKey, const PrinterContext* context);
ImageRecord GetImageItemByKey(const PrinterContext* context, uint16_t optionKey);
// The first ExclusiveRecord of the image with that option key; null when none.
ImageRecord FindExclusiveRecord(const PrinterContext* context, uint16_t optionKey);

// The item's kind without the Identity and TypeUnknown bits (0x3000); 0 when there is no item.
uint16_t GetImageItemType(const PrinterContext* context, uint16_t id);
// The item's kind as stored; 0 when there is no item.
uint16_t GetImageItemRawType(const PrinterContext* context, uint16_t id);
// The item's value block (for list kinds the first option). When defaultIndex is given and the
// stored kind is odd (PickOne, PickPage, PickSlot) it receives the item's default index.
ImageRecord GetImageItemValues(const PrinterContext* context, uint16_t id, uint16_t* defaultIndex = nullptr);
// -1 when there is no item; 0 for Boolean, Numeric and String; else the number of options.
int GetImageItemOptionCount(const PrinterContext* context, uint16_t id);
// The number of options of a list from its first option.
int CountImageOptions(ImageRecord firstOption);

}  // namespace tavl
