// CreateDCW, ResetDCW and the end of a printer context: the printer opened, its device mode merged
// by its driver, its graphics DLL enabled through the engine host, its interface DLL told.
#include "printing/printer_dc.h"
#include "printing/spool_file.h"

#include <map>
#include <mutex>

#include "gdi/gdi_objects.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"

namespace tavl::platform::printing {
namespace {

// Guards the map alone, not the contexts in it: the pointer FindPrinterDc returns is used after
// the lock is gone and stays good until DeletePrinterDc takes that handle.
std::mutex& RegistryLock() {
    static std::mutex lock;
    return lock;
}
// Contexts are held by pointer, so one keeps its address while other entries come and go.
std::map<HDC, std::unique_ptr<PrinterDc>>& Registry() {
    static std::map<HDC, std::unique_ptr<PrinterDc>> contexts;
    return contexts;
}

// The driver's files of a printer (DRIVER_INFO_2W): its graphics DLL and its interface DLL.
struct DriverFiles {
    std::u16string graphics;
    std::u16string interface;
};
// Asks twice: the first call, with no buffer, only fills in the size needed. The path pointers
// belong to the same buffer as the structure, so both strings are copied before it is freed. A
// failed read gives two empty names.
DriverFiles FilesOf(HANDLE printer) {
    DWORD needed = 0;
    GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    if (needed < sizeof(DRIVER_INFO_2W) || !GetPrinterDriverW(printer, nullptr, 2, info.data(), needed, &needed)) return {};
    const auto* driver = reinterpret_cast<const DRIVER_INFO_2W*>(info.data());
    return {driver->pDriverPath ? driver->pDriverPath : u"", driver->pConfigFile ? driver->pConfigFile : u""};
}

// A device context in the memory GDI's table, without a bitmap, holding the printer context's
// pen, brush, font, position and colours.
HDC NewContextHandle() {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext context;
    context.pen = table.Stock(BLACK_PEN);
    context.brush = table.Stock(WHITE_BRUSH);
    context.font = table.Stock(SYSTEM_FONT);
    return table.InsertContext(context);
}

void ReleaseContextHandle(HDC dc) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    table.EraseContext(dc);
}

// The graphics DLL's host goes first, while the printer handle it was enabled with is still open.
// Each member is tested, so a half-built context can be released too; the handles are not cleared,
// so the context must be dropped afterwards.
void Release(PrinterDc& context) {
    context.host.reset();
    if (context.interfaceModule) FreeLibrary(context.interfaceModule);
    if (context.printer) ClosePrinter(context.printer);
}

}  // namespace

PrinterDc* FindPrinterDc(HDC dc) {
    std::lock_guard<std::mutex> guard(RegistryLock());
    auto found = Registry().find(dc);
    return found == Registry().end() ? nullptr : found->second.get();
}

bool IsPrinterDc(HDC dc) { return FindPrinterDc(dc) != nullptr; }

INT SendDocumentEvent(PrinterDc& context, HDC dc, INT event, ULONG inputSize, void* input, ULONG outputSize,
                      void* output) {
    // This answer is not DOCUMENTEVENT_FAILURE, so a context without the entry passes the callers'
    // refusal tests.
    if (!context.documentEvent) return DOCUMENTEVENT_UNSUPPORTED;
    return context.documentEvent(context.printer, dc, event, inputSize, input, outputSize, output);
}

std::vector<BYTE> MergedDevMode(HANDLE printer, const std::u16string& printerName, const DEVMODEW* devMode) {
    // DocumentPropertiesW takes a writable name, hence the copy.
    std::u16string name = printerName;
    const LONG size = DocumentPropertiesW(nullptr, printer, name.data(), nullptr, nullptr, 0);
    // The cast keeps the comparison signed: an error of -1 is then below the structure's size,
    // where an unsigned comparison would take it for a huge one. The size may exceed the
    // structure, as drivers append private data.
    if (size < static_cast<LONG>(sizeof(DEVMODEW))) return {};
    std::vector<BYTE> merged(static_cast<size_t>(size));
    // Without a caller's device mode the driver writes out its own settings for the printer, with
    // nothing merged in.
    const DWORD mode = devMode ? DM_IN_BUFFER | DM_OUT_BUFFER : DM_OUT_BUFFER;
    if (DocumentPropertiesW(nullptr, printer, name.data(), reinterpret_cast<DEVMODEW*>(merged.data()),
                            const_cast<DEVMODEW*>(devMode), mode) != IDOK) {
        return {};
    }
    return merged;
}

// Reads the context's device mode, so that must be set first. The steps run in order (load,
// device, surface) and stop at the first failure, which destroys the new host; the context itself
// is left unchanged.
std::unique_ptr<engine::EngineHost> EnableGraphics(const PrinterDc& context) {
    auto host = std::make_unique<engine::EngineHost>();
    const DriverFiles files = FilesOf(context.printer);
    if (files.graphics.empty() || !host->Load(files.graphics) ||
        !host->EnablePDEV(reinterpret_cast<const DEVMODEW*>(context.devMode.data()), context.printer,
                          context.printerName) ||
        !host->EnableSurface()) {
        return nullptr;
    }
    return host;
}

bool DeletePrinterDc(HDC dc) {
    std::unique_ptr<PrinterDc> context;
    {
        std::lock_guard<std::mutex> guard(RegistryLock());
        auto found = Registry().find(dc);
        if (found == Registry().end()) return false;
        // Taken out of the map under the lock and torn down outside it, since the mutex is not
        // recursive and a DLL called below may look up a context. A second delete of the handle
        // finds nothing and returns false.
        context = std::move(found->second);
        Registry().erase(found);
    }
    // The abort needs the host and the printer, so it comes before Release.
    if (context->inDocument) {
        SendDocumentEvent(*context, dc, DOCUMENTEVENT_ABORTDOC);
        AbortJob(*context);
    }
    SendDocumentEvent(*context, dc, DOCUMENTEVENT_DELETEDC);
    TurnIcmOff(*context);
    Release(*context);
    ReleaseContextHandle(dc);
    return true;
}

HDC CreatePrinterDc(const std::u16string& device, const DEVMODEW* devMode, DocumentEvents events) {
    auto context = std::make_unique<PrinterDc>();
    context->printerName = device;
    std::u16string name = context->printerName;
    if (!OpenPrinterW(name.data(), &context->printer, nullptr)) return nullptr;
    const DriverFiles files = FilesOf(context->printer);
    // An interface DLL that is missing, does not load or lacks the entry does not stop the
    // creation; the context then just has no document events.
    if (events == DocumentEvents::Sent && !files.interface.empty() &&
        (context->interfaceModule = LoadLibraryW(files.interface.c_str()))) {
        context->documentEvent = reinterpret_cast<DocumentEventEntry>(
            reinterpret_cast<void (*)()>(GetProcAddress(context->interfaceModule, "DrvDocumentEvent")));
    }
    // The interface DLL hears of the context before it exists (no HDC yet) and after.
    if (SendDocumentEvent(*context, nullptr, DOCUMENTEVENT_CREATEDCPRE) == DOCUMENTEVENT_FAILURE) {
        Release(*context);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Must precede EnableGraphics, which enables the device with this merged mode.
    context->devMode = MergedDevMode(context->printer, context->printerName, devMode);
    if (context->devMode.empty() || !(context->host = EnableGraphics(*context))) {
        Release(*context);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const HDC dc = NewContextHandle();
    if (!dc) {
        Release(*context);
        return nullptr;
    }
    // The object stays where it is when its ownership moves into the registry, so this pointer
    // serves for the last event.
    PrinterDc* made = context.get();
    ApplyDevModeIcmMethod(*made);
    {
        std::lock_guard<std::mutex> guard(RegistryLock());
        Registry()[dc] = std::move(context);
    }
    // Sent once the handle is registered and the lock released, so a lookup of it during the event
    // succeeds.
    SendDocumentEvent(*made, dc, DOCUMENTEVENT_CREATEDCPOST);
    return dc;
}

}  // namespace tavl::platform::printing

using namespace tavl::platform::printing;

extern "C" {

WINAPI_EXPORT HDC CreateDCW(LPCWSTR, LPCWSTR device, LPCWSTR, const DEVMODEW* devMode) {
    if (!device || !device[0]) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreatePrinterDc(device, devMode, DocumentEvents::Sent);
}

WINAPI_EXPORT HDC ResetDCW(HDC dc, const DEVMODEW* devMode) {
    PrinterDc* context = FindPrinterDc(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (context->pageOpen) {  // only between pages
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    SendDocumentEvent(*context, dc, DOCUMENTEVENT_RESETDCPRE);
    std::vector<BYTE> merged = MergedDevMode(context->printer, context->printerName, devMode);
    if (merged.empty()) return nullptr;
    // EnableGraphics and the spool record both read the mode from the context, so the new one goes
    // in now and the old one is kept to be put back on failure.
    std::vector<BYTE> previous = std::move(context->devMode);
    context->devMode = std::move(merged);
    std::unique_ptr<tavl::engine::EngineHost> next = EnableGraphics(*context);
    if (!next) {
        context->devMode = std::move(previous);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The running job moves to the new device, which then starts the document again without a
    // name or job id (DrvResetPDEV, then DrvStartDoc).
    using ResetHook = BOOL (*)(DHPDEV, DHPDEV);
    using StartDocHook = BOOL (*)(SURFOBJ*, LPWSTR, DWORD);
    auto reset = reinterpret_cast<ResetHook>(reinterpret_cast<void (*)()>(next->Hook(INDEX_DrvResetPDEV)));
    auto startDoc = reinterpret_cast<StartDocHook>(reinterpret_cast<void (*)()>(next->Hook(INDEX_DrvStartDoc)));
    // With EMF spooling the driver has not started the document here: the change goes into the
    // spool file, and the print processor resets its own context there.
    const bool startsHere = context->inDocument && !context->spooling;
    // The old host is still alive here because the reset hook takes both devices. That hook is
    // optional, while DrvStartDoc is required if the document runs on this driver. Outside a
    // document only the reset hook runs; in a spooled one the new mode is also appended to the
    // file.
    if ((reset && !reset(context->host->Device(), next->Device())) ||
        (startsHere && (!startDoc || !startDoc(next->Surface(), nullptr, 0))) ||
        (context->inDocument && context->spooling && !AppendSpool(*context, EncodeSpoolResetDc(context->devMode)))) {
        context->devMode = std::move(previous);
        return nullptr;
    }
    // Only now is the old host destroyed; every failure above leaves it in place and drops the new
    // one.
    context->host = std::move(next);
    SendDocumentEvent(*context, dc, DOCUMENTEVENT_RESETDCPOST);
    return dc;
}

}  // extern "C"
