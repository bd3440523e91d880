// The two Exc exports without a handle: the printer's settings INI and its device mode.
#include <algorithm>
#include <cstring>

#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "common/system/printer_paths.h"
#include "common/system/system_tests.h"
#include "exclude/api_devmode.h"
#include "exclude/api_session.h"
#include "exclude/exc_exports.h"
#include "exclude/exc_session.h"
#include "exclude/multi_string.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/winspool.h"

namespace tavl::exc {
namespace {

// The ANSI device mode: 32-byte names in place of the 64-byte wide ones.
constexpr uint32_t kWideNameBytes = 64;
constexpr uint32_t kAnsiNameBytes = 32;
constexpr uint32_t kAnsiSpecVersion = 32;
constexpr uint32_t kSpecThroughCollateBytes = 38;
constexpr uint32_t kAnsiFormName = 70;
constexpr uint32_t kAnsiLogPixels = 102;
constexpr uint32_t kWideSpecVersion = 64;
constexpr uint32_t kWideFormName = 102;
constexpr uint32_t kWideLogPixels = 166;
constexpr uint32_t kWideDmSize = 68;
constexpr uint32_t kWideDriverExtra = 70;
constexpr uint32_t kAnsiSizeReduction = 64;
static_assert(kAnsiSpecVersion + kSpecThroughCollateBytes == kAnsiFormName);
static_assert(kAnsiFormName + kAnsiNameBytes == kAnsiLogPixels);
static_assert(devmode::kFullSize - kAnsiSizeReduction == TAVLEXC_DEVMODE_SIZE);

// An open printer that closes itself.
class PrinterHandle {
public:
    explicit PrinterHandle(WCHAR* name) {
        if (!OpenPrinterW(name, &handle_, nullptr)) handle_ = nullptr;
    }
    ~PrinterHandle() {
        if (handle_) ClosePrinter(handle_);
    }
    PrinterHandle(const PrinterHandle&) = delete;
    PrinterHandle& operator=(const PrinterHandle&) = delete;
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

int StoreNeeded(int* needed, uint32_t size) {
    if (needed) *needed = static_cast<int>(size);
    return 0;
}

// The printer's current settings as the API's device-mode request 1 builds them (the secrets
// zeroed), into wide; false when the context cannot be opened or the request fails.
bool CopyPrinterDevMode(HANDLE printer, const WCHAR* name, uint8_t* wide) {
    ApiSession session{};
    session.context = OpenPrinterContext(printer, printer, nullptr, kExcAccessWord);
    if (!session.context) return false;
    std::memcpy(session.printerName, name, 260 * sizeof(WCHAR));
    const bool built = GetApiDevMode(&session, 1, wide) > 0;
    CloseExcContext(session.context);
    return built;
}

uint16_t ReadU16(const uint8_t* bytes, uint32_t offset) { return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8); }
void WriteU16(uint8_t* bytes, uint32_t offset, uint16_t value) {
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// The wide device mode in the ANSI layout, within size bytes.
void ConvertToAnsi(uint8_t* wide, const char* printerName, uint8_t* ansi, uint32_t size) {
    const uint16_t reduced = static_cast<uint16_t>(ReadU16(wide, kWideDmSize) - kAnsiSizeReduction);
    WriteU16(wide, kWideDmSize, reduced);
    std::memcpy(ansi + kAnsiSpecVersion, wide + kWideSpecVersion, kSpecThroughCollateBytes);
    const uint32_t tail = std::min<uint32_t>(
        {static_cast<uint32_t>(std::max(0, reduced + ReadU16(wide, kWideDriverExtra) - static_cast<int>(kAnsiLogPixels))),
         GetFullDevModeSize() - kWideLogPixels, size - kAnsiLogPixels});
    std::memcpy(ansi + kAnsiLogPixels, wide + kWideLogPixels, tail);
    WCHAR form[kAnsiNameBytes + 1] = {};
    std::memcpy(form, wide + kWideFormName, kWideNameBytes);
    char formAnsi[kAnsiNameBytes] = {};
    WideCharToMultiByte(GetACP(), 0, form, static_cast<int>(kAnsiNameBytes), formAnsi, kAnsiNameBytes, nullptr, nullptr);
    std::memcpy(ansi + kAnsiFormName, formAnsi, kAnsiNameBytes);
    std::memset(ansi, 0, kAnsiNameBytes);
    std::memcpy(ansi, printerName, std::min<size_t>(std::strlen(printerName), kAnsiNameBytes - 1));
}

}  // namespace
}  // namespace tavl::exc

extern "C" int ExcGetIniFileName(const char* printerName, int bufferSize, char* buffer, int* needed) {
    using namespace tavl;
    using namespace tavl::exc;
    WCHAR name[260];
    if (!WidePrinterName(printerName, name)) return -1;
    char ansi[260] = {};
    {
        PrinterHandle printer(name);
        if (!printer.Get()) return -1;
        WCHAR path[260] = {};
        const int scope = tavl::IsPerUserSettingsMode(printer.Get()) ? 1 : 0;
        if (!tavl::BuildSettingsIniPath(path, 260, scope, printer.Get())) return -1;
        if (WideCharToMultiByte(CP_ACP, 0, path, -1, ansi, sizeof ansi, nullptr, nullptr) <= 0) return -1;
        ansi[sizeof ansi - 1] = 0;
    }
    const size_t length = std::strlen(ansi);
    return HandOutBytes(ansi, length ? static_cast<uint32_t>(length + 1) : 0, bufferSize, buffer, needed);
}

extern "C" int ExcGetDriverDevmode(const char* printerName, int mode, int bufferSize, void* buffer, int* needed) {
    using namespace tavl;
    using namespace tavl::exc;
    const uint32_t size = tavl::GetFullDevModeSize() - kAnsiSizeReduction;
    StoreNeeded(needed, size);
    if (!buffer || bufferSize < 0 || static_cast<uint32_t>(bufferSize) < size) return 1;
    if (mode != 1) return -1;
    WCHAR name[260];
    if (!WidePrinterName(printerName, name)) return -1;
    PrinterHandle printer(name);
    if (!printer.Get()) return -1;
    tavl::MemoryBlock<uint8_t[]> wide = tavl::AllocArrayBlock<uint8_t>(tavl::GetFullDevModeSize());
    if (!wide || !CopyPrinterDevMode(printer.Get(), name, wide.get())) return -1;
    ConvertToAnsi(wide.get(), printerName, static_cast<uint8_t*>(buffer), size);
    return 0;
}
