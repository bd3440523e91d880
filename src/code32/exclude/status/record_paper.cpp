// Status items 7 and 8: the paper (custom sizes included) and the output paper.
#include <algorithm>

#include "common/context/printer_context.h"
#include "common/devmode/devmode_layout.h"
#include "common/paper/paper_areas.h"
#include "common/settings/display_units.h"
#include "common/settings/paper_codes.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "exclude/api_devmode.h"
#include "exclude/exc_model_hooks.h"
#include "exclude/status/record_item_handlers.h"
#include "exclude/status/record_layouts.h"
#include "exclude/status/record_support.h"
#include "exclude/status/status_setting_ids.h"
#include "exclude/status/status_values.h"

namespace tavl::exc {
namespace {

using PaperLayout = PaperRecord;
using OutputLayout = OutputPaperRecord;

using namespace status_ids;

// Sets, verifies and reads back the source paper and the output paper through 32-byte records. A
// named paper is just a code, while a free size also brings width, length and, in later record
// versions, an orientation. The set handlers finish their checks, write the code and size, and
// then refresh the dependent paper items once. The get handlers choose where the size comes from
// by the paper code: the free-size settings, the slot settings, the plain width and length, or the
// paper's own size.
constexpr uint32_t kPaperItem = 7;
constexpr uint32_t kOutputPaperItem = 8;
constexpr uint16_t kOutputPaperSetting = 46;
constexpr uint16_t kFreeShortOver = 85;
constexpr uint16_t kPaperFreeWidth = 340;
constexpr uint16_t kPaperFreeLength = 341;
constexpr uint16_t kPaperFreeOrient = 343;
constexpr uint16_t kPrintFreeWidth = 344;
constexpr uint16_t kPrintFreeLength = 345;
constexpr uint16_t kPrintFreeOrient = 347;
constexpr uint16_t kSlotWidth = 832;
constexpr uint16_t kSlotLength = 833;
constexpr uint16_t kSlotOrient = 835;
constexpr uint16_t kSourceSlotOrient = 840;
// The output paper code that takes its size from the record; the record needs version 2 for the
// size and version 3 for the orientation.
constexpr uint32_t kPrintFreeSize = 448;
constexpr uint32_t kCapsCustomMaximum = 13;
constexpr uint32_t kCapsCustomMinimum = 14;
constexpr int32_t kPaperRecordBytes = 32;

// Ten codes, 384 to 393 with both ends included, whose size is kept in the slot settings.
bool IsUserSlotPaper(uint32_t paper) { return paper >= 384 && paper <= 393; }

// The model's option check of a value (answer 1 passes).
bool PassesOptionCheck(PrinterContext* context, uint16_t setting, LONG_PTR value) {
    // A setting without a row in the model counts as failed.
    const SettingItem* row = FindSettingItem(context, setting);
    return row && ValidateItemValue(row, value, 0, context) == 1;
}

// The custom size lies within the model's largest and smallest custom paper (compared as given).
bool IsCustomSizeWithinLimits(ApiSession* session, int16_t width, int16_t length) {
    if (width == 0 || length == 0) return false;
    POINTS maximum{}, minimum{};
    // Both limits are needed for the comparison, so if either call answers -1 the size is refused.
    if (CallCapabilityHandler(session, kCapsCustomMaximum, &maximum) == -1) return false;
    if (CallCapabilityHandler(session, kCapsCustomMinimum, &minimum) == -1) return false;
    // Width goes with x and length with y, limits included. With limits of 900 by 1400 and 2970 by
    // 4200, a size of 2100 by 4200 passes and 2100 by 4201 does not.
    return width <= maximum.x && length <= maximum.y && width >= minimum.x && length >= minimum.y;
}

// For sizes that the records carry in display units, where a plain GetItemValue would give the
// stored number.
uint32_t DisplayValue(PrinterContext* context, uint16_t setting) {
    return static_cast<uint32_t>(GetItemInDisplayUnits(context, setting, 0));
}

// Null when the context has no devmode, which SetPaperStatus turns into a refusal.
DEVMODEW* PublicDevMode(PrinterContext* context) {
    DriverDevMode* devmode = GetContextDevMode(context);
    return devmode ? GetPublicDevMode(devmode) : nullptr;
}

}  // namespace

// A custom paper goes through the size limits and SetCustomPaperFromRequest; other papers need
// only their code and the devmode field flags. The orientation is looked at for a custom paper
// from version 2 on.
int SetPaperStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint8_t*, uint32_t) {
    RecordRequest r = MakeRecordRequest(session, id, bytes);
    if (!IsRecordVersionAllowed(r, id)) return -1;
    const uint32_t paper = r.record.U32(offsetof(PaperLayout, paper));
    if (!TestStatusValue(session, kPaperSize, paper)) return -1;
    // Fetched before the first write, so a missing devmode can't leave the paper half set.
    DEVMODEW* publicPart = PublicDevMode(r.context);
    if (!publicPart) return RefuseWith(session, kApiErrorGeneral);
    if (paper == kCustomPaper) {
        const int16_t width = r.record.I16(offsetof(PaperLayout, width));
        const int16_t length = r.record.I16(offsetof(PaperLayout, length));
        if (!IsCustomSizeWithinLimits(session, width, length)) return -1;
        if (r.version >= 2 &&
            !TestStatusValue(session, kPaperFreeOrient, r.record.U32(offsetof(PaperLayout, orientation)))) {
            return -1;
        }
        // The caller's record is ordered in place too, so that it reads as what was set.
        r.record.SetI16(offsetof(PaperLayout, width), std::min(width, length));
        // The shorter side becomes the width: 2800 by 1500 is stored as 1500 by 2800. Both values
        // were read beforehand, so writing the width doesn't disturb the length.
        r.record.SetI16(offsetof(PaperLayout, length), std::max(width, length));
        // Gets the raw record bytes, so the sides must already be in order here.
        SetCustomPaperFromRequest(r.context, bytes, r.record.Size());
        if (r.version >= 2) SetItemValue(r.context, kPaperFreeOrient, r.record.U32(offsetof(PaperLayout, orientation)));
    } else {
        SetItemValue(r.context, kPaperSize, paper);
        // In a DEVMODE, the width and length fields override the paper size when their flags are
        // set. Leaving them on after a custom paper would let the old dimensions win over the new
        // code.
        publicPart->dmFields =
            (publicPart->dmFields & ~static_cast<DWORD>(DM_PAPERWIDTH | DM_PAPERLENGTH)) | DM_PAPERSIZE;
    }
    // Comes after the last write of either branch, so that it works from the new paper.
    RefreshPaperItems(r.context, 1);
    return 1;
}

// Only a custom paper has more to compare than its code. Set stores the shorter side as the width,
// so a record matches only with its sides in that order, as set leaves them.
int CheckPaperStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint8_t*, uint32_t) {
    const RecordRequest r = MakeRecordRequest(session, id, bytes);
    const uint32_t paper = r.record.U32(offsetof(PaperLayout, paper));
    if (static_cast<uint32_t>(GetItemValue(r.context, kPaperSize)) != paper) return -1;
    if (paper != kCustomPaper) return 1;
    if (GetItemValue(r.context, kPaperWidth) != r.record.I16(offsetof(PaperLayout, width))) return -1;
    if (GetItemValue(r.context, kPaperLength) != r.record.I16(offsetof(PaperLayout, length))) return -1;
    if (r.version >= 2 && static_cast<uint32_t>(GetItemValue(r.context, kPaperFreeOrient)) !=
                              r.record.U32(offsetof(PaperLayout, orientation))) {
        return -1;
    }
    return 1;
}

// Every version has the same 32 bytes, so the size query needs no paper lookup. Width and length
// are filled for named papers too.
int32_t GetPaperStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint32_t version) {
    if (!IsStatusVersionAllowed(session, kPaperItem, version)) return RefuseWith(session, kApiErrorVersion);
    if (!bytes) return kPaperRecordBytes;
    PrinterContext* context = session->context;
    StatusRecordView record = MakeGetRecord(id, bytes, version);
    const auto paper = static_cast<uint32_t>(GetItemValue(context, kPaperSize));
    record.SetU32(offsetof(PaperLayout, paper), paper);
    // The cast to 16 bits stops a negative short from being sign-extended: a stored -25536 is
    // reported as 40000.
    uint32_t width = static_cast<uint16_t>(GetItemValue(context, kPaperWidth));
    uint32_t length = static_cast<uint16_t>(GetItemValue(context, kPaperLength));
    // When this setting is nonzero, the size of a custom or slot paper is taken from its own
    // settings in display units, replacing the 16-bit values. Other papers keep the values read
    // above.
    if (GetItemValue(context, kFreeShortOver) != 0) {
        if (paper == kCustomPaper) {
            width = DisplayValue(context, kPaperFreeWidth);
            length = DisplayValue(context, kPaperFreeLength);
        } else if (IsUserSlotPaper(paper)) {
            width = DisplayValue(context, kSlotWidth);
            length = DisplayValue(context, kSlotLength);
        }
    }
    record.SetU32(offsetof(PaperLayout, width), width);
    record.SetU32(offsetof(PaperLayout, length), length);
    uint32_t orientation = 0;
    // Orientation stays 0 for version 1 and for papers that are neither custom nor in a slot.
    if (version >= 2 && paper == kCustomPaper) {
        orientation = static_cast<uint32_t>(GetItemValue(context, kPaperFreeOrient));
    }
    if (version >= 2 && IsUserSlotPaper(paper)) {
        orientation = static_cast<uint32_t>(GetItemValue(context, kSourceSlotOrient));
    }
    // Written for version 1 too, which fits because the record has the same length in every
    // version.
    record.SetU32(offsetof(PaperLayout, orientation), orientation);
    return kPaperRecordBytes;
}

// The size and orientation fields are used for the print custom size only; for any other code they
// are ignored.
int SetOutputPaperStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint8_t*, uint32_t) {
    const RecordRequest r = MakeRecordRequest(session, id, bytes);
    if (!IsRecordVersionAllowed(r, id)) return -1;
    const uint32_t paper = r.record.U32(offsetof(OutputLayout, paper));
    if (!TestStatusValue(session, kOutputPaperSetting, paper)) return -1;
    // The same-size choice passes on the status test alone; every other code must also pass the
    // model's option check.
    if (paper != kSameSizeOutputPaper && !PassesOptionCheck(r.context, kOutputPaperSetting, paper)) return -1;
    int32_t width = 0, length = 0;
    if (paper == kPrintFreeSize) {
        // Version 1 can't carry this size, and GetOutputPaperStatus likewise refuses to report it
        // in version 1.
        if (r.version < 2) return -1;
        // The converted sizes are held in locals, since the option checks and the later writes
        // need stored units, not the record's display units.
        width = SetItemFromDisplayUnits(r.context, 0, r.record.I32(offsetof(OutputLayout, width)));
        length = SetItemFromDisplayUnits(r.context, 0, r.record.I32(offsetof(OutputLayout, length)));
        if (!PassesOptionCheck(r.context, kPrintFreeWidth, width)) return -1;
        if (!PassesOptionCheck(r.context, kPrintFreeLength, length)) return -1;
        if (r.version >= 3 &&
            !TestStatusValue(session, kPrintFreeOrient, r.record.U32(offsetof(OutputLayout, orientation)))) {
            return -1;
        }
    }
    // The checks are done at this point; the code is written first, then the size that belongs to
    // it.
    SetItemValue(r.context, kOutputPaperSetting, paper);
    if (paper == kPrintFreeSize) {
        SetItemValue(r.context, kPrintFreeWidth, width);
        SetItemValue(r.context, kPrintFreeLength, length);
        if (r.version >= 3) {
            SetItemValue(r.context, kPrintFreeOrient, r.record.U32(offsetof(OutputLayout, orientation)));
        }
    }
    // Follows the size writes, so that a print custom size is complete when the items are
    // refreshed.
    RefreshPaperItems(r.context, 1);
    return 1;
}

// For any code but the print custom size, a matching code is enough, because set writes nothing
// else from the record.
int CheckOutputPaperStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint8_t*, uint32_t) {
    const RecordRequest r = MakeRecordRequest(session, id, bytes);
    const uint32_t paper = r.record.U32(offsetof(OutputLayout, paper));
    if (static_cast<uint32_t>(GetItemValue(r.context, kOutputPaperSetting)) != paper) return -1;
    if (paper != kPrintFreeSize) return 1;
    // Compared in display units, because set converted the record's numbers before storing them.
    if (DisplayValue(r.context, kPrintFreeWidth) != r.record.U32(offsetof(OutputLayout, width))) return -1;
    if (DisplayValue(r.context, kPrintFreeLength) != r.record.U32(offsetof(OutputLayout, length))) return -1;
    // The orientation is written for the print custom size only, so only then is it read back.
    if (r.version >= 3 && static_cast<uint32_t>(GetItemValue(r.context, kPrintFreeOrient)) !=
                              r.record.U32(offsetof(OutputLayout, orientation))) {
        return -1;
    }
    return 1;
}

// The fields filled depend on the version: 1 gets the code and a zero orientation, 2 adds the
// size, and 3 adds the real orientation.
int32_t GetOutputPaperStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint32_t version) {
    if (!IsStatusVersionAllowed(session, kOutputPaperItem, version)) return RefuseWith(session, kApiErrorVersion);
    PrinterContext* context = session->context;
    const auto paper = static_cast<uint32_t>(GetItemValue(context, kOutputPaperSetting));
    // Tested ahead of the buffer, so even a size query is refused while the print custom size is
    // set and version 1 is asked for.
    if (paper == kPrintFreeSize && version == 1) return RefuseWith(session, kApiErrorVersion);
    if (!bytes) return kPaperRecordBytes;
    StatusRecordView record = MakeGetRecord(id, bytes, version);
    record.SetU32(offsetof(OutputLayout, paper), paper);
    record.SetU32(offsetof(OutputLayout, orientation), 0);
    // Width and length are not written by this handler in version 1.
    if (version == 1) return kPaperRecordBytes;
    uint32_t width = 0, length = 0, orientation = 0;
    if (paper == kSameSizeOutputPaper) {
        // Output the same size as the source has no size of its own, so the source paper's is
        // reported, by the same choice as in GetPaperStatus. The orientation stays 0.
        const auto source = static_cast<uint32_t>(GetItemValue(context, kPaperSize));
        width = static_cast<uint16_t>(GetItemValue(context, kPaperWidth));
        length = static_cast<uint16_t>(GetItemValue(context, kPaperLength));
        if (GetItemValue(context, kFreeShortOver) != 0 && source == kCustomPaper) {
            width = DisplayValue(context, kPaperFreeWidth);
            length = DisplayValue(context, kPaperFreeLength);
        } else if (GetItemValue(context, kFreeShortOver) != 0 && IsUserSlotPaper(source)) {
            width = DisplayValue(context, kSlotWidth);
            length = DisplayValue(context, kSlotLength);
        }
    } else if (paper == kPrintFreeSize) {
        width = DisplayValue(context, kPrintFreeWidth);
        length = DisplayValue(context, kPrintFreeLength);
        orientation = static_cast<uint32_t>(GetItemValue(context, kPrintFreeOrient));
    } else if (FindFreeSizePaper(context, paper)) {
        // Slot sizes are read in display units here whatever kFreeShortOver says, unlike in the
        // same-size case. The orientation comes from kSlotOrient, whereas GetPaperStatus uses
        // kSourceSlotOrient.
        width = DisplayValue(context, kSlotWidth);
        length = DisplayValue(context, kSlotLength);
        orientation = static_cast<uint32_t>(GetItemValue(context, kSlotOrient));
    } else {
        SIZE size{};
        // Any other code is a paper with a size of its own, looked up through the output paper
        // setting rather than the source paper.
        GetPaperSizeByOrientation(context, &size, kOutputPaperSetting);
        width = static_cast<uint32_t>(size.cx);
        length = static_cast<uint32_t>(size.cy);
    }
    record.SetU32(offsetof(OutputLayout, width), width);
    record.SetU32(offsetof(OutputLayout, length), length);
    // Version 2 keeps the 0 written earlier, even when an orientation was found.
    if (version >= 3) record.SetU32(offsetof(OutputLayout, orientation), orientation);
    return kPaperRecordBytes;
}

}  // namespace tavl::exc
