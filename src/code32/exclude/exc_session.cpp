// Life of an Exc handle and of its context.
#include "exclude/exc_session.h"

#include <cstring>

#include "common/base/memory.h"
#include "common/base/text_convert.h"
#include "common/context/context_cache.h"
#include "common/context/printer_context_open.h"
#include "common/ini/ini_access.h"
#include "common/job_control/job_control_interface.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/system/printer_paths.h"
#include "exclude/exc_command_table.h"
#include "exclude/exc_device_state.h"
#include "exclude/exc_exports.h"
#include "exclude/job_control_access.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/winspool.h"

namespace tavl::exc {
namespace {

constexpr uint32_t kUserCodeItem = 1;
constexpr int kUserCodeAnsiBytes = 9;

// The job-control library's user code into setting 203; the stored value stays when there is none.
void TakeJobControlUserCode(ExcSession* session) {
    WCHAR wide[10] = {};
    if (!ReadJobControlValue(session->printer, kUserCodeItem, kJcFormatText, wide)) return;
    char ansi[kUserCodeAnsiBytes] = {};
    CopyWideToAnsi(ansi, wide, kUserCodeAnsiBytes);
    WriteItemValue(session->context, FindSettingItem(session->context, kSettingUserCode), reinterpret_cast<LONG_PTR>(ansi));
}

}  // namespace

bool WidePrinterName(const char* name, WCHAR (&wide)[260]) {
    std::memset(wide, 0, sizeof wide);
    if (!name) return false;
    const size_t length = std::strlen(name);
    if (length == 0) return false;
    const int written = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, name, -1, wide, 260);
    return written > 0 && wide[259] == 0;
}

void CloseExcContext(PrinterContext* context) {
    if (!context) return;
    ClosePrinterContext(context);
    FlushContextCache(1);
}

int OpenExcContext(ExcSession* session, int queryDevice) {
    CloseExcContext(session->context);
    session->context = OpenPrinterContext(session->printer, session->printer, nullptr, kExcAccessWord);
    if (!session->context) return -1;
    // The handle's copy is of the stored settings: without them it would be the model's defaults.
    if (IsSettingsIniRefused(session->context)) {
        CloseExcContext(session->context);
        session->context = nullptr;
        SetLastError(kErrorFileTooLarge);
        return -1;
    }
    GetExcDeviceConfigState(session->context, queryDevice);
    TakeJobControlUserCode(session);
    return 0;
}

void ClearCommandChange(ExcSession* session) {
    FreeMemory(session->changeText);
    session->changeText = nullptr;
    session->changeLength = 0;
}

int ResetExcHandle(ExcSession* session, int reopen) {
    if (session->present) std::memset(session->present, 0, session->slotCount);
    if (session->values) std::memset(session->values, 0, session->slotCount * sizeof(uint32_t));
    ClearCommandChange(session);
    FreeMemory(session->baseText);
    session->baseText = nullptr;
    session->baseLength = 0;
    return reopen ? OpenExcContext(session, 0) : 0;
}

}  // namespace tavl::exc

using tavl::exc::ExcSession;

extern "C" ExcSession* ExcGetExclusive(const char* printerName) {
    using namespace tavl;
    using namespace tavl::exc;
    WCHAR name[260];
    if (!WidePrinterName(printerName, name)) return nullptr;
    auto* session = static_cast<ExcSession*>(tavl::AllocMemory(sizeof(ExcSession)));
    if (!session) return nullptr;
    bool ready = OpenPrinterW(name, &session->printer, nullptr) && OpenExcContext(session, 1) == 0;
    if (ready) {
        session->slotCount = kSlotCount;
        session->present = static_cast<uint8_t*>(tavl::AllocMemory(kSlotCount));
        session->values = static_cast<uint32_t*>(tavl::AllocMemory(kSlotCount * sizeof(uint32_t)));
        ready = session->present && session->values;
    }
    if (!ready) {
        ExcFreeExclusive(session);
        return nullptr;
    }
    return session;
}

extern "C" void ExcFreeExclusive(ExcSession* session) {
    using namespace tavl;
    using namespace tavl::exc;
    if (!session) return;
    ResetExcHandle(session, 0);
    tavl::FreeMemory(session->present);
    tavl::FreeMemory(session->values);
    CloseExcContext(session->context);
    if (session->printer) ClosePrinter(session->printer);
    tavl::FreeMemory(session);
}
