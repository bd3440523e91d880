// The job-control operations and the dispatcher they go through.
#include "common/context/printer_context.h"
#include "common/devmode/dm_state_flags.h"
#include "common/job_control/job_control.h"
#include "common/job_control/job_control_client.h"
#include "common/job_control/job_control_items.h"
#include "common/job_control/job_control_steps.h"
#include "common/system/printer_identity.h"

namespace tavl {
namespace {

// Runs the job-control operations through one dispatcher, which narrows the mask, finds the
// context's client record and picks the steps. The public functions are thin gates: they ask
// CanExchange first and hand over an operation code. Begin and End bracket a session for Read,
// Write, Reset and SendJobControlCode, which open nothing themselves, while Import, Export and
// Prepare load and unload the library within one call.
void UserCodeFlagsOff(PrinterContext* context) {
    SetDmUserCodeDllOff(context);
    SetDmUserCodeDll2Off(context);
}

// Load, then open when the load succeeded; the code of the step that failed, or 0.
uint32_t LoadAndOpen(PrinterContext* context, JobControlClient& client) {
    const uint32_t code = LoadJobControlLibrary(client, context);
    return code != 0 ? code : OpenJobControlSession(context);
}

// The connection goes first because closing it needs the library still loaded.
void CloseAndUnload(PrinterContext* context, JobControlClient& client) {
    CloseJobControlSession(context);
    UnloadJobControlLibrary(client, context);
}

}  // namespace

// Callers test CanExchange before coming here; the dispatcher does not. The mask is cut down once
// for every operation: on a model without the extended items 0x389E becomes 0x9E.
uint32_t RunJobControlOperation(PrinterContext* context, uint32_t operation, uint32_t mask) {
    mask = EffectiveJobMask(context, mask);
    JobControlClient& client = GetJobControlClient(context);
    switch (operation) {
    case kJobOpRead:
        ForEachMaskedItem(mask, [&](const JobControlItem& row) { GetJobControlItem(context, row.type); });
        return 0;
    case kJobOpWrite:
    case kJobOpReset:
        // The operation code itself tells PutJobControlItem whether to send the setting or to
        // empty it first, so write and reset share this loop.
        ForEachMaskedItem(mask, [&](const JobControlItem& row) { PutJobControlItem(context, row.type, operation); });
        return 0;
    case kJobOpBegin: return LoadAndOpen(context, client);
    case kJobOpEnd:
        CloseAndUnload(context, client);
        return 0;
    case kJobOpPrepare: {
        uint32_t code = LoadJobControlLibrary(client, context);
        // A failed load leaves the user-code flags as they were; once the library is loaded they
        // go off whatever JcOperation1 answers.
        if (code != 0) return code;
        code = client.table->JcOperation1(GetPrinterName(context));
        UnloadJobControlLibrary(client, context);
        UserCodeFlagsOff(context);
        return code;
    }
    case kJobOpImport: {
        // Load and open stay separate here because their failures end differently: a failed load
        // returns at once with the flags untouched, while a failed open still unloads and turns
        // the flags off.
        const uint32_t loaded = LoadJobControlLibrary(client, context);
        if (loaded != 0) return loaded;
        const uint32_t opened = OpenJobControlSession(context);
        if (opened == 0) ForEachMaskedItem(mask, [&](const JobControlItem& row) { GetJobControlItem(context, row.type); });
        CloseAndUnload(context, client);
        UserCodeFlagsOff(context);
        return opened;
    }
    case kJobOpExport: {
        const uint32_t code = LoadAndOpen(context, client);
        if (code == 0) ForEachMaskedItem(mask, [&](const JobControlItem& row) { PutJobControlItem(context, row.type, kJobPutSend); });
        // Runs after a failed load or open too, so a library loaded before the open failed is not
        // left behind.
        CloseAndUnload(context, client);
        return code;
    }
    default: return 0;
    }
}

void BeginJobControlSession(PrinterContext* context) {
    // The code of a failed load or open is dropped here, so the caller is not told that no session
    // began.
    if (CanExchange(context)) RunJobControlOperation(context, kJobOpBegin, 0);
}

void EndJobControlSession(PrinterContext* context) {
    if (CanExchange(context)) RunJobControlOperation(context, kJobOpEnd, 0);
}

void ReadJobControlItems(PrinterContext* context, uint32_t mask) {
    if (CanExchange(context)) RunJobControlOperation(context, kJobOpRead, mask);
}

uint32_t WriteJobControlItems(PrinterContext* context, uint32_t mask) {
    // Codes of single items are not collected: 0 comes back both after a write and when the
    // exchange is off.
    return CanExchange(context) ? RunJobControlOperation(context, kJobOpWrite, mask) : 0;
}

void ResetJobControlItems(PrinterContext* context, uint32_t mask) {
    if (CanExchange(context)) RunJobControlOperation(context, kJobOpReset, mask);
}

uint32_t ImportJobControlItems(PrinterContext* context, uint32_t mask) {
    return CanExchange(context) ? RunJobControlOperation(context, kJobOpImport, mask) : 0;
}

uint32_t ExportJobControlItems(PrinterContext* context, uint32_t mask) {
    return CanExchange(context) ? RunJobControlOperation(context, kJobOpExport, mask) : 0;
}

uint32_t PrepareJobControlStore(PrinterContext* context) {
    return CanExchange(context) ? RunJobControlOperation(context, kJobOpPrepare, 0) : 0;
}

uint32_t SendJobControlCode(PrinterContext* context, uint32_t code) {
    if (!CanExchange(context)) return 0;
    JobControlClient& client = GetJobControlClient(context);
    if (client.connection == 0 || client.table == nullptr) return 0;
    return client.table->JcControl(client.connection, code);
}

}  // namespace tavl
