// Loading and unloading the job-control library, and the printer's connection to its store.
#include "common/base/owned_handles.h"
#include "common/context/printer_context.h"
#include "common/feature_modules/model_feature_hooks.h"
#include "common/files/folder_paths.h"
#include "common/model_tables/build_switches.h"
#include "common/job_control/job_control.h"
#include "common/job_control/job_control_client.h"
#include "common/job_control/job_control_items.h"
#include "common/job_control/job_control_steps.h"
#include "common/system/printer_identity.h"
#include "platform/base/kernel32.h"

namespace tavl {
namespace {

// The library is a file of the driver package: it is loaded from the driver folder, else from the
// system folder, always by its full path, so that no search order can hand over another file.
HMODULE LoadLibraryByFullPath(PrinterContext* context) {
    WCHAR path[kPathChars + 1] = {};
    if (context->printer) {
        MakeDriverFolderPath(path, kPathChars, kJobControlLibraryName, context->printer);
        // An empty path means none could be built; that case and a failed load both fall through
        // to the system folder.
        if (path[0]) {
            if (HMODULE module = LoadLibraryW(path)) return module;
        }
    }
    // Cleared so that a driver-folder path left from the failed attempt cannot pass the check
    // below as the system path.
    path[0] = 0;
    MakeSystemFolderPath(path, kPathChars, kJobControlLibraryName);
    if (!path[0]) {
        // LoadJobControlLibrary reports GetLastError when it gets no module, so a code is set here
        // where no load was tried.
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return LoadLibraryW(path);
}

// Asks for one version; success needs a zero answer and a table.
uint32_t AskForInterface(JobControlClient& client, uint16_t version) {
    // Recorded before the call, so after a successful search it holds the accepted version, which
    // PutJobControlItem tests to decide which items it may send.
    client.version = version;
    const uint32_t code = client.getInterface(version, &client.table);
    // Success without a table is turned into an error, so the caller goes on to the next version
    // instead of keeping a null table.
    if (code == kJcSuccess && client.table == nullptr) return ERROR_INVALID_FUNCTION;
    return code;
}

// Tries versions from newest to oldest and returns the last refusal if none is accepted. If a
// library refuses 0x104 but takes 0x103, client.version stays 0x103 and PutJobControlItem skips
// the authentication items. Without extended items the search is 0x102, then 0x101; at 0x101 the
// driver facts are not sent.
uint32_t ObtainInterface(JobControlClient& client, PrinterContext* context) {
    if (HasExtendedJobItems(context)) {
        uint32_t code = ERROR_INVALID_FUNCTION;
        for (const uint16_t* version = GetJobControlVersionList(); *version; ++version) {
            code = AskForInterface(client, *version);
            if (code == kJcSuccess) break;
        }
        return code;
    }
    const uint32_t code = AskForInterface(client, kJcVersion102);
    return code == kJcSuccess ? code : AskForInterface(client, kJcVersion101);
}

}  // namespace

bool CanExchange(PrinterContext* context) {
    return IsCommonBlockEnabled() && context != nullptr && context->workArea != nullptr;
}

uint32_t EffectiveJobMask(PrinterContext* context, uint32_t mask) {
    return HasExtendedJobItems(context) ? mask : mask & ~kJobExtendedItems;
}

// Dereferences the work area unchecked, so the context must have passed CanExchange. The result
// refers to the record itself, and changes to it persist between calls.
JobControlClient& GetJobControlClient(PrinterContext* context) { return context->workArea->jobControl; }

bool HasExtendedJobItems(PrinterContext* context) {
    return QueryModelFeature(context, kFeatureExtendedJobControl, nullptr) != 0;
}

uint32_t LoadJobControlLibrary(JobControlClient& client, PrinterContext* context) {
    if (client.module == nullptr) {
        // Unloading leaves the old version and connection in the record; a fresh module must not
        // inherit a handle that belonged to the previous one.
        client = JobControlClient{};
        client.module = LoadLibraryByFullPath(context);
        if (client.module == nullptr) return GetLastError();
    }
    client.getInterface = GetLibraryEntry<JcGetInterfaceEntry>(client.module, kJcGetInterfaceName);
    client.disposeInterface = GetLibraryEntry<JcDisposeInterfaceEntry>(client.module, kJcDisposeInterfaceName);
    uint32_t code = 0;
    if (client.getInterface == nullptr || client.disposeInterface == nullptr) {
        code = GetLastError();
        // A zero error code would read as success below and leave the client loaded without its
        // entries.
        if (code == 0) code = ERROR_PROC_NOT_FOUND;
    } else {
        code = ObtainInterface(client, context);
    }
    // The code is already in a local, so the calls made while unloading cannot overwrite the error
    // returned.
    if (code != kJcSuccess) UnloadJobControlLibrary(client, context);
    return code;
}

uint32_t UnloadJobControlLibrary(JobControlClient& client, PrinterContext*) {
    // The table goes back before FreeLibrary because disposeInterface is code inside the module.
    // Once table and module are null, a repeated call does nothing.
    if (client.getInterface && client.disposeInterface && client.table) {
        client.disposeInterface(client.table);
        client.table = nullptr;
        client.getInterface = nullptr;
        client.disposeInterface = nullptr;
    }
    if (client.module) {
        FreeLibrary(client.module);
        client.module = nullptr;
    }
    return 0;
}

// Needs LoadJobControlLibrary first, else there is no table and ERROR_INVALID_HANDLE comes back.
// Opens are not counted: a second one reuses the connection, and a single close ends it.
uint32_t OpenJobControlSession(PrinterContext* context) {
    JobControlClient& client = GetJobControlClient(context);
    if (client.connection != 0) return 0;
    if (client.table == nullptr) return ERROR_INVALID_HANDLE;
    return client.table->JcOpen(GetPrinterName(context), &client.connection);
}

uint32_t CloseJobControlSession(PrinterContext* context) {
    JobControlClient& client = GetJobControlClient(context);
    if (client.connection == 0) return 0;
    // Close before unloading: once the table is gone, the handle is merely forgotten and JcClose
    // is not called.
    const uint32_t code = client.table ? client.table->JcClose(client.connection) : 0;
    // Cleared even when JcClose fails, so item transfers stop and the next open asks for a new
    // connection.
    client.connection = 0;
    return code;
}

}  // namespace tavl
