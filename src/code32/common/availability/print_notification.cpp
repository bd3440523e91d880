// The print-notification query.
#include "common/availability/print_notification.h"

#include "common/base/owned_handles.h"
#include "common/base/text_convert.h"
#include "common/context/printer_context.h"
#include "common/files/folder_paths.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/system/printer_identity.h"
#include "platform/base/kernel32.h"

namespace tavl {
namespace {

constexpr WCHAR kLibraryName[] = u"TMPNInf.dll";
constexpr char kCapabilityEntry[] = "TMGetPrintNotificationCapability";
constexpr char kValueEntry[] = "TMGetPrintNotificationValue";

// Both entries answer 0 on success; bit 0 is job completion, bit 1 job errors.
using NotificationCapabilityEntry = int (*)(const char* printerName, uint32_t* capabilities);
using NotificationValueEntry = int (*)(uint32_t* choices);
constexpr uint32_t kJobCompleteBit = 0x1;
constexpr uint32_t kJobErrorBit = 0x2;

constexpr int kPrinterNameBytes = 260;

void SetBitPair(PrinterContext* context, uint16_t completeId, uint16_t errorId, uint32_t bits) {
    SetItemValue(context, completeId, (bits & kJobCompleteBit) ? 1 : 0);
    SetItemValue(context, errorId, (bits & kJobErrorBit) ? 1 : 0);
}
void SetSupport(PrinterContext* context, uint32_t capabilities) {
    SetBitPair(context, kSettingSupportJobComplete, kSettingSupportJobError, capabilities);
}

}  // namespace

void QueryPrintNotification(PrinterContext* context, uint32_t mode) {
    if (!context) return;
    // The path is the system folder's, never one from outside input.
    WCHAR path[kPathChars + 1] = {};
    MakeSystemFolderPath(path, kPathChars, kLibraryName);
    const LibraryHandle library(path[0] ? LoadLibraryW(path) : nullptr);
    const auto capability =
        library ? GetLibraryEntry<NotificationCapabilityEntry>(library.Get(), kCapabilityEntry) : nullptr;
    const auto value = library ? GetLibraryEntry<NotificationValueEntry>(library.Get(), kValueEntry) : nullptr;
    if (!capability || !value) {
        SetSupport(context, 0);
        return;
    }
    char printerName[kPrinterNameBytes] = {};
    const WCHAR* name = GetPrinterName(context);
    CopyWideToAnsi(printerName, name ? name : u"", kPrinterNameBytes);
    uint32_t capabilities = 0;
    if (capability(printerName, &capabilities) != 0) {
        SetSupport(context, 0);
        return;
    }
    SetSupport(context, capabilities);
    if (mode & kPrintNotificationCapabilitiesOnly) return;
    uint32_t choices = 0;
    if (value(&choices) == 0) SetBitPair(context, kSettingJobComplete, kSettingJobError, choices);
}

}  // namespace tavl
