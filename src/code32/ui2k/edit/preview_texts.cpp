// The paper preview's texts drawn into the picture buffer.
#include "ui2k/edit/preview_texts.h"

#include <string>

#include "common/context/printer_context.h"
#include "common/model_tables/page_table.h"
#include "common/resources/resource_dlls.h"
#include "common/settings/setting_access.h"
#include "platform/windows/user32.h"
#include "platform/windows/window_paint_messages.h"
#include "ui2k/controls/value_text_format.h"
#include "ui2k/pictures/control_drawing.h"
#include "ui2k/pictures/picture_drawing.h"

namespace tavl::edit_preview_texts {
namespace {

// Settings read.
constexpr uint16_t kPaperSize = 8;
constexpr uint16_t kDefaultSource = 13;
constexpr uint16_t kOutputPaperSize = 46;
constexpr uint16_t kScaleOn = 55;
constexpr uint16_t kNupOn = 56;
constexpr uint16_t kDuplexOn = 58;
constexpr uint16_t kScaleType = 87;
constexpr uint16_t kScale = 89;
constexpr uint16_t kDuplexType = 94;

constexpr LONG_PTR kCustomPaper = 256;
constexpr LONG_PTR kSourceManual = 4;
constexpr LONG_PTR kOutputAsPaper = 1024;
constexpr LONG_PTR kOutputPrintCustom = 448;
constexpr LONG_PTR kScaleTypeFit = 2;

constexpr uint16_t kStringPaperCustom = 752;
constexpr uint16_t kStringPrintCustom = 753;
constexpr uint16_t kStringSourceTray = 754;
constexpr uint16_t kStringSourceManual = 755;

constexpr uint16_t kPictureRegionalFit = 6500;  // 13 x 13
constexpr int kRegionalFitSide = 13;
constexpr uint16_t kPictureOutputArrow = 6499;  // 12 x 12

// The texts hold at most 64 characters.
constexpr size_t kLineChars = 65;

// The output sizes fitted to a region, with their strings.
struct RegionalFit {
    LONG_PTR value;
    uint16_t stringId;
};
constexpr RegionalFit kRegionalFits[] = {{1025, 39}, {1026, 38}, {1027, 27356}, {1028, 27357}};

// The device context of the picture buffer with the dialog's font, black transparent text.
class PreviewTextDc {
public:
    PreviewTextDc(PrinterContext* context, const ControlRecord* control) : dc_(context->workArea->ui.bufferDc) {
        if (!dc_) return;
        HWND dialog = control && control->window ? GetParent(control->window) : nullptr;
        auto font = reinterpret_cast<HGDIOBJ>(dialog ? SendMessageW(dialog, WM_GETFONT, 0, 0) : 0);
        if (!font) font = GetStockObject(DEFAULT_GUI_FONT);
        oldFont_ = SelectObject(dc_, font);
        oldColour_ = SetTextColor(dc_, RGB(0, 0, 0));
        oldMode_ = SetBkMode(dc_, TRANSPARENT);
        SIZE size{};
        MeasureText(dc_, u"TEST WORDS", &size);
        lineHeight_ = size.cy;
    }
    ~PreviewTextDc() {
        if (!dc_) return;
        SetBkMode(dc_, oldMode_);
        SetTextColor(dc_, oldColour_);
        if (oldFont_) SelectObject(dc_, oldFont_);
    }
    PreviewTextDc(const PreviewTextDc&) = delete;
    PreviewTextDc& operator=(const PreviewTextDc&) = delete;

    HDC dc() const { return dc_; }
    int lineHeight() const { return lineHeight_; }

private:
    HDC dc_;
    HGDIOBJ oldFont_ = nullptr;
    COLORREF oldColour_ = 0;
    int oldMode_ = 0;
    int lineHeight_ = 0;
};

std::u16string LoadText(PrinterContext* context, LONG_PTR stringId) {
    WCHAR text[kLineChars] = {};
    if (stringId > 0 && stringId <= 0xFFFF)
        LoadDriverString(context, static_cast<uint16_t>(stringId), text, kLineChars, ExpandValue::Yes);
    return text;
}

int TextWidth(HDC dc, const std::u16string& text) {
    if (text.empty()) return 0;
    SIZE size{};
    MeasureText(dc, text.c_str(), &size);
    return size.cx;
}

// The text cut at its end, with "..." after it, until it fits the width.
std::u16string FitWithEllipsis(HDC dc, std::u16string text, int width) {
    if (TextWidth(dc, text) <= width) return text;
    while (!text.empty()) {
        text.pop_back();
        if (TextWidth(dc, text + u"...") <= width) break;
    }
    return text + u"...";
}

// One line centred between left and right, top at y.
void DrawCentredLine(const PreviewTextDc& out, const std::u16string& text, LONG left, LONG right, LONG y) {
    RECT line{left, y, right, y + out.lineHeight()};
    const std::u16string shown = FitWithEllipsis(out.dc(), text, right - left);
    DrawTextW(out.dc(), shown.c_str(), -1, &line, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// The picture keyed over the buffer with its top left corner at (x, y) of the area.
void DrawMark(PrinterContext* context, HDC dc, const RECT& area, int x, int y, uint16_t picture) {
    DrawPicture(context, dc, &area, x - area.left, y - area.top, picture, kPictureKeyedOverBackground);
}

bool ScaleIsShown(PrinterContext* context) {
    if (GetItemValue(context, kNupOn) != 0) return false;
    if (GetItemValue(context, kDuplexOn) == 0) return true;
    const LONG_PTR binding = GetItemValue(context, kDuplexType);
    return binding >= 1 && binding <= 3;
}

}  // namespace
}  // namespace tavl::edit_preview_texts

namespace tavl {

void DrawPreviewTexts(PrinterContext* context, ControlRecord* control, const RECT* area) {
    using namespace tavl::edit_preview_texts;
    if (!context || !context->workArea || !area) return;
    const PreviewTextDc out(context, control);
    if (!out.dc()) return;
    const RECT& r = *area;

    // Sizes are told by their stored values; any other size shows the string of its option value.
    const std::u16string paper = GetItemValue(context, kPaperSize) == kCustomPaper
                                     ? LoadText(context, kStringPaperCustom)
                                     : LoadText(context, GetItemOptionValue(context, kPaperSize));
    DrawCentredLine(out, paper, r.left + 2, r.right - 2, r.top + 103);

    const LONG_PTR output = GetItemValue(context, kOutputPaperSize);
    const RegionalFit* fit = nullptr;
    for (const RegionalFit& row : kRegionalFits) {
        if (row.value == output) fit = &row;
    }
    std::u16string outputText;
    if (fit) outputText = LoadText(context, fit->stringId);
    else if (output == kOutputPrintCustom) outputText = LoadText(context, kStringPrintCustom);
    else if (output == kOutputAsPaper) outputText = paper;
    else outputText = LoadText(context, GetItemOptionValue(context, kOutputPaperSize));
    const bool scaled = GetItemValue(context, kScaleOn) != 0 && GetItemValue(context, kScaleType) != kScaleTypeFit;
    if (!fit && output == kOutputAsPaper && !scaled) return;

    const LONG lineTop = r.top + 148 - out.lineHeight();
    DrawCentredLine(out, outputText, r.left + 2, r.right - 2, lineTop);
    if (fit) {
        const int width = TextWidth(out.dc(), FitWithEllipsis(out.dc(), outputText, (r.right - 2) - (r.left + 2)));
        const int x = (r.left + r.right - width) / 2 + r.left - 15;
        DrawMark(context, out.dc(), r, x, lineTop + (out.lineHeight() - kRegionalFitSide) / 2, kPictureRegionalFit);
    }
    const int arrowX = (r.left + r.right) / 2 + r.left - 24;
    DrawMark(context, out.dc(), r, arrowX, r.top + 119, kPictureOutputArrow);
    if (!ScaleIsShown(context)) return;
    const std::u16string scale = FormatValueText(u"[%d %%]", GetItemOptionValue(context, kScale));
    TextOutW(out.dc(), arrowX + 18, r.top + (45 - out.lineHeight()) / 2 + 103, scale.c_str(),
             static_cast<int>(scale.size()));
}

void DrawPreviewSourceText(PrinterContext* context, ControlRecord* control, const RECT* area) {
    using namespace tavl::edit_preview_texts;
    if (!context || !context->workArea || !area) return;
    const PreviewTextDc out(context, control);
    if (!out.dc()) return;
    const uint16_t stringId =
        GetItemValue(context, kDefaultSource) == kSourceManual ? kStringSourceManual : kStringSourceTray;
    const std::u16string text = LoadText(context, stringId);
    const int h = out.lineHeight();
    const LONG y = h > 15 ? area->top + area->bottom - h : area->top + area->bottom - (16 - h) / 2 - h;
    TextOutW(out.dc(), area->left + 4, y, text.c_str(), static_cast<int>(text.size()));
}

}  // namespace tavl
