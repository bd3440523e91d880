// Which paper each input tray holds, how it is laid in, and which trays a paper source uses.
#include "common/computed/paper_trays.h"

#include <optional>

#include "common/computed/computed_inputs.h"
#include "common/settings/setting_ids.h"

namespace tavl {
namespace {

// When a tray is taken into the automatic selection (source 7).
enum class AutoSelect : uint8_t { UnlessLocked, WhenInstalledUnlessLocked, Never };

// One input tray. A tray serves its source code when servedWhenSet is 0 or set and servedWhenClear
// is 0 or clear; the first tray in table order that serves a source code is the source's tray.
struct TrayRow {
    LONG_PTR source;
    uint16_t paper;
    uint16_t orientation;
    uint16_t lock;  // 0: the tray cannot be locked
    uint16_t servedWhenSet;
    uint16_t servedWhenClear;
    AutoSelect autoSelect;
    uint16_t installed;  // the option setting of WhenInstalledUnlessLocked
};

constexpr TrayRow kTrays[] = {
    {1, 10175, 10143, 10239, 0, 0, AutoSelect::UnlessLocked, 0},                          // tray 1
    {3, 10176, 10144, 10240, 0, 0, AutoSelect::UnlessLocked, 0},                          // tray 2
    {2, 10177, 10145, 10241, 0, 0, AutoSelect::UnlessLocked, 0},                          // tray 3
    {256, 10178, 10146, 10242, 0, 0, AutoSelect::UnlessLocked, 0},                        // tray 4
    {11, 10200, 10168, 10264, 0, 0, AutoSelect::WhenInstalledUnlessLocked, 10018},        // large capacity
    {4, 10202, 10170, 0, 10021, 0, AutoSelect::Never, 0},                                 // manual feed
    {4, 10203, 10171, 10267, 10022, 10021, AutoSelect::WhenInstalledUnlessLocked, 10022},  // multi-bypass
};

bool IsSetOrAbsent(PrinterContext* context, uint16_t id) { return id == 0 || IsComputedInputSet(context, id); }
bool IsClearOrAbsent(PrinterContext* context, uint16_t id) { return id == 0 || !IsComputedInputSet(context, id); }

const TrayRow* FindSourceTray(PrinterContext* context, LONG_PTR source) {
    for (const TrayRow& tray : kTrays) {
        if (tray.source == source && IsSetOrAbsent(context, tray.servedWhenSet) &&
            IsClearOrAbsent(context, tray.servedWhenClear)) {
            return &tray;
        }
    }
    return nullptr;
}

bool IsAutoSelected(PrinterContext* context, const TrayRow& tray) {
    switch (tray.autoSelect) {
    case AutoSelect::UnlessLocked:
        return IsClearOrAbsent(context, tray.lock);
    case AutoSelect::WhenInstalledUnlessLocked:
        return IsComputedInputSet(context, tray.installed) && IsClearOrAbsent(context, tray.lock);
    case AutoSelect::Never:
        break;
    }
    return false;
}

// Whether the tray holds the paper, with that orientation bit when one is given.
bool HoldsPaper(PrinterContext* context, const TrayRow& tray, LONG_PTR paper, std::optional<LONG_PTR> bit) {
    if (ReadComputedInput(context, tray.paper) != paper) return false;
    return !bit || ReadComputedInput(context, tray.orientation) == *bit;
}

bool AnyTrayOfSourceHolds(PrinterContext* context, LONG_PTR source, LONG_PTR paper, std::optional<LONG_PTR> bit) {
    if (source == kSourceAutomatic) {
        for (const TrayRow& tray : kTrays) {
            if (IsAutoSelected(context, tray) && HoldsPaper(context, tray, paper, bit)) return true;
        }
        return false;
    }
    const TrayRow* tray = FindSourceTray(context, source);
    return tray != nullptr && HoldsPaper(context, *tray, paper, bit);
}

}  // namespace

bool IsPaperInSourceWithOrientation(PrinterContext* context, LONG_PTR source, LONG_PTR paper, LONG_PTR bit) {
    return AnyTrayOfSourceHolds(context, source, paper, bit);
}

bool IsPaperInSource(PrinterContext* context, LONG_PTR source, LONG_PTR paper) {
    return AnyTrayOfSourceHolds(context, source, paper, std::nullopt);
}

unsigned GetTrayOrientationFlags(PrinterContext* context, LONG_PTR paper) {
    const LONG_PTR source = ReadComputedInput(context, kSettingDefaultSource);
    unsigned flags = 0;
    if (IsPaperInSourceWithOrientation(context, source, paper, 0)) flags |= kTrayOrientation0;
    if (IsPaperInSourceWithOrientation(context, source, paper, 1)) flags |= kTrayOrientation1;
    return flags;
}

bool GetSourceTrayPaper(PrinterContext* context, LONG_PTR source, TrayPaper* tray) {
    const TrayRow* row = source == kSourceAutomatic ? nullptr : FindSourceTray(context, source);
    if (row == nullptr) return false;
    if (tray) *tray = {ReadComputedInput(context, row->paper), ReadComputedInput(context, row->orientation)};
    return true;
}

}  // namespace tavl
