// Committing a sheet's settings: the device mode synchronised with the settings, the output device
// mode written and the settings saved.
#include "common/context/printer_context.h"
#include "common/devmode/devmode_merge.h"
#include "common/settings_store/setting_persistence.h"
#include "common/user_code/user_code.h"
#include "ui2k/apply/sheet_apply.h"

namespace tavl {

namespace {
constexpr int kSyncAtClose = 3;
}  // namespace

int CommitDocumentSheet(PrinterContext* context) { return SyncAndSaveDocument(context, kSyncAtClose); }

int SyncAndSaveDocument(PrinterContext* context, int code) {
    SyncDevModeAndItems(context->devMode, context, code);
    return WriteOutputAndSaveDocument(context);
}

int WriteOutputAndSaveDocument(PrinterContext* context) {
    const int written = WriteOutputDevMode(context);
    SaveDocumentSettings(context->printer, context);
    return written;
}

int SaveDeviceSheet(PrinterContext* context) { return SyncAndSaveDeviceSettings(context, kSyncAtClose); }

int SyncAndSaveDeviceSettings(PrinterContext* context, int code) {
    SaveUserCodeSettings(context);
    SyncDevModeAndItems(context->devMode, context, code);
    SaveDeviceSettings(context->printer, context);
    return 1;
}

}  // namespace tavl
