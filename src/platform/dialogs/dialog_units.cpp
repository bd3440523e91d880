// Dialog base units, MapDialogRect and GetDialogBaseUnits.
#include "dialogs/dialog_units.h"

#include <string_view>

#include "fonts/font_faces.h"
#include "gdi/gdi_font.h"
#include "platform/windows/user32.h"
#include "windows/window_table.h"

namespace tavl::platform {
namespace {

// Converts dialog units to pixels. A point size, taken from a template or the default, is measured
// as a font to give base units, and coordinates are then scaled by cx / 4 across and cy / 8 down.
// MapDialogRect measures nothing: it reads the units kept in the dialog's window record, so these
// must be stored before it is called.
constexpr std::u16string_view kLetters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;
constexpr WORD kSystemFontPoints = 8;

// Rounds halves away from zero, with a 64-bit product so the multiplication cannot overflow. 7 * 6
// / 4 gives (42 + 2) / 4 = 11, and -7 gives -11. The denominator must be positive.
LONG MulDivRounded(LONG value, LONG numerator, LONG denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<LONG>(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}

SIZE BaseUnitsOfPoints(WORD points) {
    if (!fonts::Available()) return {kCellWidth, kCellHeight};
    fonts::FontSpec spec;
    spec.pixelHeight = MulDivRounded(points, kScreenDpi, kPointsPerInch);
    const int letters = fonts::TextWidth(spec, kLetters);
    // Dividing by 26, adding 1 and halving rounds the average over 52 letters: a total of 338
    // gives 13, then 14 / 2 = 7 for an average of 6.5.
    return {(letters / 26 + 1) / 2, fonts::Metrics(spec).height};
}

}  // namespace

SIZE TemplateBaseUnits(const DialogTemplate& dialogTemplate) {
    const WORD points = dialogTemplate.hasFont && dialogTemplate.pointSize > 0 ? dialogTemplate.pointSize
                                                                              : kSystemFontPoints;
    return BaseUnitsOfPoints(points);
}

RECT DialogUnitsToPixels(const SIZE& baseUnits, short x, short y, short cx, short cy) {
    const LONG left = MulDivRounded(x, baseUnits.cx, 4), top = MulDivRounded(y, baseUnits.cy, 8);
    return {left, top, left + MulDivRounded(cx, baseUnits.cx, 4), top + MulDivRounded(cy, baseUnits.cy, 8)};
}

}  // namespace tavl::platform

extern "C" {

LONG GetDialogBaseUnits() {
    const SIZE units = tavl::platform::BaseUnitsOfPoints(tavl::platform::kSystemFontPoints);
    return static_cast<LONG>(MAKELONG(units.cx, units.cy));
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
    using namespace tavl::platform;
    if (!rect) return FALSE;
    WindowTable& table = WindowTable::Instance();
    auto guard = table.Lock();
    Window* record = table.Find(dialog);
    // With cx still 0, every horizontal coordinate would collapse to 0, so the call fails and
    // leaves the rectangle as it was.
    if (!record || !record->isDialog || record->baseUnits.cx == 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const SIZE units = record->baseUnits;
    rect->left = MulDivRounded(rect->left, units.cx, 4);
    rect->right = MulDivRounded(rect->right, units.cx, 4);
    rect->top = MulDivRounded(rect->top, units.cy, 8);
    rect->bottom = MulDivRounded(rect->bottom, units.cy, 8);
    return TRUE;
}

}  // extern "C"
