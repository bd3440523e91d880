// One use of a device-query library: loaded, initialised, the printer's device opened, and all of
// it closed and freed again when the session ends.
#include "common/bidi/bidi_session.h"

#include "common/context/printer_context.h"
#include "common/files/folder_paths.h"
#include "common/system/printer_identity.h"
#include "common/system/system_tests.h"
#include "platform/base/kernel32.h"

namespace tavl {
namespace {

// The library files of each generation: the NT build and the Windows 9x build.
struct LibraryNames {
    const WCHAR* nt;
    const WCHAR* windows9x;
    const char* initEntry;
};
constexpr LibraryNames kFirstGeneration{u"tv4manNT.dll", u"tvoman32.dll", kBidiInitEntry1};
constexpr LibraryNames kSecondGeneration{u"tv5manNT.dll", u"zojman32.dll", kBidiInitEntry2};

}  // namespace

BidiApiTable& GetBidiApiTable() {
    static BidiApiTable table{};
    return table;
}

BidiSession::~BidiSession() {
    if (device_ && library_ && GetBidiApiTable().close) GetBidiApiTable().close(device_);
}

bool BidiSession::Load(BidiGeneration generation, uint16_t flags) {
    const LibraryNames& names = generation == BidiGeneration::First ? kFirstGeneration : kSecondGeneration;
    const bool use9x = (flags & kBidiWindows9xLibrary) && IsWindows9xPlatform();
    // Only the copy in the system folder is loaded, never one found elsewhere by a search.
    WCHAR path[kPathChars + 1] = {};
    MakeSystemFolderPath(path, kPathChars, use9x ? names.windows9x : names.nt);
    if (!path[0]) return false;
    library_ = LibraryHandle(LoadLibraryW(path));
    if (!library_) return false;
    const auto initialize = GetLibraryEntry<BidiInitializeFn>(library_.Get(), names.initEntry);
    if (!initialize) return false;
    BidiApiTable& table = GetBidiApiTable();
    if (generation == BidiGeneration::Second) {
        table.size = kBidiApiTableSize;
        table.version = kBidiApiVersion2;
    }
    initialize(&table);
    return true;
}

bool BidiSession::Open(PrinterContext* context) {
    const BidiApiTable& table = GetBidiApiTable();
    if (!library_ || !table.open) return false;
    const WCHAR* name = GetPrinterName(context);
    DWORD status = 0;
    HANDLE device = nullptr;
    const BOOL opened = table.open(name ? name : u"", &device, &status);
    if (opened) device_ = device;
    return opened && status != 0;
}

int ProbeBidiDevice(PrinterContext* context, uint16_t flags) {
    BidiSession session;
    return session.Load(BidiGeneration::First, flags) && session.Open(context) ? 1 : 0;
}

int ProbeBidiDevice2(PrinterContext* context, uint16_t flags) {
    BidiSession session;
    return session.Load(BidiGeneration::Second, flags) && session.Open(context) ? 1 : 0;
}

}  // namespace tavl
