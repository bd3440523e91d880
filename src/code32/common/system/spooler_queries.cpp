// Questions to the spooler about a printer: its information records, bidirectional and remote
// state, and the "AdminChange" printer-data value.
#include "common/system/spooler_queries.h"

#include "common/base/owned_handles.h"
#include "common/context/printer_context.h"
#include "platform/kernel32.h"
#include "platform/winspool.h"

namespace tavl {

namespace {

using InfoQuery = BOOL (*)(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed);

BOOL QueryPrinter(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
    return GetPrinterW(printer, level, buffer, size, needed);
}

BOOL QueryDriver(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
    return GetPrinterDriverW(printer, nullptr, level, buffer, size, needed);
}

// The two-call size contract: the size is asked first, then a block of that size is filled.
BYTE* QueryInfoBlock(InfoQuery query, HANDLE printer, DWORD level) {
    DWORD needed = 0;
    if (query(printer, level, nullptr, 0, &needed) || GetLastError() != ERROR_INSUFFICIENT_BUFFER ||
        needed == 0)
        return nullptr;
    MemoryBlock<BYTE[]> block = AllocArrayBlock<BYTE>(needed);
    if (!block || !query(printer, level, block.get(), needed, &needed)) return nullptr;
    return block.release();
}

MemoryBlock<PRINTER_INFO_2W> ReadPrinterInfo2(HANDLE printer) {
    return MemoryBlock<PRINTER_INFO_2W>(reinterpret_cast<PRINTER_INFO_2W*>(GetPrinterInfo(printer, 2)));
}

HANDLE PrinterOf(const PrinterContext* context) { return context ? context->printer : nullptr; }

}  // namespace

BYTE* GetPrinterInfo(HANDLE printer, DWORD level) { return QueryInfoBlock(QueryPrinter, printer, level); }

BYTE* GetPrinterDriverInfo(HANDLE printer, DWORD level) {
    return QueryInfoBlock(QueryDriver, printer, level);
}

bool HasPrinterAttribute(DWORD bits, const PrinterContext* context) {
    const MemoryBlock<PRINTER_INFO_2W> info = ReadPrinterInfo2(PrinterOf(context));
    return info && (info->Attributes & bits) != 0;
}

bool IsBidiEnabled(const PrinterContext* context) {
    return HasPrinterAttribute(PRINTER_ATTRIBUTE_ENABLE_BIDI, context);
}

bool IsRemotePrinter(const PrinterContext* context) { return IsRemotePrinterHandle(PrinterOf(context)); }

bool IsRemotePrinterHandle(HANDLE printer) {
    const MemoryBlock<PRINTER_INFO_2W> info = ReadPrinterInfo2(printer);
    return info && info->pServerName != nullptr;
}

bool ReadAdminChangeValue(HANDLE printer, DWORD* value) {
    if (!value) return false;
    DWORD type = 0;
    DWORD needed = 0;
    WCHAR name[] = u"AdminChange";
    return GetPrinterDataW(printer, name, &type, reinterpret_cast<LPBYTE>(value), sizeof(DWORD),
                           &needed) == ERROR_SUCCESS &&
           *value != 0;
}

}  // namespace tavl
