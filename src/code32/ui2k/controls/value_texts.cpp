// Value texts: a static or group box whose text is a format string of its item's options filled in
// with the setting's current value. The format comes from a resource string; it is read here with
// one integer conversion and never handed to a printf of the library.
#include <string>

#include "common/context/printer_context.h"
#include "common/model_tables/page_table.h"
#include "common/resources/resource_dlls.h"
#include "common/settings/setting_access.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/controls/controls_needs.h"
#include "ui2k/controls/list_control_access.h"
#include "ui2k/controls/value_text_format.h"

namespace tavl {
namespace {

bool IsFormatDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::u16string Digits(uint64_t magnitude, unsigned base, bool upper) {
    const char16_t* digits = upper ? u"0123456789ABCDEF" : u"0123456789abcdef";
    std::u16string text;
    do {
        text.insert(text.begin(), digits[magnitude % base]);
        magnitude /= base;
    } while (magnitude != 0);
    return text;
}

}  // namespace

std::u16string FormatValueText(std::u16string_view format, int64_t value) {
    constexpr size_t kMaxWidth = 64;
    std::u16string out;
    bool used = false;
    for (size_t at = 0; at < format.size(); ++at) {
        if (format[at] != u'%') {
            out += format[at];
            continue;
        }
        const size_t start = at++;
        if (at < format.size() && format[at] == u'%') {
            out += u'%';
            continue;
        }
        bool left = false, zero = false, plus = false;
        for (; at < format.size() && (format[at] == u'-' || format[at] == u'0' || format[at] == u'+'); ++at) {
            left |= format[at] == u'-';
            zero |= format[at] == u'0';
            plus |= format[at] == u'+';
        }
        size_t width = 0;
        for (; at < format.size() && IsFormatDigit(format[at]); ++at) width = std::min(kMaxWidth, width * 10 + (format[at] - u'0'));
        while (at < format.size() && (format[at] == u'l' || format[at] == u'h')) ++at;
        const char16_t conversion = at < format.size() ? format[at] : u'\0';
        std::u16string number;
        if (!used && (conversion == u'd' || conversion == u'i')) {
            number = Digits(value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value), 10, false);
            if (value < 0) number.insert(number.begin(), u'-');
            else if (plus) number.insert(number.begin(), u'+');
        } else if (!used && (conversion == u'u' || conversion == u'x' || conversion == u'X')) {
            number = Digits(static_cast<uint32_t>(value), conversion == u'u' ? 10 : 16, conversion == u'X');
        } else {
            // Anything else (a second conversion, a text conversion) is shown as written.
            out.append(format.substr(start, at < format.size() ? at - start + 1 : format.size() - start));
            continue;
        }
        used = true;
        if (number.size() < width) {
            const size_t pad = width - number.size();
            if (left) number.append(pad, u' ');
            else if (zero) number.insert(number[0] == u'-' || number[0] == u'+' ? 1 : 0, pad, u'0');
            else number.insert(0, pad, u' ');
        }
        out += number;
    }
    return out;
}

void RefreshValueText(PrinterContext* context, PageRecord*, ControlRecord* control) {
    // A text without a setting (a range, a caption) still shows its options' strings: the
    // format then receives 0.
    if (!context || !control || !control->window) return;
    const ImageRecord item = GetListItem(context, *control);
    if (!item) return;  // the dialog's own text stays
    std::u16string shown;
    bool any = false;
    for (uint16_t option : EnabledOptions(context, item)) {
        WCHAR format[kWorkTextChars] = {};
        LoadDriverString(context, option, format, kWorkTextChars, ExpandValue::No);
        if (format[0] == 0) continue;
        shown = FormatValueText(format, ReadItemOptionValue(context, control->setting));
        any = true;
    }
    if (!any) return;
    WCHAR current[kWorkTextChars] = {};
    GetWindowTextW(control->window, current, kWorkTextChars);
    if (shown != current) SetWindowTextW(control->window, shown.c_str());
}

}  // namespace tavl
