// The message box of a value-rule alert, and an alert carried by a posted page message.
#include "common/context/printer_context.h"
#include "common/model_image/model_image_layout.h"
#include "common/model_tables/message_lookup.h"
#include "common/resources/resource_dlls.h"
#include "platform/windows/user32.h"
#include "platform/windows/window_input.h"
#include "ui2k/change/page_change.h"
#include "ui2k/change/rule_alerts.h"

namespace tavl {
namespace {

// Turns an alert record into a message box, and into a message parameter and back. The parameter
// is a bare address into the context's model image, so the way back checks it against that image
// before a record is made from it.
constexpr size_t kCaptionChars = 64;
constexpr size_t kMessageChars = 1025;
// The compiler stores a box style the model does not name as 0xFFFF: no such bits.
constexpr uint16_t kUnnamedStyle = 0xFFFF;

// Without this, 0xFFFF would set every low style bit in the MessageBoxW call.
UINT StyleBits(uint16_t stored) { return stored == kUnnamedStyle ? 0u : stored; }

}  // namespace

uint32_t AlertButtons(ImageRecord alert) { return StyleBits(alert.U16(image::alert_rule::kButtons)); }
uint32_t AlertIcon(ImageRecord alert) { return StyleBits(alert.U16(image::alert_rule::kIcon)); }

LPARAM AlertToMessageParam(ImageRecord alert) {
    if (!alert) return 0;
    return reinterpret_cast<LPARAM>(alert.Bytes().Data() + alert.Offset());
}

ImageRecord AlertFromMessageParam(const PrinterContext* context, LPARAM param) {
    if (!context || !context->modelImage || param == 0) return {};
    const image::ConstBytes bytes = ImageBytes(context->modelImage);
    const auto base = reinterpret_cast<uintptr_t>(bytes.Data());
    const auto at = static_cast<uintptr_t>(param);
    // Testing the lower bound first keeps the subtraction from wrapping round. The whole record
    // must fit, not just its first byte, and an address equal to the base is refused too.
    if (at <= base || !bytes.Contains(at - base, image::alert_rule::kSize)) return {};
    return ImageRecord(bytes, static_cast<uint32_t>(at - base));
}

int ShowRuleMessage(PrinterContext* context, ImageRecord alert, HWND window) {
    if (!context || !context->workArea || !alert) return 0;
    const MessageRecord* message = FindMessage(context, alert.U16(image::alert_rule::kMessageId));
    if (!message) return 0;
    WCHAR caption[kCaptionChars] = {};
    if (message->captionStringId != 0)
        LoadDriverString(context, message->captionStringId, caption, kCaptionChars, ExpandValue::No);
    // An empty caption, whether there is no string id or nothing was loaded, gives way to the
    // printer name.
    const WCHAR* shownCaption = caption[0] ? caption : context->workArea->printerName;
    WCHAR text[kMessageChars] = {};
    LoadDriverString(context, message->stringId, text, kMessageChars, ExpandValue::No);
    // Posted rather than sent, so it is handled while the message box runs its own message loop.
    if (window) PostMessageW(window, WM_PAINT, 0, 0);
    // Buttons 1 and icon 0x30 combine to 0x31, OK and Cancel with a warning sign.
    return MessageBoxW(window, text, shownCaption, AlertButtons(alert) | AlertIcon(alert));
}

}  // namespace tavl
