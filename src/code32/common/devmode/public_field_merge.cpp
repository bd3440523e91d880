// Merging the public DEVMODEW fields of a caller's device mode into the context's.

#include "common/devmode/public_field_merge.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/context/printer_context.h"
#include "common/context/printer_context_steps.h"
#include "common/devmode/devmode_defaults.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/devmode_merge.h"
#include "common/devmode/merge_steps.h"
#include "common/devmode/public_field_validators.h"
#include "common/feature_modules/notification_parameters.h"
#include "common/library_variant/library_variant.h"
#include "common/model_image/model_image.h"
#include "common/model_image/model_image_layout.h"
#include "common/model_tables/model_record.h"
#include "common/model_tables/resolution_table.h"
#include "common/paper/paper_areas.h"
#include "common/rules/rules_items.h"
#include "common/rules/rules_value_check.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "common/settings/display_units.h"
#include "common/settings/paper_codes.h"
#include "common/settings/setting_lookup.h"

namespace tavl {
namespace {

// Brings a caller's public fields into the context's device mode, keeping what the model accepts
// and replacing the rest. MergePublicFields first copies the announced values unchecked, then runs
// one step per field or group that checks the caller's value, falls back where it is refused and
// settles the dmFields bit. The order matters: the paper step reads the settled orientation, and
// dmYResolution is copied from the finished print quality. Several steps write through the
// context's settings instead of the DEVMODEW pointer, so the current device mode passed in has to
// be the one the context works on.
constexpr uint32_t kNotifyResolutionReply = 32;
// Sent with the address of a DriverDevMode pointer, whereas kNotifyResolutionReply carries a
// ResolutionReply whose reply member is read back after the call. The payload type has to match
// the code.
constexpr uint32_t kNotifyCustomPaper = 44;

// The fields taken as they are before the steps below check them.
constexpr uint32_t kCopiedFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE |
                                   DM_COPIES | DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_COLOR | DM_DUPLEX |
                                   DM_YRESOLUTION | DM_TTOPTION | DM_COLLATE | DM_ICMMETHOD | DM_ICMINTENT |
                                   DM_MEDIATYPE | DM_DITHERTYPE;

// Only the values are taken: each step below sets or clears its own dmFields bit, and a field
// whose value is refused keeps the bit it had (DM_MEDIATYPE is never changed by the merge).
void CopyAnnouncedFields(DEVMODEW* cur, const DEVMODEW* in) {
    // Bits outside kCopiedFields are dropped here. DM_FORMNAME is one of them, because the name is
    // only taken by MergeFormName after its own checks.
    const uint32_t f = in->dmFields & kCopiedFields;
    if (f & DM_ORIENTATION) cur->dmOrientation = in->dmOrientation;
    if (f & DM_PAPERSIZE) cur->dmPaperSize = in->dmPaperSize;
    if (f & DM_PAPERLENGTH) cur->dmPaperLength = in->dmPaperLength;
    if (f & DM_PAPERWIDTH) cur->dmPaperWidth = in->dmPaperWidth;
    if (f & DM_SCALE) cur->dmScale = in->dmScale;
    if (f & DM_COPIES) cur->dmCopies = in->dmCopies;
    if (f & DM_DEFAULTSOURCE) cur->dmDefaultSource = in->dmDefaultSource;
    if (f & DM_PRINTQUALITY) cur->dmPrintQuality = in->dmPrintQuality;
    if (f & DM_COLOR) cur->dmColor = in->dmColor;
    if (f & DM_DUPLEX) cur->dmDuplex = in->dmDuplex;
    if (f & DM_YRESOLUTION) cur->dmYResolution = in->dmYResolution;
    if (f & DM_TTOPTION) cur->dmTTOption = in->dmTTOption;
    if (f & DM_COLLATE) cur->dmCollate = in->dmCollate;
    if (f & DM_ICMMETHOD) cur->dmICMMethod = in->dmICMMethod;
    if (f & DM_ICMINTENT) cur->dmICMIntent = in->dmICMIntent;
    if (f & DM_MEDIATYPE) cur->dmMediaType = in->dmMediaType;
    if (f & DM_DITHERTYPE) cur->dmDitherType = in->dmDitherType;
}

bool HasCompiledItem(PrinterContext* context, uint16_t id) { return static_cast<bool>(FindImageItem(context, id)); }

// A refused value: the compiled default of the setting when the model describes it, else the
// ModelRecord's default.
template <typename Field>
void FallBack(PrinterContext* context, uint16_t id, Field* field, LONG_PTR modelDefault) {
    // In this branch the field pointer is not used: the reset goes through the context and the
    // setting id. The id and the field must therefore stand for the same value.
    if (HasCompiledItem(context, id)) {
        ResetItemToDefault(context, FindSettingItem(context, id));
    } else {
        *field = static_cast<Field>(modelDefault);
    }
}

// The range of a Numeric item describing a setting, else the given limits.
void AllowedRange(PrinterContext* context, uint16_t id, const int32_t limits[2], LONG_PTR* low, LONG_PTR* high) {
    *low = limits[0];
    *high = limits[1];
    // The limits are already stored in low and high, so both early returns leave a usable range.
    // Only a Numeric item with a value block narrows or widens it. Its bounds are read as U32 and
    // cast to signed, so 0xFFFFFFFF counts as -1.
    if ((GetImageItemType(context, id) & image::kind::kBlockMask) != image::kind::kNumeric) return;
    const ImageRecord block = GetImageItemValues(context, id);
    if (!block) return;
    *low = static_cast<int32_t>(block.U32(image::numeric_block::kMinimum));
    *high = static_cast<int32_t>(block.U32(image::numeric_block::kMaximum));
}

// Used when the sheet is given by its extent alone. MergePaper has already made sure that both
// lengths are above zero.
void MergeCustomPaperBySize(DEVMODEW* cur, const DEVMODEW* in, DriverDevMode* current, PrinterContext* context) {
    cur->dmPaperSize = in->dmPaperSize;
    cur->dmPaperLength = in->dmPaperLength;
    cur->dmPaperWidth = in->dmPaperWidth;
    // The extent and the paper code exclude each other in dmFields: leaving DM_PAPERSIZE set would
    // announce two answers for one sheet. The code itself stays readable in dmPaperSize.
    cur->dmFields = (cur->dmFields | DM_PAPERLENGTH | DM_PAPERWIDTH) & ~DM_PAPERSIZE;
    // The modules get the address of this local copy, so a pointer replaced by one of them does
    // not change the caller's.
    DriverDevMode* slot = current;
    NotifyFeatureModules(context, kNotifyCustomPaper, &slot);
    // Runs after the notification and reads cur again, so an extent adjusted by a module is what
    // reaches the settings. The conversion arguments match those of DeviceToDisplayUnits in
    // MergePaperCode and have to change together with them.
    SetItemValue(context, kSettingPaperFreeSizeLength, DisplayToDeviceUnits(1, cur->dmPaperLength, 1200));
    SetItemValue(context, kSettingPaperFreeSizeWidth, DisplayToDeviceUnits(1, cur->dmPaperWidth, 1200));
}

// Settles a sheet named by its code in one of three ways: a free size with a stored extent, a
// paper the validator accepts, or the fallback. Each way ends with DM_PAPERSIZE set.
void MergePaperCode(DEVMODEW* cur, LONG_PTR code, LONG_PTR overSize, PrinterContext* context) {
    // Free sizes are looked up first, so a code found here is taken without asking
    // ValidateDmPaperSize.
    if (FindFreeSizePaper(context, code)) {
        cur->dmPaperSize = static_cast<short>(code);
        // With a nonzero overSize only the code counts. The old extent stays in the fields but is
        // no longer announced.
        if (overSize != 0) {
            cur->dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
        } else {
            // The loads come before the record is read from the work area below; reading earlier
            // could pick up a record that is not filled yet.
            LoadAllFreeSizes(context);
            const int slot = GetFreeSizeSlot(context, code);
            LoadCurrentFreeSize(context, code, slot);
            // The slot is used as an array index, so both ends are checked, and the work area may
            // be null.
            if (slot >= 0 && slot < kFreeSizeSlotCount && context->workArea) {
                const FreeSizeRecord& record = context->workArea->freeSizes[slot];
                cur->dmPaperLength = static_cast<short>(DeviceToDisplayUnits(1, record.length, 1200));
                cur->dmPaperWidth = static_cast<short>(DeviceToDisplayUnits(1, record.width, 1200));
                // The renderer's page is the sheet as printed: a landscape size lies on its side.
                if (GetLibraryVariant().mergeKeepsCallerPaperExtent && cur->dmOrientation == DMORIENT_LANDSCAPE) {
                    // For example, a record giving length 2100 and width 2970 becomes length 2970
                    // and width 2100 under landscape. Other library variants keep the record's
                    // order.
                    std::swap(cur->dmPaperLength, cur->dmPaperWidth);
                }
            }
            cur->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
        }
    } else if (ValidateDmPaperSize(code, context)) {
        // Has to be stored before the size lookup below, which is given the setting id and the
        // context but not the code.
        cur->dmPaperSize = static_cast<short>(code);
        cur->dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
        SIZE size{};
        // The height becomes the length and the width stays the width. The values are filled in
        // for reading only, since both extent bits were cleared just above. A failed lookup leaves
        // the old extent.
        if (overSize == 0 && GetPaperSizeByOrientation(context, &size, kSettingPaperSize)) {
            cur->dmPaperLength = static_cast<short>(size.cy);
            cur->dmPaperWidth = static_cast<short>(size.cx);
        }
    } else {
        // Overwrites the refused code that CopyAnnouncedFields had already put into dmPaperSize.
        FallBack(context, kSettingPaperSize, &cur->dmPaperSize, context->modelRecord->defaultPaperSize);
        cur->dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
    }
    cur->dmFields |= DM_PAPERSIZE;
}

// Has three outcomes: a refused name gives the model's default without its bit, an empty name on
// either side clears the field, and otherwise the caller's name is taken and announced.
void MergeFormName(DEVMODEW* cur, const DEVMODEW* in, PrinterContext* context) {
    const ModelRecord& model = *context->modelRecord;
    if (!ValidateDmFormName(in->dmFormName, context)) {
        // Zeroing the whole array first lets the loop below copy characters only: it stops one
        // short of the end, so a terminator remains.
        std::memset(cur->dmFormName, 0, sizeof cur->dmFormName);
        const WCHAR* name = model.defaultFormName ? model.defaultFormName : u"";
        for (size_t i = 0; i + 1 < CCHFORMNAME && name[i]; ++i) cur->dmFormName[i] = name[i];
        cur->dmFields &= ~DM_FORMNAME;
    } else if (in->dmFormName[0] == 0 || cur->dmFormName[0] == 0) {
        // The context's own name is tested too, so a context without a form name does not gain one
        // from the caller. Writing the first character is enough to make the string empty.
        cur->dmFormName[0] = 0;
        cur->dmFields &= ~DM_FORMNAME;
    } else {
        std::memcpy(cur->dmFormName, in->dmFormName, sizeof cur->dmFormName);
        // The caller's array may be full to its last element with no terminator, so the end is
        // forced to zero after the fixed-size copy.
        cur->dmFormName[CCHFORMNAME - 1] = 0;
        cur->dmFields |= DM_FORMNAME;
    }
}

// The renderer's merge of an orientation alone over a size given by its extent: the custom size
// settings take that extent as it lies on the sheet.
void KeepCustomExtentForOrientation(const DEVMODEW* cur, PrinterContext* context) {
    // Both lengths are needed to describe a sheet, so with either one missing the settings keep
    // their earlier custom size.
    if (cur->dmPaperLength <= 0 || cur->dmPaperWidth <= 0) return;
    // An announced code that is not a custom one already fixes the sheet, and the custom size
    // settings are left alone. Without DM_PAPERSIZE the extent counts whatever the code says.
    if ((cur->dmFields & DM_PAPERSIZE) && !IsCustomPaperSize(cur->dmPaperSize)) return;
    LONG_PTR length = cur->dmPaperLength;
    LONG_PTR width = cur->dmPaperWidth;
    // Only the local copies are swapped. With landscape, a length of 2100 and a width of 2970, the
    // settings get length 2970 and width 2100, while cur keeps its own order.
    if (cur->dmOrientation == DMORIENT_LANDSCAPE) std::swap(length, width);
    SetItemValue(context, kSettingPaperFreeSizeLength, DisplayToDeviceUnits(1, length, 1200));
    SetItemValue(context, kSettingPaperFreeSizeWidth, DisplayToDeviceUnits(1, width, 1200));
}

// Takes just one description of the sheet, trying extent, paper code, orientation and form name in
// that order. A caller that announces both an orientation and a form name therefore never reaches
// MergeFormName. The rewriting below works on a local copy of the bits, so the caller's dmFields
// stay intact.
void MergePaper(DEVMODEW* cur, const DEVMODEW* in, DriverDevMode* current, PrinterContext* context) {
    const bool renderer = GetLibraryVariant().mergeKeepsCallerPaperExtent;
    uint32_t announced = in->dmFields;
    const LONG_PTR overSize = GetItemValue(context, kSettingFreeShortOver);
    // DMPAPER_USER names no real sheet, so the request is treated as one by extent even if the
    // caller did not announce the lengths. They still have to be positive to pass the first
    // branch.
    if (in->dmPaperSize == DMPAPER_USER) announced = (announced | DM_PAPERLENGTH | DM_PAPERWIDTH) & ~DM_PAPERSIZE;
    // Comes second on purpose of precedence: with an overSize of 1, a DMPAPER_USER request that
    // was just turned into an extent is turned back into a paper code and goes to MergePaperCode.
    if (overSize == 1) announced = (announced | DM_PAPERSIZE) & ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
    if ((announced & DM_PAPERLENGTH) && (announced & DM_PAPERWIDTH) && in->dmPaperLength > 0 &&
        in->dmPaperWidth > 0 && !(announced & DM_PAPERSIZE)) {
        MergeCustomPaperBySize(cur, in, current, context);
    } else if (announced & DM_PAPERSIZE) {
        MergePaperCode(cur, in->dmPaperSize, overSize, context);
        // The renderer prints a custom size on the extent the application gave with it.
        if (renderer && IsCustomPaperSize(in->dmPaperSize) && in->dmPaperLength > 0 && in->dmPaperWidth > 0) {
            // Replaces the extent MergePaperCode may have loaded from the free size record, and so
            // has to follow that call.
            cur->dmPaperLength = in->dmPaperLength;
            cur->dmPaperWidth = in->dmPaperWidth;
            cur->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
        }
    } else if (announced & DM_ORIENTATION) {
        // Reads the extent in cur, so it runs before the lookup below can write a new one.
        if (renderer) KeepCustomExtentForOrientation(cur, context);
        SIZE size{};
        // The turned sheet needs its extent worked out again, but only for an announced ordinary
        // paper. Free sizes keep the extent they have, and no dmFields bit changes here.
        if ((cur->dmFields & DM_PAPERSIZE) && !FindFreeSizePaper(context, cur->dmPaperSize) &&
            GetPaperSizeByOrientation(context, &size, kSettingPaperSize)) {
            cur->dmPaperLength = static_cast<short>(size.cy);
            cur->dmPaperWidth = static_cast<short>(size.cx);
        }
    } else if (announced & DM_FORMNAME) {
        MergeFormName(cur, in, context);
    }
}

// A field checked by its validator: taken and announced when accepted, else the model's default.
template <typename Field>
void MergeValidated(DEVMODEW* cur, const DEVMODEW* in, Field DEVMODEW::*field, uint32_t bit,
                    int (*validate)(LONG_PTR, PrinterContext*), LONG_PTR modelDefault, bool announceDefault,
                    PrinterContext* context) {
    // A field the caller did not announce keeps both its value and its bit.
    if (!(in->dmFields & bit)) return;
    if (validate(in->*field, context)) {
        cur->*field = in->*field;
        cur->dmFields |= bit;
        return;
    }
    // Also removes the refused value that CopyAnnouncedFields had stored. Without announceDefault
    // the bit stays as it was: a refused dmTTOption gets the default, but DM_TTOPTION is neither
    // set nor cleared.
    cur->*field = static_cast<Field>(modelDefault);
    if (announceDefault) cur->dmFields |= bit;
}

// Starts from "off and not announced", so a model without sorting ends there whatever the caller
// asked. With sorting, the bit is set even if the caller did not announce it.
void MergeCollate(DEVMODEW* cur, const DEVMODEW* in, PrinterContext* context) {
    cur->dmFields &= ~DM_COLLATE;
    cur->dmCollate = 0;
    if (!IsSortAvailable(context)) return;
    cur->dmFields |= DM_COLLATE;
    if (in->dmFields & DM_COLLATE) {
        // Values other than DMCOLLATE_TRUE count as off, so the field ends up as 0 or 1.
        cur->dmCollate = in->dmCollate == DMCOLLATE_TRUE ? 1 : 0;
    } else {
        // With no word from the caller, the sort setting decides.
        cur->dmCollate = GetItemValue(context, kSettingFuncSelectSort) != 0 ? 1 : 0;
    }
}

// The resolution table id allowed for a print quality, or the print quality itself when none is.
LONG_PTR ChooseTableResolution(PrinterContext* context, short quality) {
    // The result mixes two meanings: a table id when a row fits, else the plain dpi.
    // MergeDmPrintQuality therefore checks the result again before relying on it.
    const auto current = static_cast<uint16_t>(GetItemValue(context, kSettingDstResolutionBoth));
    const ResolutionRow* row = FindResolutionById(current);
    // With the user macro in use, the row already selected is kept if its horizontal dpi matches,
    // instead of moving to the first row with that dpi.
    if (GetItemValue(context, kSettingUseUserMacro) == 1 && row && row->xDpi == quality) return current;
    const SettingItem* item = FindSettingItem(context, kSettingDstResolutionBoth);
    // More than one row can share a horizontal dpi, so the search goes on from row to row until
    // one is allowed. An id of 0 ends it.
    uint16_t id = FindResolutionByXDpi(static_cast<uint16_t>(quality));
    while (id != 0) {
        // Both 1 and 5 count as accepted; MergeDmPrintQuality uses the same pair, and the two
        // tests have to agree.
        const int allowed = IsItemValueAllowed(item, kSettingDstResolutionBoth, id, context);
        if (allowed == 1 || allowed == 5) return id;
        id = FindResolutionAfter(static_cast<uint16_t>(quality), id);
    }
    return quality;
}

}  // namespace

void MergePublicFields(DriverDevMode* current, const DriverDevMode* input, PrinterContext* context) {
    // The helpers read context->modelRecord without testing it, so this check covers them as well.
    if (current == nullptr || input == nullptr || context == nullptr || context->modelRecord == nullptr) return;
    DEVMODEW* cur = GetPublicDevMode(current);
    const DEVMODEW* in = GetPublicDevMode(input);
    const ModelRecord& model = *context->modelRecord;
    // Has to be saved before CopyAnnouncedFields overwrites it, since a refused media type may
    // need it back.
    const DWORD ownMediaType = cur->dmMediaType;
    // Later steps count on this copy: an accepted scale, copy count or media type is not assigned
    // again, because it is already in place.
    CopyAnnouncedFields(cur, in);

    if (in->dmFields & DM_DEFAULTSOURCE) {
        if (ValidateDmDefaultSource(in->dmDefaultSource, context)) {
            cur->dmDefaultSource = in->dmDefaultSource;
        } else {
            FallBack(context, kSettingDefaultSource, &cur->dmDefaultSource, model.defaultDefaultSource);
        }
        // Set on both paths, so a fallback source is announced just like an accepted one.
        cur->dmFields |= DM_DEFAULTSOURCE;
    }
    // Settled before the paper, because MergePaper and its helpers swap length and width by
    // cur->dmOrientation. A refused orientation must be gone by then.
    if (in->dmFields & DM_ORIENTATION) {
        if (ValidateDmOrientation(in->dmOrientation, context)) {
            cur->dmOrientation = in->dmOrientation;
        } else {
            FallBack(context, kSettingOrientation, &cur->dmOrientation, model.defaultOrientation);
        }
        cur->dmFields |= DM_ORIENTATION;
    }
    MergePaper(cur, in, current, context);

    LONG_PTR low = 0;
    LONG_PTR high = 0;
    if (in->dmFields & DM_SCALE) {
        AllowedRange(context, kSettingScale, model.scaleLimits, &low, &high);
        // With limits of 25 to 400, a request of 500 becomes the model's default, while 400 stays
        // as copied.
        if (in->dmScale < low || in->dmScale > high) cur->dmScale = model.defaultScale;
    }
    // The bit is cleared even when the caller's scale was accepted: the value is kept but never
    // announced by this merge.
    cur->dmFields &= ~DM_SCALE;
    if (in->dmFields & DM_COPIES) {
        AllowedRange(context, kSettingCopies, model.copiesLimits, &low, &high);
        // Range-checked like the scale, but here the bit is set afterwards, so the count is
        // announced either way.
        if (in->dmCopies < low || in->dmCopies > high) cur->dmCopies = model.defaultCopies;
        cur->dmFields |= DM_COPIES;
    }
    if ((in->dmFields & DM_MEDIATYPE) && !ValidateDmMediaType(in->dmMediaType, context)) {
        // A context that does not announce a media type takes none from the caller: a refused value
        // leaves its media type as it was rather than putting the model's default in its place.
        cur->dmMediaType = (cur->dmFields & DM_MEDIATYPE) ? model.defaultMediaType : ownMediaType;
    }
    if (in->dmFields & DM_PRINTQUALITY) MergeDmPrintQuality(current, input, context);
    // Runs after the quality is final and on every merge, so the caller's own dmYResolution does
    // not survive: a quality of 600 gives 600 in both fields.
    cur->dmYResolution = cur->dmPrintQuality;
    cur->dmFields |= DM_YRESOLUTION;
    // Duplex and colour announce the model's default when the request is refused; the TrueType,
    // ICM and dither fields below do not.
    MergeValidated(cur, in, &DEVMODEW::dmDuplex, DM_DUPLEX, ValidateDmDuplex, model.defaultDuplex, true, context);
    MergeValidated(cur, in, &DEVMODEW::dmColor, DM_COLOR, ValidateDmColor, model.defaultColor, true, context);
    MergeValidated(cur, in, &DEVMODEW::dmTTOption, DM_TTOPTION, ValidateDmTTOption, model.defaultTTOption, false,
                   context);
    MergeCollate(cur, in, context);
    MergeValidated(cur, in, &DEVMODEW::dmICMMethod, DM_ICMMETHOD, ValidateDmICMMethod, model.defaultICMMethod, false,
                   context);
    MergeValidated(cur, in, &DEVMODEW::dmICMIntent, DM_ICMINTENT, ValidateDmICMIntent, model.defaultICMIntent, false,
                   context);
    MergeValidated(cur, in, &DEVMODEW::dmDitherType, DM_DITHERTYPE, ValidateDmDitherType, model.defaultDitherType,
                   false, context);
}

// Works in stages, each able to replace the quality of the one before: the request, the check
// against the resolution setting, the user macro, then the cap. It repeats the null checks because
// it can also be called without MergePublicFields.
void MergeDmPrintQuality(DriverDevMode* current, const DriverDevMode* input, PrinterContext* context) {
    if (current == nullptr || input == nullptr || context == nullptr || context->modelRecord == nullptr) return;
    DEVMODEW* cur = GetPublicDevMode(current);
    const short requested = GetPublicDevMode(input)->dmPrintQuality;
    const ModelRecord& model = *context->modelRecord;
    ContextWorkArea* work = context->workArea;
    // Cleared before the modules are notified, so a code left by an earlier merge is not taken for
    // this one.
    if (work) work->resolutionRuleCode = 0;

    SettingItem* widthItem = FindSettingItem(context, kSettingDstResolutionW);
    // The DMRES values run from -4 for high to -1 for draft. They name a level and not a dpi, so a
    // request such as -3 gets the default quality.
    if (requested >= DMRES_HIGH && requested <= DMRES_DRAFT) {
        FallBack(context, kSettingPrintQuality, &cur->dmPrintQuality, model.defaultPrintQuality);
    } else if (ValidateDmPrintQuality(requested, context)) {
        cur->dmPrintQuality = requested;
    } else if (widthItem && widthItem->settingId != 0) {
        // A refused dpi is put to the feature modules when there is a width setting. The answer is
        // stored through the context as the print quality setting and is checked again below.
        ResolutionReply reply{current, widthItem, requested};
        NotifyFeatureModules(context, kNotifyResolutionReply, &reply);
        SetItemValue(context, kSettingPrintQuality, reply.reply);
    } else {
        cur->dmPrintQuality = model.defaultPrintQuality;
    }

    // Decides which setting holds the resolution. With a Numeric width item, the combined setting
    // is checked with a table id; otherwise the width setting is checked with the quality itself.
    const bool numericWidth =
        (GetImageItemType(context, kSettingDstResolutionW) & image::kind::kBlockMask) == image::kind::kNumeric;
    const uint16_t setting = numericWidth ? kSettingDstResolutionBoth : kSettingDstResolutionW;
    const LONG_PTR value = numericWidth ? ChooseTableResolution(context, cur->dmPrintQuality) : cur->dmPrintQuality;
    SettingItem* item = FindSettingItem(context, setting);
    if (item && item->settingId != 0) {
        const int allowed = IsItemValueAllowed(item, setting, value, context);
        if (allowed != 1 && allowed != 5) {
            ResolutionReply reply{current, item, value};
            NotifyFeatureModules(context, kNotifyResolutionReply, &reply);
            if (setting == kSettingDstResolutionBoth) {
                // The reply is a table id here and has to be turned back into a dpi. An id without
                // a row leaves the quality as it was.
                if (const ResolutionRow* row = FindResolutionById(static_cast<uint16_t>(reply.reply))) {
                    cur->dmPrintQuality = static_cast<short>(row->xDpi);
                }
            } else {
                cur->dmPrintQuality = static_cast<short>(reply.reply);
            }
        }
    }

    // Without a work area no flag is set, so the macro block is skipped and the cap still applies.
    const uint32_t flags = work ? work->mergeFlags : 0;
    const LONG_PTR macro = GetItemValue(context, kSettingUserPrintMacro);
    // Needs the macro to be in use, both merge flags, and a known macro number. Subtracting 32
    // gives index 0 to 7 for 32 to 39, and 128 for 160.
    if (GetItemValue(context, kSettingUseUserMacro) == 1 && (flags & kMergeDocumentSheets) &&
        (flags & kMergeUserPrompt) && ((macro >= 32 && macro <= 39) || macro == 160)) {
        const short remembered = cur->dmPrintQuality;
        // The preset is applied between the push and the pop, and its resolution is read before
        // the pop. Only that number is carried over into the merged device mode.
        PushDevMode(context);
        ApplyQualityByIndex(context, static_cast<int>(macro - 32));
        const LONG_PTR quality = GetItemValue(context, kSettingDstResolutionW);
        PopDevMode(context, true);
        if (quality != remembered) cur->dmPrintQuality = static_cast<short>(quality);
    }
    // Comes last so that it wins over the request and the macro. A nonzero result becomes the
    // quality itself, and zero means there is nothing to apply. A merge from a settings file skips
    // this.
    if (!(flags & kMergeSettingsFile)) {
        if (const LONG_PTR cap = GetResolutionCap(context, 0)) cur->dmPrintQuality = static_cast<short>(cap);
    }
    cur->dmFields |= DM_PRINTQUALITY;
}

}  // namespace tavl
