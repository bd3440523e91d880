// The API's process-wide levels and bitmaps, the handle's last error, model INI settings and spooler
// handle.
#include "exclude/api_session.h"

#include "common/context/printer_context.h"
#include "common/ini/ini_access.h"
#include "common/system/printer_paths.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/winspool.h"

namespace tavl::exc {
namespace {

// Keeps what the API calls share: the process's levels, a handle's last error, its model INI
// values and the spooler handle lent to its context. Opening a printer puts the new handle into
// both printer fields of the context, and closing clears them only while they still hold that
// handle. The scoped class adds nesting: it remembers the fields before opening and puts them back
// after closing.
constexpr int32_t kLastErrorLevel = 9;

}  // namespace

ApiSupportBitmaps& ProcessApiSupport() {
    static ApiSupportBitmaps support;
    return support;
}

int SetApiLastError(ApiSession* session, int32_t code) {
    // The handle's own effective level decides, not the process's, so a handle below level 9
    // stores nothing and reads back -1.
    if (!session || !session->extension || session->support.effectiveLevel < kLastErrorLevel) return 0;
    session->extension->lastError = code;
    return 1;
}

int32_t GetApiLastError(const ApiSession* session) {
    if (!session || !session->extension || session->support.effectiveLevel < kLastErrorLevel) return -1;
    return session->extension->lastError;
}

bool RefuseWhileSettingsFileTooLarge(ApiSession* session) {
    if (!session || !IsSettingsIniRefused(session->context)) return false;
    SetApiLastError(session, kApiErrorSettingsFile);
    SetLastError(kErrorFileTooLarge);
    return true;
}

int ReadModelApiSetting(ApiSession* session, const WCHAR* key) {
    if (!session || !session->context) return 0;
    const WCHAR* path = GetModelIniPath(session->context);
    if (!path || !path[0]) return 0;
    return static_cast<int>(GetPrivateProfileIntW(u"TAVLAPI", key, 0, path));
}

bool ReadApiFunc1Bit(ApiSession* session, int bit) {
    // The range test comes first, so a bit outside 0-2 reads no INI. The shift binds tighter than
    // the mask: a value of 6 has bit 0 clear and bits 1 and 2 set.
    return bit >= 0 && bit < 3 && (ReadModelApiSetting(session, u"TAVLAPIFunc1") >> bit & 1) != 0;
}

HANDLE OpenApiSpoolerPrinter(ApiSession* session, DWORD access) {
    if (!session || !session->context || !session->printerName[0]) return nullptr;
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    const bool opened = (access && OpenPrinterW(session->printerName, &printer, &defaults)) ||
                        OpenPrinterW(session->printerName, &printer, nullptr);
    if (!opened) return nullptr;
    session->context->printer = printer;
    session->context->driverHandle = printer;
    return printer;
}

void CloseApiSpoolerPrinter(ApiSession* session, HANDLE printer) {
    if (!printer) return;
    if (session && session->context && session->context->printer == printer) {
        session->context->printer = nullptr;
        session->context->driverHandle = nullptr;
    }
    ClosePrinter(printer);
}

// Members are initialised in declaration order, so both outer handles are read before the open
// overwrites them in the context.
ApiSpoolerPrinter::ApiSpoolerPrinter(ApiSession* session, DWORD access)
    : session_(session),
      outerPrinter_(session && session->context ? session->context->printer : nullptr),
      outerDriverHandle_(session && session->context ? session->context->driverHandle : nullptr),
      handle_(OpenApiSpoolerPrinter(session, access)) {}

ApiSpoolerPrinter::~ApiSpoolerPrinter() {
    if (!handle_) return;
    // Asked before the close, which clears the field compared here.
    const bool ownsContext = session_ && session_->context && session_->context->printer == handle_;
    CloseApiSpoolerPrinter(session_, handle_);
    if (ownsContext) {
        session_->context->printer = outerPrinter_;
        session_->context->driverHandle = outerDriverHandle_;
    }
}

}  // namespace tavl::exc
