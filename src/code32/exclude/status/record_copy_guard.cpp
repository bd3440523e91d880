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

using R = CopyGuardRecord;

constexpr uint16_t kSwitch = 79;
constexpr uint16_t kColor = 512;
constexpr uint16_t kDensity = 513;
constexpr uint16_t kSwitchPattern = 514;
constexpr uint16_t kCopyGuard = 515;
constexpr uint16_t kMaskOn = 516;
constexpr uint16_t kOutline = 517;
constexpr uint16_t kWhiteBackground = 518;
constexpr uint16_t kRepeat = 519;
constexpr uint16_t kReverse = 520;
constexpr uint16_t kTileMask = 522;
constexpr uint16_t kPosition = 523;
constexpr uint16_t kText = 524;
constexpr uint16_t kFontName = 525;
constexpr uint16_t kFontStyle = 526;
constexpr uint16_t kFontSize = 527;
constexpr uint16_t kAngle = 528;
constexpr uint16_t kLinePitch = 529;
constexpr uint32_t kCapsCopyGuard = 84;

constexpr uint32_t kModeOff = 0, kModeGuardOnly = 1, kModePattern = 2, kModeGuardWithText = 3;
constexpr uint32_t kPositionRepeat = 64;
constexpr uint32_t kEdgeNone = 0, kEdgeOutline = 3, kEdgeWhite = 255;
constexpr size_t kMostTextChars = 64;

// Whether the value lies within the numeric range of the setting's model item.
bool IsWithinModelRange(PrinterContext* context, uint16_t setting, uint32_t value) {
    const ImageRecord item = FindEffectiveImageItem(setting, context);
    if (!item || !NumericBlock(item)) return false;
    return value >= NumericMinimum(item) && value <= NumericMaximum(item);
}

bool IsZeroOrOne(uint32_t value) { return value == 0 || value == 1; }

// The checks of modes 2 and 3 before anything of the pattern is written.
int CheckPatternRequest(const RecordRequest& r, uint32_t mode) {
    ApiSession* session = r.session;
    PrinterContext* context = r.context;
    if (mode == kModePattern) {
        if (!TestStatusValue(session, kColor, r.record.U32(offsetof(R, color)))) return -1;
        if (!TestStatusValue(session, kDensity, r.record.U32(offsetof(R, density)))) return -1;
        const uint32_t mask = r.record.U32(offsetof(R, tileMask));
        if (mask != 0 && !TestStatusValue(session, kTileMask, mask)) return -1;
        if (!IsZeroOrOne(r.record.U32(offsetof(R, switchPattern)))) return -1;
    }
    if (r.record.Text(TAVL_FIELD(R, text)).size() > kMostTextChars) return -1;
    const std::string font = r.record.Text(TAVL_FIELD(R, fontName));
    if (font.empty() || !IsFontInstalled(context, font.c_str())) return RefuseWith(session, kApiErrorFontMissing);
    if (!IsWithinModelRange(context, kFontSize, r.record.U32(offsetof(R, fontSize)))) return -1;
    if (!TestStatusValue(session, kFontStyle, r.record.U32(offsetof(R, fontStyle)))) return -1;
    const uint32_t position = r.record.U32(offsetof(R, position));
    if (!TestStatusValue(session, kPosition, position) && position != kPositionRepeat) return -1;
    const bool repeat = position == kPositionRepeat;
    if (repeat) {
        if (!IsWithinModelRange(context, kLinePitch, r.record.U32(offsetof(R, linePitch)))) return -1;
        if (!IsZeroOrOne(r.record.U32(offsetof(R, reverse)))) return -1;
    }
    if ((repeat || position == 0) && !IsWithinModelRange(context, kAngle, r.record.U32(offsetof(R, angle)))) return -1;
    const uint32_t edge = r.record.U32(offsetof(R, edge));
    if (edge != kEdgeNone && edge != kEdgeOutline && edge != kEdgeWhite) return -1;
    return 1;
}

void WritePattern(const RecordRequest& r, uint32_t mode) {
    PrinterContext* context = r.context;
    const auto field = [&](size_t offset) { return static_cast<LONG_PTR>(r.record.U32(offset)); };
    const uint32_t edge = r.record.U32(offsetof(R, edge));
    if (mode == kModeGuardWithText) SetItemValue(context, kCopyGuard, 1);
    if (mode == kModePattern) {
        const uint32_t mask = r.record.U32(offsetof(R, tileMask));
        SetItemValue(context, kCopyGuard, 0);
        SetItemValue(context, kColor, field(offsetof(R, color)));
        SetItemValue(context, kDensity, field(offsetof(R, density)));
        SetItemValue(context, kMaskOn, mask != 0 ? 1 : 0);
        if (mask != 0) SetItemValue(context, kTileMask, mask);
        SetItemValue(context, kSwitchPattern, field(offsetof(R, switchPattern)));
        if (edge == kEdgeWhite) {
            SetItemValue(context, kWhiteBackground, 1);
            SetItemValue(context, kOutline, 0);
        }
    }
    const uint32_t position = r.record.U32(offsetof(R, position));
    const bool repeat = position == kPositionRepeat;
    if (repeat) {
        SetItemValue(context, kRepeat, 1);
        SetItemValue(context, kReverse, field(offsetof(R, reverse)));
        SetItemValue(context, kLinePitch, field(offsetof(R, linePitch)));
    } else {
        SetItemValue(context, kPosition, position);
        SetItemValue(context, kRepeat, 0);
    }
    if (repeat || position == 0) SetItemValue(context, kAngle, field(offsetof(R, angle)));
    if (edge == kEdgeOutline) {
        SetItemValue(context, kOutline, 1);
        SetItemValue(context, kWhiteBackground, 0);
    } else if (edge == kEdgeNone) {
        SetItemValue(context, kOutline, 0);
        SetItemValue(context, kWhiteBackground, 0);
    }
    WriteTextSetting(context, kText, r.record.Text(TAVL_FIELD(R, text)));
    WriteTextSetting(context, kFontName, r.record.Text(TAVL_FIELD(R, fontName)));
    SetItemValue(context, kFontSize, field(offsetof(R, fontSize)));
    SetItemValue(context, kFontStyle, field(offsetof(R, fontStyle)));
}

}  // namespace

int SetCopyGuardStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint8_t*, uint32_t) {
    const RecordRequest r = MakeRecordRequest(session, id, bytes);
    const uint32_t mode = r.record.U32(offsetof(R, mode));
    if (mode == kModeOff) {
        SetItemValue(r.context, kSwitch, 0);
        return 1;
    }
    SetItemValue(r.context, kSwitch, 1);
    if (mode == kModeGuardOnly) {
        SetItemValue(r.context, kCopyGuard, 1);
        WriteTextSetting(r.context, kText, {});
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
    const uint32_t mode = field(offsetof(R, mode));
    if (mode == kModeOff) return 1;
    if (read(kSwitch) == 0) return -1;
    const std::string text = ReadTextSetting(context, kText);
    if (mode == kModeGuardOnly) return read(kCopyGuard) != 0 && text.empty() ? 1 : -1;
    if (text.empty()) return -1;
    if (mode == kModeGuardWithText && read(kCopyGuard) == 0) return -1;
    const uint32_t edge = field(offsetof(R, edge));
    if (mode == kModePattern) {
        if (read(kColor) != field(offsetof(R, color)) || read(kDensity) != field(offsetof(R, density))) return -1;
        const uint32_t mask = field(offsetof(R, tileMask));
        if (mask != 0 ? read(kTileMask) != mask : read(kMaskOn) != 0) return -1;
        if (read(kSwitchPattern) != field(offsetof(R, switchPattern))) return -1;
        if (edge == kEdgeWhite && read(kWhiteBackground) == 0) return -1;
    }
    const uint32_t position = field(offsetof(R, position));
    const bool repeat = position == kPositionRepeat;
    if (repeat) {
        if (read(kRepeat) == 0) return -1;
        if ((read(kReverse) != 0) != (field(offsetof(R, reverse)) != 0)) return -1;
        if (read(kLinePitch) != field(offsetof(R, linePitch))) return -1;
    } else if (read(kPosition) != position) {
        return -1;
    }
    if ((repeat || position == 0) && read(kAngle) != field(offsetof(R, angle))) return -1;
    if (edge == kEdgeOutline && (read(kWhiteBackground) != 0 || read(kOutline) == 0)) return -1;
    if (edge == kEdgeNone && (read(kWhiteBackground) != 0 || read(kOutline) != 0)) return -1;
    if (text != r.record.Text(TAVL_FIELD(R, text))) return -1;
    if (ReadTextSetting(context, kFontName) != r.record.Text(TAVL_FIELD(R, fontName))) return -1;
    if (read(kFontSize) != field(offsetof(R, fontSize)) || read(kFontStyle) != field(offsetof(R, fontStyle))) return -1;
    return 1;
}

int32_t GetCopyGuardStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint32_t version) {
    if (!HasCapability(session, kCapsCopyGuard)) return -1;
    if (!bytes) return sizeof(R);
    PrinterContext* context = session->context;
    const auto read = [&](uint16_t setting) { return static_cast<uint32_t>(GetItemValue(context, setting)); };
    StatusRecordView record = MakeGetRecord(id, bytes, version);
    const std::string text = ReadTextSetting(context, kText);
    uint32_t mode = kModeOff;
    if (read(kSwitch) != 0) {
        const bool guard = read(kCopyGuard) != 0;
        if (guard) mode = text.empty() ? kModeGuardOnly : kModeGuardWithText;
        else if (!text.empty()) mode = kModePattern;
    }
    record.SetU32(offsetof(R, mode), mode);
    record.SetU32(offsetof(R, color), read(kColor));
    record.SetU32(offsetof(R, density), read(kDensity));
    record.SetU32(offsetof(R, tileMask), read(kMaskOn) != 0 ? read(kTileMask) : 0);
    record.SetU32(offsetof(R, switchPattern), read(kSwitchPattern));
    record.SetU32(offsetof(R, position), read(kRepeat) != 0 ? kPositionRepeat : read(kPosition));
    record.SetU32(offsetof(R, reverse), read(kReverse));
    record.SetU32(offsetof(R, linePitch), read(kLinePitch));
    uint32_t edge = kEdgeNone;
    if (read(kOutline) != 0) edge = kEdgeOutline;
    else if (read(kWhiteBackground) != 0) edge = kEdgeWhite;
    record.SetU32(offsetof(R, edge), edge);
    record.SetText(TAVL_FIELD(R, text), text);
    record.SetText(TAVL_FIELD(R, fontName), ReadTextSetting(context, kFontName));
    record.SetU32(offsetof(R, fontSize), read(kFontSize));
    record.SetU32(offsetof(R, fontStyle), read(kFontStyle));
    record.SetU32(offsetof(R, angle), read(kAngle));
    return sizeof(R);
}

}  // namespace tavl::exc
