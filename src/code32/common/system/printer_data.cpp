// Printer-data values of the driver's identity.
#include "common/system/printer_data.h"

#include <cstring>

#include "common/ini/ini_access.h"
#include "common/model_tables/model_record.h"
#include "common/base/owned_handles.h"
#include "common/base/path_pieces.h"
#include "common/context/printer_context.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "common/system/registry_values.h"
#include "common/system/spooler_queries.h"
#include "platform/base/win32.h"

// Printer-data values of the driver's identity: raw reads and writes, the driver's file names,
// the help file name, the printer and driver names, the permission word and the print-log name.

namespace tavl {
namespace {

// Bytes, not characters: 522 / 2 = 261 characters including the terminator.
constexpr DWORD kPrinterNameValueBytes = 522;
constexpr DWORD kDriverEDFileNameChars = 26;

// Bytes of a text with (or without) its terminator.
DWORD TextBytes(const WCHAR* text, bool withTerminator) {
    // The result is in bytes: "ab" gives 6 with its terminator and 4 without. An empty text
    // without terminator gives 0, which WritePrinterDataTyped refuses.
    return static_cast<DWORD>((WideLength(text) + (withTerminator ? 1 : 0)) * sizeof(WCHAR));
}

bool WriteText(HANDLE printer, const WCHAR* text, const WCHAR* valueName) {
    return WritePrinterDataString(printer, text, TextBytes(text, true), valueName);
}

// Writes a PRINTER_INFO_2 name field as a terminated text value.
bool StorePrinterInfoText(HANDLE printer, LPWSTR PRINTER_INFO_2W::*field, const WCHAR* valueName) {
    MemoryBlock<BYTE[]> info(GetPrinterInfo(printer, 2));
    if (!info) return false;
    // The name lies inside the block that info owns, so it must be written before this function
    // returns. The member pointer lets one body serve both the printer and the driver name.
    const WCHAR* text = reinterpret_cast<PRINTER_INFO_2W*>(info.get())->*field;
    return text && WriteText(printer, text, valueName);
}

// Reads a registry text into the scratch buffer (always terminated) and writes it as valueName.
bool StoreRegisteredDriverFile(PrinterContext* context,
                               bool (*read)(const WCHAR*, WCHAR*, DWORD), const WCHAR* valueName) {
    // The work area's scratch text is shared, so whatever it held before is lost, even when the
    // registry read then fails.
    if (!context || !context->workArea) return false;
    WCHAR* scratch = context->workArea->scratchText;
    std::memset(scratch, 0, sizeof context->workArea->scratchText);
    // The reader takes the buffer size in bytes, which is why sizeof is passed here while the
    // terminator below is placed by character index.
    if (!read(GetDriverName(context), scratch, sizeof context->workArea->scratchText)) return false;
    scratch[kScratchTextChars - 1] = 0;
    // The result reports the registry read alone; the outcome of this write does not change it.
    WriteText(context->printer, scratch, valueName);
    return true;
}

}  // namespace

bool ReadPrinterDataValue(HANDLE printer, void* buffer, DWORD size, const WCHAR* valueName) {
    if (!buffer || size == 0 || !valueName) return false;
    DWORD type = 0;
    DWORD needed = 0;
    // A value larger than size fails with ERROR_MORE_DATA and so gives false. The stored type is
    // not compared with anything, so callers must know what the value holds.
    return GetPrinterDataW(printer, const_cast<LPWSTR>(valueName), &type,
                           static_cast<BYTE*>(buffer), size, &needed) == ERROR_SUCCESS;
}

bool ReadPrinterDataText(HANDLE printer, const WCHAR* valueName, WCHAR* buffer, size_t capacity) {
    if (!buffer || capacity == 0) return false;
    // Zeroing first terminates values stored without a terminator, such as those
    // StoreDriverFileNames writes. It also means a failed read does not keep the buffer's old
    // text.
    std::memset(buffer, 0, capacity * sizeof(WCHAR));
    const bool read = ReadPrinterDataValue(
        printer, buffer, static_cast<DWORD>(capacity * sizeof(WCHAR)), valueName);
    // A text that fills the buffer loses its last character: with capacity 4, a stored
    // unterminated "abcd" comes back as "abc".
    buffer[capacity - 1] = 0;
    return read;
}

bool WritePrinterDataTyped(HANDLE printer, const void* data, DWORD size, DWORD type,
                           const WCHAR* valueName) {
    if (!data || size == 0 || !valueName) return false;
    // The casts only satisfy the spooler's non-const signature; the data is input.
    return SetPrinterDataW(printer, const_cast<LPWSTR>(valueName), type,
                           static_cast<BYTE*>(const_cast<void*>(data)), size) == ERROR_SUCCESS;
}

bool WritePrinterDataBinary(HANDLE printer, const void* data, DWORD size, const WCHAR* valueName) {
    return WritePrinterDataTyped(printer, data, size, REG_BINARY, valueName);
}

bool WritePrinterDataString(HANDLE printer, const void* data, DWORD size, const WCHAR* valueName) {
    return WritePrinterDataTyped(printer, data, size, REG_SZ, valueName);
}

bool StoreDriverFileNames(HANDLE printer, PrinterContext* context) {
    if (!context) return false;
    const ModelRecord* model = context->modelRecord;
    // Stays true when there is no model record or a name is empty, since a skipped name is not a
    // failure.
    bool stored = true;
    const struct {
        const WCHAR* name;
        const WCHAR* valueName;
    } names[] = {
        {model ? model->outputPluginName : nullptr, u"SPLUserModePrinterDriver"},
        {model ? model->settingsIniName : nullptr, u"DriverIniFileName"},
    };
    for (const auto& entry : names) {
        // These two are stored without their terminator, as the spooler's readers expect.
        if (entry.name && *entry.name &&
            !WritePrinterDataString(printer, entry.name, TextBytes(entry.name, false),
                                    entry.valueName)) {
            // The loop goes on after a failure, so the second name is still tried.
            stored = false;
        }
    }
    // These two write through context->printer, not the handle passed in, and their results are
    // not part of the return value. Both use the same scratch text, so they must run one after the
    // other.
    StoreDriverGRFileName(context);
    StoreDriverEDFileName(context);
    return stored;
}

bool StoreDriverGRFileName(PrinterContext* context) {
    return StoreRegisteredDriverFile(context, ReadDriverFileFromRegistry, u"DriverGRFileName");
}

bool StoreHelpFileNameValue(PrinterContext* context) {
    return StoreRegisteredDriverFile(context, ReadDriverHelpFileFromRegistry, u"HelpFileName");
}

bool StoreDriverEDFileName(PrinterContext* context) {
    if (!context || !context->workArea) return false;
    WCHAR* scratch = context->workArea->scratchText;
    std::memset(scratch, 0, sizeof context->workArea->scratchText);
    // The limit of 26 counts the terminator, leaving 25 characters for the name. When no text is
    // found the value is still written, as a lone terminator of 2 bytes, replacing an earlier
    // name.
    ReadIniString(u"DriversFileName", u"DriverEDFileName", u"", scratch, kDriverEDFileNameChars,
                  GetModelIniPath(context));
    return WriteText(context->printer, scratch, u"DriverEDFileName");
}

bool LoadHelpFileNameValue(void* buffer, DWORD size, PrinterContext* context) {
    // Reads through the context's own printer handle and needs no work area, unlike the store
    // side.
    return context && LoadPrinterHelpFileName(buffer, size, context->printer);
}

bool LoadPrinterHelpFileName(void* buffer, DWORD size, HANDLE printer) {
    return ReadPrinterDataValue(printer, buffer, size, u"HelpFileName");
}

bool StorePrinterNameValue(HANDLE printer) {
    return StorePrinterInfoText(printer, &PRINTER_INFO_2W::pPrinterName, u"TAVLPrinterName");
}

bool StoreDriverNameValue(HANDLE printer) {
    return StorePrinterInfoText(printer, &PRINTER_INFO_2W::pDriverName, u"DriverName");
}

bool LoadPrinterNameValue(HANDLE printer, WCHAR* buffer, PrinterContext* context) {
    if (!buffer) {
        if (!context || !context->workArea) return false;
        // The slot is cleared before the read, so a failed load leaves it empty rather than
        // holding the previous name.
        buffer = context->workArea->printerName;
    }
    // Both the slot and callers' buffers hold 261 characters, a whole name and its terminator.
    return ReadPrinterDataText(printer, u"TAVLPrinterName", buffer,
                               kPrinterNameValueBytes / sizeof(WCHAR));
}

bool StorePermissionValue(HANDLE printer, const void* data, DWORD size) {
    // The size is passed on unchanged, so the caller must supply the 4 bytes a REG_DWORD holds.
    return WritePrinterDataTyped(printer, data, size, REG_DWORD, u"Permission");
}

bool InstallPrintLogSettings(bool flag, PrinterContext* context) {
    // Runs before the flag and the context are looked at, so the defaults are ensured even on
    // calls that then return false.
    EnsurePrintLogRegistryDefaults();
    if (!flag) return true;
    if (!context) return false;
    // The path is built in a block of its own, so the context needs no work area here and its
    // scratch text stays untouched.
    MemoryBlock<WCHAR[]> block = AllocArrayBlock<WCHAR>(kPathChars);
    if (!block) return false;
    if (!ReadDriverFileFromRegistry(GetDriverName(context), block.get(),
                                    kPathChars * sizeof(WCHAR))) {
        return false;
    }
    block[kPathChars - 1] = 0;
    // Source and destination are the same buffer, so the path is changed in place: a driver file
    // "abc.dll" gives "abc.log". If the extension cannot be replaced, no value is written and the
    // result is still true.
    if (ReplaceFileExtension(block.get(), block.get(), u"log")) {
        WriteText(context->printer, block.get(), u"LogFileName");
    }
    return true;
}

}  // namespace tavl
