// Shrinking the printable area of the output paper to the paper's duplex scale area.
#include "common/paper/duplex_scale_area.h"

#include "common/context/printer_context.h"
#include "common/files/settings_folders.h"
#include "common/ini/ini_access.h"
#include "common/paper/regional_paper.h"
#include "common/paper/scale_area_table.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

// Reads a paper's scale area from an INI file into a table, then fits the output page to it.
// ApplyDuplexScaleArea loads the value, converts it to dots, derives one per-mille ratio from the
// short side and applies that ratio to the long side and to the scaling settings. The early
// returns all come before the first setting is written, so a page is either adjusted as a whole or
// left alone.
constexpr WCHAR kScaleAreaFileName[] = u"\\TAVLAREA.ini";
constexpr WCHAR kScaleAreaSection[] = u"DuplexScaleArea";
constexpr WCHAR kUseScaleAreaKey[] = u"UseScaleArea";
constexpr uint32_t kPerMille = 1000;
constexpr uint32_t kTenthMmPerInch = 254;

uint32_t ReadSetting(PrinterContext* context, uint16_t id) { return static_cast<uint32_t>(GetItemValue(context, id)); }
void WriteSetting(PrinterContext* context, uint16_t id, uint32_t value) { SetItemValue(context, id, value); }

// The file's path; false when the folder cannot be determined or the path does not fit.
bool BuildScaleAreaPath(PrinterContext* context, WCHAR (&path)[kPathChars]) {
    if (GetMachineSettingsDirectory(path, kPathChars, context) == 0) return false;
    const size_t folderLength = WideLength(path);
    // The sum must stay below the capacity to leave room for the terminator; the length after
    // appending is then compared to confirm that the whole name went in.
    return folderLength + WideLength(kScaleAreaFileName) < kPathChars &&
           WideAppend(path, kPathChars, kScaleAreaFileName) == folderLength + WideLength(kScaleAreaFileName);
}

// The printable area's short and long sides with the setting each lies in.
struct PrintableArea {
    bool lengthIsShort;
    uint32_t shortSide;
    uint32_t longSide;
};

PrintableArea ReadPrintableArea(PrinterContext* context) {
    const uint32_t length = ReadSetting(context, kSettingDstPaperPrnLengthDot);
    const uint32_t width = ReadSetting(context, kSettingDstPaperPrnWidthDot);
    // On a square area the length counts as the short side, which later decides which offset goes
    // with which shift.
    if (length <= width) return {true, length, width};
    return {false, width, length};
}

// Turns scaling on to fit, or scales the fixed percentages by the same ratio.
void ScaleByRatio(PrinterContext* context, uint32_t perMille) {
    // With scaling off, the percentages stay as they are and type 2 is selected instead of
    // calculating new ones.
    if (ReadSetting(context, kSettingFuncSelectScale) == 0) {
        WriteSetting(context, kSettingFuncSelectScale, 1);
        WriteSetting(context, kSettingScaleType, 2);
        return;
    }
    const uint32_t type = ReadSetting(context, kSettingScaleType);
    if (type != 1 && type != 3) return;
    // Both are read first: with type 1 the write of tdmScaleH also sets tdmScaleV, which must not
    // be scaled a second time.
    const uint32_t horizontal = ReadSetting(context, kSettingScaleH);
    const uint32_t vertical = ReadSetting(context, kSettingScaleV);
    // Whole-number division drops the remainder: 75 percent at ratio 984 gives 73.
    WriteSetting(context, kSettingScaleH, horizontal * perMille / kPerMille);
    WriteSetting(context, kSettingScaleV, vertical * perMille / kPerMille);
}

}  // namespace

void LoadDuplexScaleArea(PrinterContext* context, uint16_t paper) {
    WCHAR path[kPathChars] = {};
    if (!BuildScaleAreaPath(context, path)) return;
    if (ReadIniInt(kScaleAreaSection, kUseScaleAreaKey, 0, path) != 1) return;
    const WCHAR* key = FindScaleAreaKey(paper);
    if (!key) return;
    const auto area = static_cast<uint32_t>(ReadIniInt(kScaleAreaSection, key, 0, path));
    // A 0 is not stored, so a value loaded earlier for this paper stays in force.
    if (area != 0) StoreScaleArea(paper, area);
}

void ApplyDuplexScaleArea(PrinterContext* context) {
    if (!context) return;
    const int32_t paper = GetEffectiveOutputPaper(context);
    const auto paperCode = static_cast<uint16_t>(paper);
    LoadDuplexScaleArea(context, paperCode);
    const uint32_t area = FindScaleArea(paperCode);
    if (area == 0) return;

    // Tenths of a millimetre become dots, rounded down: 2000 at 600 dots per inch gives 2000 * 600
    // / 254 = 4724. The horizontal resolution is used whichever side is short.
    const uint32_t scaled = area * ReadSetting(context, kSettingDstResolutionW) / kTenthMmPerInch;
    const PrintableArea printable = ReadPrintableArea(context);
    // Besides skipping papers that already fit, this keeps the next division valid: a short side
    // of 0 can never be greater than scaled.
    if (scaled >= printable.shortSide) return;
    const uint32_t ratio = scaled * kPerMille / printable.shortSide;
    // With a short side of 4800 and 4724 dots allowed the ratio is 984 and the work goes on; at
    // 500 or below the page is left unchanged.
    if (ratio <= kPerMille / 2) return;
    const uint32_t longSide = printable.longSide * ratio / kPerMille;
    // Half of what each side loses moves the origin, which keeps the area centred: (4800 - 4724) /
    // 2 = 38 dots here, and a long side of 6800 shrinks to 6691 and shifts by 54.
    const uint32_t shortShift = (printable.shortSide - scaled) / 2;
    const uint32_t longShift = (printable.longSide - longSide) / 2;

    const uint32_t x = ReadSetting(context, kSettingDstXOffset);
    const uint32_t y = ReadSetting(context, kSettingDstYOffset);
    // The Y offset belongs to the length and the X offset to the width, so the short side's shift
    // must follow whichever of them is short.
    if (printable.lengthIsShort) {
        WriteSetting(context, kSettingDstYOffset, y + shortShift);
        WriteSetting(context, kSettingDstXOffset, x + longShift);
        WriteSetting(context, kSettingDstPaperPrnLengthDot, scaled);
        WriteSetting(context, kSettingDstPaperPrnWidthDot, longSide);
    } else {
        WriteSetting(context, kSettingDstXOffset, x + shortShift);
        WriteSetting(context, kSettingDstYOffset, y + longShift);
        WriteSetting(context, kSettingDstPaperPrnWidthDot, scaled);
        WriteSetting(context, kSettingDstPaperPrnLengthDot, longSide);
    }
    ScaleByRatio(context, ratio);
    // Replaces "same as source" by the paper the area was calculated for, so the setting names
    // that paper explicitly.
    if (ReadSetting(context, kSettingOutPaperSize) == kOutPaperSameAsSource) {
        WriteSetting(context, kSettingOutPaperSize, static_cast<uint32_t>(paper));
    }
}

}  // namespace tavl
