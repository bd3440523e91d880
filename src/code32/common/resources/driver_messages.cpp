// Message boxes built from the language resource DLL's strings.
#include "common/resources/driver_messages.h"

#include <algorithm>
#include <iterator>

#include "common/resources/item_value_text.h"
#include "common/base/owned_handles.h"
#include "common/context/printer_context.h"
#include "common/system/printer_identity.h"
#include "common/resources/resource_dlls.h"
#include "platform/base/win32.h"

// Message boxes built from the language resource DLL's strings: a header, the formatted message
// and a footer under the printer's name or a caption string.

namespace tavl {
namespace {

// Turns a MessageRequest into one text and shows it in a message box. ShowDriverMessage sizes its
// buffers from the request's parts, loads the template by id, formats it when inserts are given,
// and joins header, message and footer. The small Show functions fill in a request for common
// cases and pass it through ShowRequest, which supplies an owner window. ShowSystemErrorMessage
// stands apart: its text comes from Windows, not from the driver's strings.
constexpr size_t kBaseBlockBytes = 2048;
constexpr size_t kBytesPerNumber = 32;
constexpr size_t kMaxNumberInserts = 8;
constexpr size_t kCaptionChars = 261;
constexpr size_t kTemplateChars = 1024;
constexpr const WCHAR* kParagraphBreak = u"\r\n\r\n";

// Counts the terminator too, so "AB" takes (2 + 1) * 2 = 6 bytes; a null text takes none.
size_t TextBlockBytes(const WCHAR* text) {
    return text ? (WideLength(text) + 1) * sizeof(WCHAR) : 0;
}

size_t InsertBlockBytes(const MessageRequest& request) {
    if (!request.inserts) return 0;
    if (request.insertKind == kStringInsert) {
        return TextBlockBytes(static_cast<const WCHAR*>(request.inserts));
    }
    // Each number gets 32 bytes, which is room for 16 characters; three numbers add 96 bytes.
    if (request.insertKind == kNumberInserts) return kBytesPerNumber * request.insertCount;
    return 0;
}

// The template with its arguments. FormatWide always receives eight arguments, 0 (or a null
// string) for those the request does not give, so a template asking for more reads no further.
void FormatTemplate(const MessageRequest& request, const WCHAR* format, WCHAR* out, size_t capacity) {
    if (request.insertKind == kStringInsert) {
        const auto* text = static_cast<const WCHAR*>(request.inserts);
        // The unused arguments are typed null pointers because a bare 0 in a variable argument
        // list need not have a pointer's width.
        const WCHAR* none = nullptr;
        FormatWide(out, capacity, format, text, none, none, none, none, none, none, none);
        return;
    }
    // Starts as all zeros, so arguments beyond the given count print as 0. The 16-bit inserts are
    // widened to DWORD on the way in.
    DWORD numbers[kMaxNumberInserts] = {};
    const auto* given = static_cast<const uint16_t*>(request.inserts);
    // More numbers than a template can take pass only the first.
    const size_t count = request.insertCount > kMaxNumberInserts ? 1 : request.insertCount;
    for (size_t i = 0; i < count; ++i) numbers[i] = given[i];
    FormatWide(out, capacity, format, numbers[0], numbers[1], numbers[2], numbers[3], numbers[4],
               numbers[5], numbers[6], numbers[7]);
}

// False for null inserts whatever the kind says; the template is then shown as loaded, and a
// percent sign in it stays as it is.
bool HasFormattedInserts(const MessageRequest& request) {
    return request.inserts &&
           (request.insertKind == kStringInsert || request.insertKind == kNumberInserts);
}

int ShowRequest(PrinterContext* context, HWND owner, MessageRequest request) {
    // Without an owner the calling thread's active window is used, which can itself be null; the
    // box then has no owner.
    return ShowDriverMessage(context, &request, owner ? owner : GetActiveWindow());
}

}  // namespace

int ShowDriverMessage(PrinterContext* context, const MessageRequest* request, HWND owner) {
    if (!request) return 0;
    // Refuses requests that contradict themselves: inserts given with no kind, or a number array
    // with no numbers. Null inserts pass with either kind.
    if (request->inserts && (request->insertKind == kNoInsert ||
                             (request->insertKind == kNumberInserts && request->insertCount == 0))) {
        return 0;
    }
    // The base leaves room for the template, and each variable part adds its own size. A
    // 10-character header with three numbers and no footer gives 2048 + 22 + 96 = 2166 bytes, or
    // 1083 characters. The paragraph breaks have no share of their own and use the base.
    const size_t blockBytes = kBaseBlockBytes + TextBlockBytes(request->header) +
                              InsertBlockBytes(*request) + TextBlockBytes(request->footer);
    const size_t blockChars = blockBytes / sizeof(WCHAR);
    // The message is only ever appended to, so it has to start out as an empty string.
    MemoryBlock<WCHAR[]> message = AllocArrayBlock<WCHAR>(blockChars);
    MemoryBlock<WCHAR[]> formatted = AllocArrayBlock<WCHAR>(blockChars);
    MemoryBlock<WCHAR[]> format = AllocArrayBlock<WCHAR>(blockChars);
    if (!message || !formatted || !format) return 0;

    WCHAR caption[kCaptionChars] = {};
    if (request->captionId != 0) {
        LoadDriverString(context, request->captionId, caption, kCaptionChars, ExpandValue::Yes);
    } else {
        WideCopyN(caption, kCaptionChars, GetPrinterName(context));
    }

    if (request->header) {
        WideAppend(message.get(), blockChars, request->header);
        WideAppend(message.get(), blockChars, kParagraphBreak);
    }
    // The base block alone holds 1024 characters, so the limit passed here is 1024 even without
    // header, inserts or footer.
    LoadDriverString(context, request->textId, format.get(), std::min(kTemplateChars, blockChars),
                     ExpandValue::Yes);
    // A value-bearing string may hold a name the user typed: it is shown, never formatted.
    if (HasFormattedInserts(*request) && !IsValueBearingString(request->textId)) {
        FormatTemplate(*request, format.get(), formatted.get(), blockChars);
        WideAppend(message.get(), blockChars, formatted.get());
    } else {
        WideAppend(message.get(), blockChars, format.get());
    }
    if (request->footer) {
        WideAppend(message.get(), blockChars, kParagraphBreak);
        WideAppend(message.get(), blockChars, request->footer);
        WideAppend(message.get(), blockChars, kParagraphBreak);
    }
    return MessageBoxW(owner, message.get(), caption,
                       static_cast<UINT>(request->iconFlags) | request->buttonFlags);
}

int ShowOkCancelWarning(PrinterContext* context, HWND owner, uint16_t textId) {
    // The kind is kStringInsert but the inserts are null, so the request is accepted and the text
    // is shown unformatted.
    return ShowRequest(context, owner,
                       {.textId = textId, .captionId = 0, .iconFlags = MB_ICONWARNING,
                        .buttonFlags = MB_OKCANCEL, .header = nullptr,
                        .insertKind = kStringInsert, .insertCount = 0, .inserts = nullptr,
                        .footer = nullptr});
}

int ShowWarningWithText(PrinterContext* context, HWND owner, uint16_t textId, const WCHAR* text) {
    return ShowRequest(context, owner,
                       {.textId = textId, .captionId = 0, .iconFlags = MB_ICONWARNING,
                        .buttonFlags = MB_OK, .header = nullptr, .insertKind = kStringInsert,
                        .insertCount = 0, .inserts = text, .footer = nullptr});
}

int ShowMessageById(PrinterContext* context, HWND owner, uint16_t textId, uint16_t iconFlags,
                    uint16_t buttonFlags) {
    return ShowRequest(context, owner,
                       {.textId = textId, .captionId = 0, .iconFlags = iconFlags,
                        .buttonFlags = buttonFlags, .header = nullptr, .insertKind = kNoInsert,
                        .insertCount = 0, .inserts = nullptr, .footer = nullptr});
}

bool ShowSystemErrorMessage(PrinterContext* context, DWORD errorCode, HWND owner) {
    WCHAR* text = nullptr;
    // FORMAT_MESSAGE_IGNORE_INSERTS is needed because no arguments are passed while some system
    // texts hold placeholders. With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text
    // and stores its address through the cast pointer.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, errorCode, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    if (length > 0 && text) MessageBoxW(owner, text, GetPrinterName(context), MB_ICONWARNING);
    // The buffer belongs to this function once FormatMessageW has allocated it, and LocalFree is
    // the matching release.
    if (text) LocalFree(text);
    return true;
}

}  // namespace tavl
