// The EMF-spool choice that follows the spool type and the printer's port.
#include "common/feature_modules/spool_type_action.h"

#include <cstring>

#include "common/base/owned_handles.h"
#include "common/context/printer_context.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/system/spooler_queries.h"
#include "platform/spooler/winspool.h"

namespace tavl {
namespace {

constexpr LONG_PTR kSpoolTypeUsbEmf = 1;     // EMF spooling on USB ports only
constexpr LONG_PTR kSpoolTypeAlwaysEmf = 3;  // EMF spooling on every port

WCHAR FoldAscii(WCHAR c) { return c >= u'a' && c <= u'z' ? static_cast<WCHAR>(c - u'a' + u'A') : c; }

// Whether the printer's port name (PRINTER_INFO_2) begins with "USB"; false without one.
bool IsUsbPort(HANDLE printer) {
    const MemoryBlock<BYTE[]> block(GetPrinterInfo(printer, 2));
    if (!block) return false;
    PRINTER_INFO_2W info;
    std::memcpy(&info, block.get(), sizeof info);
    const WCHAR* port = info.pPortName;
    if (port == nullptr) return false;
    for (const WCHAR expected : {u'U', u'S', u'B'}) {
        if (FoldAscii(*port) != expected) return false;
        ++port;
    }
    return true;
}

}  // namespace

int ApplySpoolTypeAction(PrinterContext* context, uint16_t action, void*) {
    if (action != kActionSpoolType || context == nullptr) return 0;
    const LONG_PTR spoolType = GetItemValue(context, kSettingSpoolType);
    const bool emf = spoolType == kSpoolTypeAlwaysEmf || (spoolType == kSpoolTypeUsbEmf && IsUsbPort(context->printer));
    SetItemValue(context, kSettingExtOutputEmfSpool, emf ? 1 : 0);
    return 1;
}

}  // namespace tavl
