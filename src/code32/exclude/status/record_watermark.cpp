// Status item 16: the API's own watermark, kept as stored watermark 256 (text, image, overlay file
// or pattern); the current watermark of the device mode stays as it is.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/context/printer_context.h"
#include "common/ini/ini_access.h"
#include "common/ini/ini_section_read.h"
#include "common/paper/stamp_entries.h"
#include "common/paper/user_list_sections.h"
#include "common/settings/setting_access.h"
#include "common/settings_files/devmode_stack.h"
#include "common/system/printer_paths.h"
#include "exclude/api_support.h"
#include "exclude/status/record_item_handlers.h"
#include "exclude/status/record_layouts.h"
#include "exclude/status/record_support.h"
#include "exclude/status/status_values.h"

namespace tavl::exc {
namespace {

using MarkLayout = WatermarkRecord;

constexpr uint32_t kWatermarkItem = 16;
constexpr uint16_t kMarkKind = 117;
constexpr uint16_t kMarkText = 845;
constexpr uint16_t kMarkImage = 846;
constexpr uint16_t kOpaque = 851;
constexpr uint16_t kUnit = 852;
constexpr uint16_t kMarkDensity = 853;
constexpr uint16_t kEffect = 854;
constexpr uint16_t kMarkPosition = 855;
constexpr uint16_t kPage = 857;
constexpr uint16_t kStartPage = 858;
constexpr uint16_t kEndPage = 859;
constexpr uint16_t kMarkAngle = 860;
constexpr uint16_t kMarkFontName = 861;
constexpr uint16_t kFontPoint = 862;
constexpr uint16_t kMarkColor = 863;
constexpr uint16_t kColorRgb[3] = {864, 865, 866};
constexpr uint16_t kMarkFontStyle = 867;
constexpr uint16_t kImageScale = 868;
constexpr uint16_t kMarkLinePitch = 937;
constexpr uint16_t kTextPattern = 938;
constexpr uint16_t kTilePattern = 939;
constexpr uint16_t kTileColor = 940;
constexpr uint16_t kTileColorRgb[3] = {941, 942, 943};
constexpr uint16_t kTileDensity = 944;
constexpr uint16_t kMarkTileMask = 945;
constexpr uint16_t kTileRotate = 946;
constexpr uint16_t kMarkPattern = 947;
constexpr uint16_t kTwoPlane = 996;
constexpr uint16_t kTwoPlaneOrder = 1013;
constexpr uint32_t kCapsTwoPlaneKinds = 77;
constexpr uint32_t kCapsTwoPlaneOrder = 78;

constexpr uint32_t kWatermarkText = 1, kWatermarkImage = 2, kWatermarkOverlay = 3, kWatermarkPattern = 128;
constexpr int32_t kMarkPatternLevel = 3;
constexpr size_t kMostMarkPatternChars = 32;
constexpr uint32_t kMarkMostPercent = 100;
constexpr uint32_t kMarkSizeLimit = 1000;
constexpr uint32_t kMarkFullTurn = 360;
constexpr uint32_t kMarkPositionCentre = 0, kMarkPositionRepeat = 64;
// The process-wide restriction word; nothing sets it.
constexpr uint32_t kWatermarkRestrictionWord = 0;

// One watermark request: the record's kind and what it implies.
struct WatermarkRequest {
    RecordRequest r;
    uint32_t kind;
    bool patternWithText;  // kind 128 with a text at 44
    bool twoPlaneText;     // version 3: the model prints text watermarks on two planes
    bool twoPlaneImage;

    uint32_t Field(size_t offset) const { return r.record.U32(offset); }
    std::string Text(size_t offset, size_t bytes) const { return r.record.Text(offset, bytes); }
    bool TextKind() const { return kind == kWatermarkText || patternWithText; }
    bool TwoPlane() const {
        return (kind == kWatermarkText && twoPlaneText) || (kind == kWatermarkImage && twoPlaneImage);
    }
};

bool IsInModelList(PrinterContext* context, uint16_t setting, uint32_t value) {
    std::vector<uint32_t> values;
    return GetModelOptionValues(context, setting, values) &&
           std::find(values.begin(), values.end(), value) != values.end();
}

// The checks before anything is written; 1 to go on, else -1 with the error code set where one
// applies.
int CheckWatermark(WatermarkRequest& w) {
    PrinterContext* context = w.r.context;
    const uint32_t kind = w.kind;
    const bool textKind = w.TextKind();
    if ((kind == kWatermarkText || kind == kWatermarkImage || w.patternWithText) &&
        !IsInModelList(context, kMarkPosition, w.Field(offsetof(MarkLayout, position)))) {
        return -1;
    }
    if ((kind <= kWatermarkOverlay || w.patternWithText) && !IsZeroOrOne(w.Field(offsetof(MarkLayout, opaque)))) {
        return -1;
    }
    if (!IsZeroOrOne(w.Field(offsetof(MarkLayout, page)))) return -1;
    if (textKind) {
        if (!IsInModelList(context, kMarkFontStyle, w.Field(offsetof(MarkLayout, fontStyle)))) return -1;
        if (!IsInModelList(context, kEffect, w.Field(offsetof(MarkLayout, effect)))) return -1;
        const uint32_t color = w.Field(offsetof(MarkLayout, color));
        if (kind == kWatermarkText) {
            if (w.r.version >= 3 && w.twoPlaneText) {
                w.r.record.SetU32(offsetof(MarkLayout, color), 0);
            } else if (!IsInModelList(context, kMarkColor, color)) {
                return -1;
            }
        } else if (color != 0 && color != 4 && color != 5) {
            return -1;
        }
        if (w.Field(offsetof(MarkLayout, density)) > kMarkMostPercent) return -1;
    }
    const uint32_t size = w.Field(offsetof(MarkLayout, size));
    if (textKind && (size <= 5 || size >= kMarkSizeLimit)) return -1;
    if (kind == kWatermarkImage && (size < 30 || size >= kMarkSizeLimit)) return -1;
    if (textKind) {
        if (w.Field(offsetof(MarkLayout, angle)) >= kMarkFullTurn) return -1;
        const std::string text = w.Text(TAVL_FIELD(MarkLayout, text));
        if (kind == kWatermarkText && text.empty()) return -1;
        if (CheckJobLineText(w.r.session, text) != 1) return -1;
        const std::string font = w.Text(TAVL_FIELD(MarkLayout, fontName));
        if (font.empty() || !IsFontInstalled(context, font.c_str())) {
            return RefuseWith(w.r.session, kApiErrorFontMissing);
        }
    }
    const std::string file = w.Text(TAVL_FIELD(MarkLayout, file));
    if (kind == kWatermarkImage || kind == kWatermarkOverlay) {
        if (file.empty() || !ProbeFileByKind(context, static_cast<int>(kind), file.c_str())) {
            return RefuseWith(w.r.session, kApiErrorFile);
        }
    }
    if (kind == kWatermarkPattern && (file.size() > kMostMarkPatternChars || !IsPlainText(file))) return -1;
    const uint32_t position = w.Field(offsetof(MarkLayout, position));
    if (textKind && position != kMarkPositionCentre && position != kMarkPositionRepeat &&
        w.Field(offsetof(MarkLayout, angle)) != 0) {
        return -1;
    }
    if (w.patternWithText) {
        if (w.Field(offsetof(MarkLayout, linePitch)) >= kMarkSizeLimit) return -1;
        if (!IsInModelList(context, kTextPattern, w.Field(offsetof(MarkLayout, textPattern)))) return -1;
        if (!IsInModelList(context, kTilePattern, w.Field(offsetof(MarkLayout, tilePattern)))) return -1;
        if (!IsInModelList(context, kTileColor, w.Field(offsetof(MarkLayout, tileColor)))) return -1;
        if (w.Field(offsetof(MarkLayout, tileDensity)) > kMarkMostPercent) return -1;
        if (!IsInModelList(context, kMarkTileMask, w.Field(offsetof(MarkLayout, tileMask)))) return -1;
    }
    if (kind == kWatermarkPattern && !IsInModelList(context, kMarkPattern, w.Field(offsetof(MarkLayout, pattern)))) {
        return -1;
    }
    if (w.r.version >= 3 && w.TwoPlane()) {
        if (!IsZeroOrOne(w.Field(offsetof(MarkLayout, twoPlane)))) return -1;
        if (IsStatusCapabilityAvailable(w.r.session, kCapsTwoPlaneOrder) && !IsZeroOrOne(w.Field(offsetof(MarkLayout, order)))) {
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
    SetItemValue(context, kMarkKind, w.kind);
    if (textKind) SetItemValue(context, kUnit, 0);
    if (w.kind == kWatermarkText || w.kind == kWatermarkImage || w.patternWithText) {
        write(kMarkPosition, offsetof(MarkLayout, position));
    }
    write(kOpaque, offsetof(MarkLayout, opaque));
    write(kPage, offsetof(MarkLayout, page));
    SetItemValue(context, kStartPage, 1);
    SetItemValue(context, kEndPage, 1);
    if (textKind) {
        write(kMarkFontStyle, offsetof(MarkLayout, fontStyle));
        write(kEffect, offsetof(MarkLayout, effect));
        write(kMarkColor, offsetof(MarkLayout, color));
        WriteColor(context, kColorRgb, w.Field(offsetof(MarkLayout, color)));
        write(kMarkDensity, offsetof(MarkLayout, density));
        write(kFontPoint, offsetof(MarkLayout, size));
        write(kMarkAngle, offsetof(MarkLayout, angle));
        WriteTextSetting(context, kMarkText, w.Text(TAVL_FIELD(MarkLayout, text)));
        WriteTextSetting(context, kMarkFontName, w.Text(TAVL_FIELD(MarkLayout, fontName)));
    }
    if (w.kind == kWatermarkImage) write(kImageScale, offsetof(MarkLayout, size));
    if (w.kind == kWatermarkImage || w.kind == kWatermarkOverlay || w.kind == kWatermarkPattern) {
        WriteTextSetting(context, kMarkImage, w.Text(TAVL_FIELD(MarkLayout, file)));
    }
    if (w.patternWithText) {
        write(kMarkLinePitch, offsetof(MarkLayout, linePitch));
        write(kTextPattern, offsetof(MarkLayout, textPattern));
        write(kTilePattern, offsetof(MarkLayout, tilePattern));
        write(kTileColor, offsetof(MarkLayout, tileColor));
        WriteColor(context, kTileColorRgb, w.Field(offsetof(MarkLayout, tileColor)));
        write(kTileDensity, offsetof(MarkLayout, tileDensity));
        write(kMarkTileMask, offsetof(MarkLayout, tileMask));
        SetItemValue(context, kTileRotate, (w.Field(offsetof(MarkLayout, flags)) & 1) ? 2 : 0);
    }
    if (w.kind == kWatermarkPattern) {
        WriteTextSetting(context, kMarkText, w.Text(TAVL_FIELD(MarkLayout, text)));
        write(kMarkPattern, offsetof(MarkLayout, pattern));
    }
    if (w.r.version >= 3 && w.TwoPlane()) {
        write(kTwoPlane, offsetof(MarkLayout, twoPlane));
        if (IsStatusCapabilityAvailable(w.r.session, kCapsTwoPlaneOrder)) write(kTwoPlaneOrder, offsetof(MarkLayout, order));
    }
}

// Which kinds the model prints on two planes (capability 77's list: 1 text, 2 image).
void ReadTwoPlaneKinds(ApiSession* session, bool& text, bool& image) {
    std::vector<uint32_t> kinds;
    text = image = false;
    if (!GetCapabilityValues(session, kCapsTwoPlaneKinds, kinds)) return;
    text = std::find(kinds.begin(), kinds.end(), kWatermarkText) != kinds.end();
    image = std::find(kinds.begin(), kinds.end(), kWatermarkImage) != kinds.end();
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
    w.kind = w.Field(offsetof(MarkLayout, kind));
    if (w.kind == kWatermarkPattern &&
        (w.r.version < 2 || session->support.effectiveLevel < kMarkPatternLevel || !ReadApiFunc1Bit(session, 0))) {
        return -1;
    }
    if (w.kind != kWatermarkText && w.kind != kWatermarkImage && w.kind != kWatermarkOverlay &&
        w.kind != kWatermarkPattern)
        return -1;
    w.patternWithText = w.kind == kWatermarkPattern && !w.Text(TAVL_FIELD(MarkLayout, text)).empty();
    if (w.r.version >= 3 && (w.kind == kWatermarkText || w.kind == kWatermarkImage)) {
        ReadTwoPlaneKinds(session, w.twoPlaneText, w.twoPlaneImage);
    }
    PrinterContext* context = w.r.context;
    if (!IsInModelList(context, kMarkKind, w.kind)) return -1;
    if ((kWatermarkRestrictionWord & 1) &&
        (IsRestrictedUser(context) || (IsTerminalServerClient(context) && w.kind == kWatermarkOverlay))) {
        return -1;
    }
    if (CheckWatermark(w) != 1) return -1;
    // The watermark is built in a saved device mode, stored as entry 256 and the device mode put
    // back, so the current watermark (its texts included) stays as it was.
    PushedDevMode saved(context);
    if (!saved) return RefuseWith(session, kApiErrorGeneral);
    WriteTextSetting(context, kMarkText, {});
    WriteTextSetting(context, kMarkImage, {});
    WriteWatermark(w);
    // The stamp's section is replaced whole or not at all: a file that refuses it keeps the
    // watermark it had, and the set is refused. A set refused later gets the section back.
    WCHAR section[kSectionChars] = {};
    MakeStampSection(context, kApiStampNumber, section);
    const WCHAR* path = GetSettingsIniPath(context);
    auto kept = std::make_shared<MemoryBlock<WCHAR[]>>();
    const bool read = path && path[0] && ReadWholeIniSection(path, section, kept.get());
    if (!SaveStamp(context, kApiStampNumber)) return RefuseStoreWrite(session);
    if (read) {
        UndoStoreWriteOnRefusal(session, [context, kept, name = std::u16string(section)] {
            WriteWholeIniSection(GetSettingsIniPath(context), name.c_str(), kept->get());
        });
    }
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
    WriteTextSetting(context, kMarkText, {});
    WriteTextSetting(context, kMarkImage, {});
    ApplyStamp(context, kApiStampNumber);
    const auto read = [&](uint16_t setting) { return static_cast<uint32_t>(GetItemValue(context, setting)); };
    const uint32_t kind = read(kMarkKind);
    if (kind == kWatermarkPattern && version == 1) return RefuseWith(session, kApiErrorVersion);
    const std::string text = ReadTextSetting(context, kMarkText);
    const bool patternWithText = kind == kWatermarkPattern && !text.empty();
    const bool textKind = kind == kWatermarkText || patternWithText;
    StatusRecordView record = MakeGetRecord(id, bytes, version);
    record.SetU32(offsetof(MarkLayout, kind), kind);
    const bool positioned = kind == kWatermarkText || kind == kWatermarkImage || patternWithText;
    record.SetU32(offsetof(MarkLayout, position), positioned ? read(kMarkPosition) : 0);
    record.SetU32(offsetof(MarkLayout, opaque), kind <= kWatermarkOverlay || patternWithText ? read(kOpaque) : 0);
    record.SetU32(offsetof(MarkLayout, page), read(kPage));
    record.SetU32(offsetof(MarkLayout, fontStyle), textKind ? read(kMarkFontStyle) : 0);
    record.SetU32(offsetof(MarkLayout, effect), textKind ? read(kEffect) : 0);
    record.SetU32(offsetof(MarkLayout, color), textKind ? read(kMarkColor) : 0);
    record.SetU32(offsetof(MarkLayout, density), textKind ? read(kMarkDensity) : 0);
    record.SetU32(offsetof(MarkLayout, size), textKind                  ? read(kFontPoint)
                                              : kind == kWatermarkImage ? read(kImageScale)
                                                                        : 0);
    record.SetU32(offsetof(MarkLayout, angle), textKind ? read(kMarkAngle) : 0);
    record.SetText(TAVL_FIELD(MarkLayout, text), textKind ? text : std::string());
    record.SetText(TAVL_FIELD(MarkLayout, fontName),
                   textKind ? ReadTextSetting(context, kMarkFontName) : std::string());
    const bool withFile = kind == kWatermarkImage || kind == kWatermarkOverlay || kind == kWatermarkPattern;
    record.SetText(TAVL_FIELD(MarkLayout, file), withFile ? ReadTextSetting(context, kMarkImage) : std::string());
    if (version >= 2) {
        const bool tiles = patternWithText;
        record.SetU32(offsetof(MarkLayout, linePitch), tiles ? read(kMarkLinePitch) : 0);
        record.SetU32(offsetof(MarkLayout, textPattern), tiles ? read(kTextPattern) : 0);
        record.SetU32(offsetof(MarkLayout, tilePattern), tiles ? read(kTilePattern) : 0);
        record.SetU32(offsetof(MarkLayout, tileColor), tiles ? read(kTileColor) : 0);
        record.SetU32(offsetof(MarkLayout, tileDensity), tiles ? read(kTileDensity) : 0);
        record.SetU32(offsetof(MarkLayout, tileMask), tiles ? read(kMarkTileMask) : 0);
        record.SetU32(offsetof(MarkLayout, flags), tiles && read(kTileRotate) == 2 ? 1 : 0);
        record.SetU32(offsetof(MarkLayout, pattern), kind == kWatermarkPattern ? read(kMarkPattern) : 0);
        record.SetU32(offsetof(MarkLayout, reserved), 0);
        record.SetU32(offsetof(MarkLayout, reserved) + 4, 0);
    }
    if (version >= 3) {
        bool twoPlaneText = false, twoPlaneImage = false;
        ReadTwoPlaneKinds(session, twoPlaneText, twoPlaneImage);
        const bool twoPlane = (kind == kWatermarkText && twoPlaneText) || (kind == kWatermarkImage && twoPlaneImage);
        record.SetU32(offsetof(MarkLayout, twoPlane), twoPlane ? read(kTwoPlane) : 0);
        record.SetU32(offsetof(MarkLayout, order),
                      twoPlane && IsStatusCapabilityAvailable(session, kCapsTwoPlaneOrder) ? read(kTwoPlaneOrder) : 0);
    }
    return size;
}

}  // namespace tavl::exc
