// Status item 16: the API's own watermark, kept as stored watermark 256 (text, image, overlay file
// or pattern); the current watermark of the device mode stays as it is.
#include <algorithm>
#include <string>
#include <vector>

#include "common/context/printer_context.h"
#include "common/paper/stamp_entries.h"
#include "common/settings/setting_access.h"
#include "common/settings_files/devmode_stack.h"
#include "exclude/api_support.h"
#include "exclude/status/record_item_handlers.h"
#include "exclude/status/record_layouts.h"
#include "exclude/status/record_support.h"
#include "exclude/status/status_values.h"

namespace tavl::exc {
namespace {

using R = WatermarkRecord;

constexpr uint32_t kWatermarkItem = 16;
constexpr uint16_t kKind = 117;
constexpr uint16_t kText = 845;
constexpr uint16_t kImage = 846;
constexpr uint16_t kOpaque = 851;
constexpr uint16_t kUnit = 852;
constexpr uint16_t kDensity = 853;
constexpr uint16_t kEffect = 854;
constexpr uint16_t kPosition = 855;
constexpr uint16_t kPage = 857;
constexpr uint16_t kStartPage = 858;
constexpr uint16_t kEndPage = 859;
constexpr uint16_t kAngle = 860;
constexpr uint16_t kFontName = 861;
constexpr uint16_t kFontPoint = 862;
constexpr uint16_t kColor = 863;
constexpr uint16_t kColorRgb[3] = {864, 865, 866};
constexpr uint16_t kFontStyle = 867;
constexpr uint16_t kImageScale = 868;
constexpr uint16_t kLinePitch = 937;
constexpr uint16_t kTextPattern = 938;
constexpr uint16_t kTilePattern = 939;
constexpr uint16_t kTileColor = 940;
constexpr uint16_t kTileColorRgb[3] = {941, 942, 943};
constexpr uint16_t kTileDensity = 944;
constexpr uint16_t kTileMask = 945;
constexpr uint16_t kTileRotate = 946;
constexpr uint16_t kPattern = 947;
constexpr uint16_t kTwoPlane = 996;
constexpr uint16_t kTwoPlaneOrder = 1013;
constexpr uint32_t kCapsTwoPlaneKinds = 77;
constexpr uint32_t kCapsTwoPlaneOrder = 78;

constexpr uint32_t kKindText = 1, kKindImage = 2, kKindOverlay = 3, kKindPattern = 128;
constexpr int32_t kPatternLevel = 3;
constexpr size_t kMostPatternChars = 32;
constexpr uint32_t kMostPercent = 100;
constexpr uint32_t kSizeLimit = 1000;
constexpr uint32_t kFullTurn = 360;
constexpr uint32_t kPositionCentre = 0, kPositionRepeat = 64;
// The process-wide restriction word; nothing sets it.
constexpr uint32_t kRestrictionWord = 0;

// One watermark request: the record's kind and what it implies.
struct WatermarkRequest {
    RecordRequest r;
    uint32_t kind;
    bool patternWithText;  // kind 128 with a text at 44
    bool twoPlaneText;     // version 3: the model prints text watermarks on two planes
    bool twoPlaneImage;

    uint32_t Field(size_t offset) const { return r.record.U32(offset); }
    std::string Text(size_t offset, size_t bytes) const { return r.record.Text(offset, bytes); }
    bool TextKind() const { return kind == kKindText || patternWithText; }
    bool TwoPlane() const { return (kind == kKindText && twoPlaneText) || (kind == kKindImage && twoPlaneImage); }
};

bool IsInModelList(PrinterContext* context, uint16_t setting, uint32_t value) {
    std::vector<uint32_t> values;
    return GetModelOptionValues(context, setting, values) && std::find(values.begin(), values.end(), value) != values.end();
}

bool IsZeroOrOne(uint32_t value) { return value <= 1; }

// The checks before anything is written; 1 to go on, else -1 with the error code set where one
// applies.
int CheckWatermark(WatermarkRequest& w) {
    PrinterContext* context = w.r.context;
    const uint32_t kind = w.kind;
    const bool textKind = w.TextKind();
    if ((kind == kKindText || kind == kKindImage || w.patternWithText) &&
        !IsInModelList(context, kPosition, w.Field(offsetof(R, position)))) {
        return -1;
    }
    if ((kind <= kKindOverlay || w.patternWithText) && !IsZeroOrOne(w.Field(offsetof(R, opaque)))) return -1;
    if (!IsZeroOrOne(w.Field(offsetof(R, page)))) return -1;
    if (textKind) {
        if (!IsInModelList(context, kFontStyle, w.Field(offsetof(R, fontStyle)))) return -1;
        if (!IsInModelList(context, kEffect, w.Field(offsetof(R, effect)))) return -1;
        const uint32_t color = w.Field(offsetof(R, color));
        if (kind == kKindText) {
            if (w.r.version >= 3 && w.twoPlaneText) {
                w.r.record.SetU32(offsetof(R, color), 0);
            } else if (!IsInModelList(context, kColor, color)) {
                return -1;
            }
        } else if (color != 0 && color != 4 && color != 5) {
            return -1;
        }
        if (w.Field(offsetof(R, density)) > kMostPercent) return -1;
    }
    const uint32_t size = w.Field(offsetof(R, size));
    if (textKind && (size <= 5 || size >= kSizeLimit)) return -1;
    if (kind == kKindImage && (size < 30 || size >= kSizeLimit)) return -1;
    if (textKind) {
        if (w.Field(offsetof(R, angle)) >= kFullTurn) return -1;
        const std::string text = w.Text(TAVL_FIELD(R, text));
        if (kind == kKindText && text.empty()) return -1;
        // The text reaches the job's PJL lines: no quote, line break or control byte.
        if (!IsPlainText(text)) return -1;
        const std::string font = w.Text(TAVL_FIELD(R, fontName));
        if (font.empty() || !IsFontInstalled(context, font.c_str())) return RefuseWith(w.r.session, kApiErrorFontMissing);
    }
    const std::string file = w.Text(TAVL_FIELD(R, file));
    if (kind == kKindImage || kind == kKindOverlay) {
        if (file.empty() || !ProbeFileByKind(context, static_cast<int>(kind), file.c_str())) {
            return RefuseWith(w.r.session, kApiErrorFile);
        }
    }
    if (kind == kKindPattern && (file.size() > kMostPatternChars || !IsPlainText(file))) return -1;
    const uint32_t position = w.Field(offsetof(R, position));
    if (textKind && position != kPositionCentre && position != kPositionRepeat && w.Field(offsetof(R, angle)) != 0) {
        return -1;
    }
    if (w.patternWithText) {
        if (w.Field(offsetof(R, linePitch)) >= kSizeLimit) return -1;
        if (!IsInModelList(context, kTextPattern, w.Field(offsetof(R, textPattern)))) return -1;
        if (!IsInModelList(context, kTilePattern, w.Field(offsetof(R, tilePattern)))) return -1;
        if (!IsInModelList(context, kTileColor, w.Field(offsetof(R, tileColor)))) return -1;
        if (w.Field(offsetof(R, tileDensity)) > kMostPercent) return -1;
        if (!IsInModelList(context, kTileMask, w.Field(offsetof(R, tileMask)))) return -1;
    }
    if (kind == kKindPattern && !IsInModelList(context, kPattern, w.Field(offsetof(R, pattern)))) return -1;
    if (w.r.version >= 3 && w.TwoPlane()) {
        if (!IsZeroOrOne(w.Field(offsetof(R, twoPlane)))) return -1;
        if (HasCapability(w.r.session, kCapsTwoPlaneOrder) && !IsZeroOrOne(w.Field(offsetof(R, order)))) {
            return -1;
        }
    }
    return 1;
}

void WriteColor(PrinterContext* context, const uint16_t (&rgb)[3], uint32_t index) {
    const ApiColor* color = FindApiColor(index);
    if (!color) return;
    SetItemValue(context, rgb[0], color->red);
    SetItemValue(context, rgb[1], color->green);
    SetItemValue(context, rgb[2], color->blue);
}

// The record's watermark into the device mode (which the caller saved).
void WriteWatermark(const WatermarkRequest& w) {
    PrinterContext* context = w.r.context;
    const auto write = [&](uint16_t setting, size_t offset) { SetItemValue(context, setting, w.Field(offset)); };
    const bool textKind = w.TextKind();
    SetItemValue(context, kKind, w.kind);
    if (textKind) SetItemValue(context, kUnit, 0);
    if (w.kind == kKindText || w.kind == kKindImage || w.patternWithText) write(kPosition, offsetof(R, position));
    write(kOpaque, offsetof(R, opaque));
    write(kPage, offsetof(R, page));
    SetItemValue(context, kStartPage, 1);
    SetItemValue(context, kEndPage, 1);
    if (textKind) {
        write(kFontStyle, offsetof(R, fontStyle));
        write(kEffect, offsetof(R, effect));
        write(kColor, offsetof(R, color));
        WriteColor(context, kColorRgb, w.Field(offsetof(R, color)));
        write(kDensity, offsetof(R, density));
        write(kFontPoint, offsetof(R, size));
        write(kAngle, offsetof(R, angle));
        WriteTextSetting(context, kText, w.Text(TAVL_FIELD(R, text)));
        WriteTextSetting(context, kFontName, w.Text(TAVL_FIELD(R, fontName)));
    }
    if (w.kind == kKindImage) write(kImageScale, offsetof(R, size));
    if (w.kind == kKindImage || w.kind == kKindOverlay || w.kind == kKindPattern) {
        WriteTextSetting(context, kImage, w.Text(TAVL_FIELD(R, file)));
    }
    if (w.patternWithText) {
        write(kLinePitch, offsetof(R, linePitch));
        write(kTextPattern, offsetof(R, textPattern));
        write(kTilePattern, offsetof(R, tilePattern));
        write(kTileColor, offsetof(R, tileColor));
        WriteColor(context, kTileColorRgb, w.Field(offsetof(R, tileColor)));
        write(kTileDensity, offsetof(R, tileDensity));
        write(kTileMask, offsetof(R, tileMask));
        SetItemValue(context, kTileRotate, (w.Field(offsetof(R, flags)) & 1) ? 2 : 0);
    }
    if (w.kind == kKindPattern) {
        WriteTextSetting(context, kText, w.Text(TAVL_FIELD(R, text)));
        write(kPattern, offsetof(R, pattern));
    }
    if (w.r.version >= 3 && w.TwoPlane()) {
        write(kTwoPlane, offsetof(R, twoPlane));
        if (HasCapability(w.r.session, kCapsTwoPlaneOrder)) write(kTwoPlaneOrder, offsetof(R, order));
    }
}

// Which kinds the model prints on two planes (capability 77's list: 1 text, 2 image).
void ReadTwoPlaneKinds(ApiSession* session, bool& text, bool& image) {
    std::vector<uint32_t> kinds;
    text = image = false;
    if (!GetCapabilityValues(session, kCapsTwoPlaneKinds, kinds)) return;
    text = std::find(kinds.begin(), kinds.end(), kKindText) != kinds.end();
    image = std::find(kinds.begin(), kinds.end(), kKindImage) != kinds.end();
}

// The device mode pushed for the length of a scope and popped with restore at its end.
class PushedDevMode {
public:
    explicit PushedDevMode(PrinterContext* context) : context_(context), pushed_(PushDevMode(context)) {}
    ~PushedDevMode() {
        if (pushed_) PopDevMode(context_, true);
    }
    PushedDevMode(const PushedDevMode&) = delete;
    PushedDevMode& operator=(const PushedDevMode&) = delete;
    explicit operator bool() const { return pushed_; }

private:
    PrinterContext* context_;
    bool pushed_;
};

}  // namespace

int SetWatermarkStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint8_t*, uint32_t) {
    WatermarkRequest w{MakeRecordRequest(session, id, bytes), 0, false, false, false};
    if (!IsRecordVersionAllowed(w.r, id)) return -1;
    w.kind = w.Field(offsetof(R, kind));
    if (w.kind == kKindPattern &&
        (w.r.version < 2 || session->effectiveLevel < kPatternLevel || !ReadApiFunc1Bit(session, 0))) {
        return -1;
    }
    if (w.kind != kKindText && w.kind != kKindImage && w.kind != kKindOverlay && w.kind != kKindPattern) return -1;
    w.patternWithText = w.kind == kKindPattern && !w.Text(TAVL_FIELD(R, text)).empty();
    if (w.r.version >= 3 && (w.kind == kKindText || w.kind == kKindImage)) {
        ReadTwoPlaneKinds(session, w.twoPlaneText, w.twoPlaneImage);
    }
    PrinterContext* context = w.r.context;
    if (!IsInModelList(context, kKind, w.kind)) return -1;
    if ((kRestrictionWord & 1) &&
        (IsRestrictedUser(context) || (IsTerminalServerClient(context) && w.kind == kKindOverlay))) {
        return -1;
    }
    if (CheckWatermark(w) != 1) return -1;
    // The watermark is built in a saved device mode, stored as entry 256 and the device mode put
    // back, so the current watermark (its texts included) stays as it was.
    PushedDevMode saved(context);
    if (!saved) return RefuseWith(session, kApiErrorGeneral);
    WriteTextSetting(context, kText, {});
    WriteTextSetting(context, kImage, {});
    WriteWatermark(w);
    SaveStamp(context, kApiStampNumber);
    return 1;
}

int32_t GetWatermarkStatus(ApiSession* session, uint32_t id, uint8_t* bytes, uint32_t version) {
    if (!IsStatusVersionAllowed(session, kWatermarkItem, version)) return RefuseWith(session, kApiErrorVersion);
    PrinterContext* context = session->context;
    if (!HasApiStamp(context)) return RefuseWith(session, kApiErrorStampMissing);
    const int32_t size = GetStatusRecordSize(id, version);
    if (!bytes) return size;
    PushedDevMode saved(context);
    if (!saved) return RefuseWith(session, kApiErrorGeneral);
    WriteTextSetting(context, kText, {});
    WriteTextSetting(context, kImage, {});
    ApplyStamp(context, kApiStampNumber);
    const auto read = [&](uint16_t setting) { return static_cast<uint32_t>(GetItemValue(context, setting)); };
    const uint32_t kind = read(kKind);
    if (kind == kKindPattern && version == 1) return RefuseWith(session, kApiErrorVersion);
    const std::string text = ReadTextSetting(context, kText);
    const bool patternWithText = kind == kKindPattern && !text.empty();
    const bool textKind = kind == kKindText || patternWithText;
    StatusRecordView record = MakeGetRecord(id, bytes, version);
    record.SetU32(offsetof(R, kind), kind);
    const bool positioned = kind == kKindText || kind == kKindImage || patternWithText;
    record.SetU32(offsetof(R, position), positioned ? read(kPosition) : 0);
    record.SetU32(offsetof(R, opaque), kind <= kKindOverlay || patternWithText ? read(kOpaque) : 0);
    record.SetU32(offsetof(R, page), read(kPage));
    record.SetU32(offsetof(R, fontStyle), textKind ? read(kFontStyle) : 0);
    record.SetU32(offsetof(R, effect), textKind ? read(kEffect) : 0);
    record.SetU32(offsetof(R, color), textKind ? read(kColor) : 0);
    record.SetU32(offsetof(R, density), textKind ? read(kDensity) : 0);
    record.SetU32(offsetof(R, size), textKind ? read(kFontPoint) : kind == kKindImage ? read(kImageScale) : 0);
    record.SetU32(offsetof(R, angle), textKind ? read(kAngle) : 0);
    record.SetText(TAVL_FIELD(R, text), textKind ? text : std::string());
    record.SetText(TAVL_FIELD(R, fontName), textKind ? ReadTextSetting(context, kFontName) : std::string());
    const bool withFile = kind == kKindImage || kind == kKindOverlay || kind == kKindPattern;
    record.SetText(TAVL_FIELD(R, file), withFile ? ReadTextSetting(context, kImage) : std::string());
    if (version >= 2) {
        const bool tiles = patternWithText;
        record.SetU32(offsetof(R, linePitch), tiles ? read(kLinePitch) : 0);
        record.SetU32(offsetof(R, textPattern), tiles ? read(kTextPattern) : 0);
        record.SetU32(offsetof(R, tilePattern), tiles ? read(kTilePattern) : 0);
        record.SetU32(offsetof(R, tileColor), tiles ? read(kTileColor) : 0);
        record.SetU32(offsetof(R, tileDensity), tiles ? read(kTileDensity) : 0);
        record.SetU32(offsetof(R, tileMask), tiles ? read(kTileMask) : 0);
        record.SetU32(offsetof(R, flags), tiles && read(kTileRotate) == 2 ? 1 : 0);
        record.SetU32(offsetof(R, pattern), kind == kKindPattern ? read(kPattern) : 0);
        record.SetU32(offsetof(R, reserved), 0);
        record.SetU32(offsetof(R, reserved) + 4, 0);
    }
    if (version >= 3) {
        bool twoPlaneText = false, twoPlaneImage = false;
        ReadTwoPlaneKinds(session, twoPlaneText, twoPlaneImage);
        const bool twoPlane = (kind == kKindText && twoPlaneText) || (kind == kKindImage && twoPlaneImage);
        record.SetU32(offsetof(R, twoPlane), twoPlane ? read(kTwoPlane) : 0);
        record.SetU32(offsetof(R, order),
                      twoPlane && HasCapability(session, kCapsTwoPlaneOrder) ? read(kTwoPlaneOrder) : 0);
    }
    return size;
}

}  // namespace tavl::exc
