// The printer's and driver's names and the INI language section of a context.
#include "common/system/printer_identity.h"

#include <cstring>
#include <iterator>

#include "common/model_tables/context_template.h"
#include "common/resources/languages.h"
#include "common/model_tables/model_record.h"
#include "common/base/owned_handles.h"
#include "common/context/printer_context.h"
#include "common/library_variant/library_variant.h"
#include "common/system/spooler_queries.h"
#include "common/system/system_tests.h"
#include "platform/base/win32.h"

namespace tavl {
namespace {

constexpr DWORD kClusterValueBytes = 260;
constexpr size_t kClusterValueChars = kClusterValueBytes / sizeof(WCHAR);

// A "DsSpooler" text value read into at most 260 bytes; empty when absent.
void ReadClusterValue(HANDLE printer, const WCHAR* valueName, WCHAR (&text)[kClusterValueChars + 1]) {
    std::memset(text, 0, sizeof text);
    DWORD type = 0;
    DWORD needed = 0;
    if (GetPrinterDataExW(printer, u"DsSpooler", valueName, &type, reinterpret_cast<BYTE*>(text),
                          kClusterValueBytes, &needed) != ERROR_SUCCESS) {
        text[0] = 0;
    }
}

// On Windows Vista or later a connection's name (two leading backslashes) is replaced by the name
// the cluster or server publishes, \\<shortServerName>\<printerName>, when both are set and the
// result is shorter than limit characters.
void RebuildPublishedName(HANDLE printer, WCHAR* name, size_t limit) {
    if (name[0] != u'\\' || name[1] != u'\\' || !IsWindowsVistaOrLater()) return;
    WCHAR server[kClusterValueChars + 1];
    WCHAR printerName[kClusterValueChars + 1];
    ReadClusterValue(printer, u"shortServerName", server);
    ReadClusterValue(printer, u"printerName", printerName);
    if (!server[0] || !printerName[0]) return;
    if (2 + WideLength(server) + 1 + WideLength(printerName) >= limit) return;
    WCHAR rebuilt[2 * kClusterValueChars + 4] = u"\\\\";
    WideAppend(rebuilt, std::size(rebuilt), server);
    WideAppend(rebuilt, std::size(rebuilt), u"\\");
    WideAppend(rebuilt, std::size(rebuilt), printerName);
    WideCopyN(name, limit, rebuilt);
}

// A PRINTER_INFO_2 name field of the printer into destination when shorter than limit.
bool CopyPrinterInfoText(HANDLE printer, LPWSTR PRINTER_INFO_2W::*field, WCHAR* destination,
                         size_t limit) {
    MemoryBlock<BYTE[]> info(GetPrinterInfo(printer, 2));
    if (!info) return false;
    const WCHAR* text = reinterpret_cast<PRINTER_INFO_2W*>(info.get())->*field;
    if (!text || WideLength(text) >= limit) return false;
    WideCopyN(destination, limit, text);
    return true;
}

// The driver name of the printer, or the fallback text of model when it is empty.
void FillDriverName(HANDLE printer, const ModelRecord* model, WCHAR* destination) {
    CopyPrinterInfoText(printer, &PRINTER_INFO_2W::pDriverName, destination, kNameSlotChars);
    if (!destination[0] && model && model->defaultDriverLanguageText) {
        WideCopyN(destination, kNameSlotChars, model->defaultDriverLanguageText);
    }
}

}  // namespace

const WCHAR* GetPrinterName(PrinterContext* context) {
    if (!context || !context->workArea) return u"";
    WCHAR* slot = context->workArea->printerName;
    if (!slot[0]) {
        if (!CopyPrinterInfoText(context->printer, &PRINTER_INFO_2W::pPrinterName, slot,
                                 kNameSlotChars)) {
            slot[0] = 0;
            return slot;
        }
        RebuildPublishedName(context->printer, slot, kNameSlotChars);
    }
    return slot;
}

WCHAR* CopyPrinterName(HANDLE printer, WCHAR* destination, size_t limit) {
    if (!destination) return nullptr;
    if (CopyPrinterInfoText(printer, &PRINTER_INFO_2W::pPrinterName, destination, limit)) {
        RebuildPublishedName(printer, destination, limit);
    }
    return destination;
}

bool CopyPrinterInfoName(HANDLE printer, WCHAR* destination) {
    if (!destination) return false;
    MemoryBlock<BYTE[]> info(GetPrinterInfo(printer, 2));
    if (!info) return false;
    const WCHAR* name = reinterpret_cast<PRINTER_INFO_2W*>(info.get())->pPrinterName;
    WideCopyN(destination, kNameSlotChars, name ? name : u"");
    return true;
}

const WCHAR* GetDriverName(PrinterContext* context) {
    if (!context || !context->workArea) return u"";
    WCHAR* slot = context->workArea->driverName;
    if (!slot[0]) FillDriverName(context->printer, context->modelRecord, slot);
    return slot;
}

WCHAR* CopyDriverName(HANDLE printer, WCHAR* destination) {
    if (!destination) return nullptr;
    FillDriverName(printer, GetTemplateModelRecord(), destination);
    return destination;
}

void InitLanguageSection(PrinterContext* context) {
    if (!context || !context->workArea) return;
    const WCHAR* code = context->workArea->contextKind == kContextKindInstall &&
                                !GetLibraryVariant().languageFromHelpFile
                            ? GetDriverHelpLanguageCode(context)
                            : GetHelpFileLanguageCode(context);
    WideCopyN(context->workArea->languageSection, std::size(context->workArea->languageSection),
              code);
}

const WCHAR* GetLanguageSection(PrinterContext* context) {
    if (!context || !context->workArea) return u"us";
    // The libraries without a user interface take the printer's help language, whatever the
    // device mode's language setting says.
    const WCHAR* code =
        GetLibraryVariant().languageFromHelpFile ? GetHelpFileLanguageCode(context) : GetItemLanguageCode(context);
    WideCopyN(context->workArea->languageSection, std::size(context->workArea->languageSection), code);
    return context->workArea->languageSection;
}

}  // namespace tavl
