// Questions to the spooler about a printer: its information records, bidirectional and remote
// state, and the "AdminChange" printer-data value.
#include "common/system/spooler_queries.h"

#include "common/base/owned_handles.h"
#include "common/context/printer_context.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/winspool.h"

namespace tavl {

namespace {

using InfoQuery = BOOL (*)(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed);

BOOL QueryPrinter(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
    return GetPrinterW(printer, level, buffer, size, needed);
}

BOOL QueryDriver(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
    return GetPrinterDriverW(printer, nullptr, level, buffer, size, needed);
}

// A block that holds the records of a printer with its device mode, so that most queries take one
// round trip to the spooler instead of a size query and a second call.
constexpr DWORD kFirstTryBytes = 4096;

// The size contract: a block is filled when it is large enough; otherwise the size the spooler
// needs is taken from the failed call (ERROR_INSUFFICIENT_BUFFER and a non-zero size) and a block of
// that size is filled by a second call.
BYTE* QueryInfoBlock(InfoQuery query, HANDLE printer, DWORD level) {
    DWORD needed = 0;
    MemoryBlock<BYTE[]> block = AllocArrayBlock<BYTE>(kFirstTryBytes);
    if (!block) return nullptr;
    if (query(printer, level, block.get(), kFirstTryBytes, &needed)) return block.release();
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed == 0) return nullptr;
    block = AllocArrayBlock<BYTE>(needed);
    if (!block || !query(printer, level, block.get(), needed, &needed)) return nullptr;
    return block.release();
}

MemoryBlock<PRINTER_INFO_2W> ReadPrinterInfo2(HANDLE printer) {
    return MemoryBlock<PRINTER_INFO_2W>(reinterpret_cast<PRINTER_INFO_2W*>(GetPrinterInfo(printer, 2)));
}

}  // namespace

BYTE* GetPrinterInfo(HANDLE printer, DWORD level) { return QueryInfoBlock(QueryPrinter, printer, level); }

BYTE* GetPrinterDriverInfo(HANDLE printer, DWORD level) {
    return QueryInfoBlock(QueryDriver, printer, level);
}

bool HasPrinterAttribute(DWORD bits, const PrinterContext* context) {
    const MemoryBlock<PRINTER_INFO_2W> info = ReadPrinterInfo2(PrinterHandleOf(context));
    return info && (info->Attributes & bits) != 0;
}

bool IsBidiEnabled(const PrinterContext* context) {
    return HasPrinterAttribute(PRINTER_ATTRIBUTE_ENABLE_BIDI, context);
}

bool IsRemotePrinter(const PrinterContext* context) { return IsRemotePrinterHandle(PrinterHandleOf(context)); }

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
