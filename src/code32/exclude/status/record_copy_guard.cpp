// Status item 55: the printed anti-copy pattern (copy guard, pattern text, tile mask, repeat).
#include <string>

#include "common/context/printer_context.h"
#include "common/settings/setting_access.h"
#include "exclude/api_support.h"
#include "exclude/exc_model_items.h"
#include "exclude/status/record_item_handlers.h"
#include "exclude/status/record_layouts.h"
#include "exclude/status/record_support.h"
#include "exclude/status/status_values.h"

namespace tavl::exc {
namespace {

using GuardLayout = CopyGuardRecord;

constexpr uint16_t kGuardSwitch = 79;
constexpr uint16_t kGuardColor = 512;
constexpr uint16_t kGuardDensity = 513;
constexpr uint16_t kSwitchPattern = 514;
constexpr uint16_t kCopyGuard = 515;
constexpr uint16_t kMaskOn = 516;
constexpr uint16_t kOutline = 517;
constexpr uint16_t kWhiteBackground = 518;
constexpr uint16_t kRepeat = 519;
constexpr uint16_t kReverse = 520;
constexpr uint16_t kGuardTileMask = 522;
constexpr uint16_t kGuardPosition = 523;
constexpr uint16_t kGuardText = 524;
constexpr uint16_t kGuardFontName = 525;
constexpr uint16_t kGuardFontStyle = 526;
constexpr uint16_t kGuardFontSize = 527;
constexpr uint16_t kGuardAngle = 528;
constexpr uint16_t kGuardLinePitch = 529;
constexpr uint32_t kCapsCopyGuard = 84;

constexpr uint32_t kModeOff = 0, kModeGuardOnly = 1, kModePattern = 2, kModeGuardWithText = 3;
constexpr uint32_t kGuardPositionRepeat = 64;
constexpr uint32_t kEdgeNone = 0, kEdgeOutline = 3, kEdgeWhite = 255;
constexpr size_t kMostGuardTextChars = 64;

// Whether the value lies within the numeric range of the setting's model item.
bool IsWithinModelRange(PrinterContext* context, uint16_t setting, uint32_t value) {
    const ImageRecord item = FindEffectiveImageItem(setting, context);
    if (!item || !NumericBlock(item)) return false;
    return value >= NumericMinimum(item) && value <= NumericMaximum(item);
}

// The checks of modes 2 and 3 before anything of the pattern is written.
int CheckPatternRequest(const RecordRequest& r, uint32_t mode) {
    ApiSession* session = r.session;
    PrinterContext* context = r.context;
    if (mode == kModePattern) {
        if (!TestStatusValue(session, kGuardColor, r.record.U32(offsetof(GuardLayout, color)))) return -1;
        if (!TestStatusValue(session, kGuardDensity, r.record.U32(offsetof(GuardLayout, density)))) return -1;
        const uint32_t mask = r.record.U32(offsetof(GuardLayout, tileMask));
        if (mask != 0 && !TestStatusValue(session, kGuardTileMask, mask)) return -1;
        if (!IsZeroOrOne(r.record.U32(offsetof(GuardLayout, switchPattern)))) return -1;
    }
    if (r.record.Text(TAVL_FIELD(GuardLayout, text)).size() > kMostGuardTextChars) return -1;
    const std::string font = r.record.Text(TAVL_FIELD(GuardLayout, fontName));
    if (font.empty() || !IsFontInstalled(context, font.c_str())) return RefuseWith(session, kApiErrorFontMissing);
    if (!IsWithinModelRange(context, kGuardFontSize, r.record.U32(offsetof(GuardLayout, fontSize)))) return -1;
    if (!TestStatusValue(session, kGuardFontStyle, r.record.U32(offsetof(GuardLayout, fontStyle)))) return -1;
    const uint32_t position = r.record.U32(offsetof(GuardLayout, position));
    if (!TestStatusValue(session, kGuardPosition, position) && position != kGuardPositionRepeat) return -1;
    const bool repeat = position == kGuardPositionRepeat;
    if (repeat) {
        if (!IsWithinModelRange(context, kGuardLinePitch, r.record.U32(offsetof(GuardLayout, linePitch)))) return -1;
        if (!IsZeroOrOne(r.record.U32(offsetof(GuardLayout, reverse)))) return -1;
    }
    if ((repeat || position == 0) &&
        !IsWithinModelRange(context, kGuardAngle, r.record.U32(offsetof(GuardLayout, angle))))
        return -1;
    const uint32_t edge = r.record.U32(offsetof(GuardLayout, edge));
    if (edge != kEdgeNone && edge != kEdgeOutline && edge != kEdgeWhite) return -1;
    return 1;
}

void WritePattern(const RecordRequest& r, uint32_t mode) {
    PrinterContext* context = r.context;
    const auto field = [&](size_t offset) { return static_cast<LONG_PTR>(r.record.U32(offset)); };
    const uint32_t edge = r.record.U32(offsetof(GuardLayout, edge));
    if (mode == kModeGuardWithText) SetItemValue(context, kCopyGuard, 1);
    if (mode == kModePattern) {
        const uint32_t mask = r.record.U32(offsetof(GuardLayout, tileMask));
        SetItemValue(context, kCopyGuard, 0);
        SetItemValue(context, kGuardColor, field(offsetof(GuardLayout, color)));
        SetItemValue(context, kGuardDensity, field(offsetof(GuardLayout, density)));
        SetItemValue(context, kMaskOn, mask != 0 ? 1 : 0);
        if (mask != 0) SetItemValue(context, kGuardTileMask, mask);
        SetItemValue(context, kSwitchPattern, field(offsetof(GuardLayout, switchPattern)));
        if (edge == kEdgeWhite) {
            SetItemValue(context, kWhiteBackground, 1);
            SetItemValue(context, kOutline, 0);
        }
    }
    const uint32_t position = r.record.U32(offsetof(GuardLayout, position));
    const bool repeat = position == kGuardPositionRepeat;
    if (repeat) {
        SetItemValue(context, kRepeat, 1);
        SetItemValue(context, kReverse, field(offsetof(GuardLayout, reverse)));
        SetItemValue(context, kGuardLinePitch, field(offsetof(GuardLayout, linePitch)));
    } else {
        SetItemValue(context, kGuardPosition, position);
        SetItemValue(context, kRepeat, 0);
    }
    if (repeat || position == 0) SetItemValue(context, kGuardAngle, field(offsetof(GuardLayout, angle)));
    if (edge == kEdgeOutline) {
        SetItemValue(context, kOutline, 1);
        SetItemValue(context, kWhiteBackground, 0);
    } else if (edge == kEdgeNone) {
        SetItemValue(context, kOutline, 0);
        SetItemValue(context, kWhiteBackground, 0);
    }
    WriteTextSetting(context, kGuardText, r.record.Text(TAVL_FIELD(GuardLayout, text)));
    WriteTextSetting(context, kGuardFontName, r.record.Text(TAVL_FIELD(GuardLayout, fontName)));
    SetItemValue(context, kGuardFontSize, field(offsetof(GuardLayout, fontSize)));
    SetItemValue(context, kGuardFontStyle, field(offsetof(GuardLayout, fontStyle)));
}

}  // namespace

int SetCopyGuardStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint8_t*, uint32_t) {
    const RecordRequest r = MakeRecordRequest(session, id, bytes);
    const uint32_t mode = r.record.U32(offsetof(GuardLayout, mode));
    if (mode == kModeOff) {
        SetItemValue(r.context, kGuardSwitch, 0);
        return 1;
    }
    SetItemValue(r.context, kGuardSwitch, 1);
    if (mode == kModeGuardOnly) {
        SetItemValue(r.context, kCopyGuard, 1);
        WriteTextSetting(r.context, kGuardText, {});
        return 1;
    }
    if (mode != kModePattern && mode != kModeGuardWithText) return -1;
    if (CheckPatternRequest(r, mode) != 1) return -1;
    WritePattern(r, mode);
    return 1;
}

int CheckCopyGuardStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint8_t*, uint32_t) {
    const RecordRequest r = MakeRecordRequest(session, id, bytes);
    PrinterContext* context = r.context;
    const auto read = [&](uint16_t setting) { return static_cast<uint32_t>(GetItemValue(context, setting)); };
    const auto field = [&](size_t offset) { return r.record.U32(offset); };
    const uint32_t mode = field(offsetof(GuardLayout, mode));
    if (mode == kModeOff) return 1;
    if (read(kGuardSwitch) == 0) return -1;
    const std::string text = ReadTextSetting(context, kGuardText);
    if (mode == kModeGuardOnly) return read(kCopyGuard) != 0 && text.empty() ? 1 : -1;
    if (text.empty()) return -1;
    if (mode == kModeGuardWithText && read(kCopyGuard) == 0) return -1;
    const uint32_t edge = field(offsetof(GuardLayout, edge));
    if (mode == kModePattern) {
        if (read(kGuardColor) != field(offsetof(GuardLayout, color)) ||
            read(kGuardDensity) != field(offsetof(GuardLayout, density)))
            return -1;
        const uint32_t mask = field(offsetof(GuardLayout, tileMask));
        if (mask != 0 ? read(kGuardTileMask) != mask : read(kMaskOn) != 0) return -1;
        if (read(kSwitchPattern) != field(offsetof(GuardLayout, switchPattern))) return -1;
        if (edge == kEdgeWhite && read(kWhiteBackground) == 0) return -1;
    }
    const uint32_t position = field(offsetof(GuardLayout, position));
    const bool repeat = position == kGuardPositionRepeat;
    if (repeat) {
        if (read(kRepeat) == 0) return -1;
        if ((read(kReverse) != 0) != (field(offsetof(GuardLayout, reverse)) != 0)) return -1;
        if (read(kGuardLinePitch) != field(offsetof(GuardLayout, linePitch))) return -1;
    } else if (read(kGuardPosition) != position) {
        return -1;
    }
    if ((repeat || position == 0) && read(kGuardAngle) != field(offsetof(GuardLayout, angle))) return -1;
    if (edge == kEdgeOutline && (read(kWhiteBackground) != 0 || read(kOutline) == 0)) return -1;
    if (edge == kEdgeNone && (read(kWhiteBackground) != 0 || read(kOutline) != 0)) return -1;
    if (text != r.record.Text(TAVL_FIELD(GuardLayout, text))) return -1;
    if (ReadTextSetting(context, kGuardFontName) != r.record.Text(TAVL_FIELD(GuardLayout, fontName))) return -1;
    if (read(kGuardFontSize) != field(offsetof(GuardLayout, fontSize)) ||
        read(kGuardFontStyle) != field(offsetof(GuardLayout, fontStyle)))
        return -1;
    return 1;
}

int32_t GetCopyGuardStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint32_t version) {
    if (!IsStatusCapabilityAvailable(session, kCapsCopyGuard)) return -1;
    if (!bytes) return sizeof(GuardLayout);
    PrinterContext* context = session->context;
    const auto read = [&](uint16_t setting) { return static_cast<uint32_t>(GetItemValue(context, setting)); };
    StatusRecordView record = MakeGetRecord(id, bytes, version);
    const std::string text = ReadTextSetting(context, kGuardText);
    uint32_t mode = kModeOff;
    if (read(kGuardSwitch) != 0) {
        const bool guard = read(kCopyGuard) != 0;
        if (guard) {
            mode = text.empty() ? kModeGuardOnly : kModeGuardWithText;
        } else if (!text.empty()) {
            mode = kModePattern;
        }
    }
    record.SetU32(offsetof(GuardLayout, mode), mode);
    record.SetU32(offsetof(GuardLayout, color), read(kGuardColor));
    record.SetU32(offsetof(GuardLayout, density), read(kGuardDensity));
    record.SetU32(offsetof(GuardLayout, tileMask), read(kMaskOn) != 0 ? read(kGuardTileMask) : 0);
    record.SetU32(offsetof(GuardLayout, switchPattern), read(kSwitchPattern));
    record.SetU32(offsetof(GuardLayout, position), read(kRepeat) != 0 ? kGuardPositionRepeat : read(kGuardPosition));
    record.SetU32(offsetof(GuardLayout, reverse), read(kReverse));
    record.SetU32(offsetof(GuardLayout, linePitch), read(kGuardLinePitch));
    uint32_t edge = kEdgeNone;
    if (read(kOutline) != 0) {
        edge = kEdgeOutline;
    } else if (read(kWhiteBackground) != 0) {
        edge = kEdgeWhite;
    }
    record.SetU32(offsetof(GuardLayout, edge), edge);
    record.SetText(TAVL_FIELD(GuardLayout, text), text);
    record.SetText(TAVL_FIELD(GuardLayout, fontName), ReadTextSetting(context, kGuardFontName));
    record.SetU32(offsetof(GuardLayout, fontSize), read(kGuardFontSize));
    record.SetU32(offsetof(GuardLayout, fontStyle), read(kGuardFontStyle));
    record.SetU32(offsetof(GuardLayout, angle), read(kGuardAngle));
    return sizeof(GuardLayout);
}

}  // namespace tavl::exc
