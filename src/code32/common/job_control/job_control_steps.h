// The inner steps of the job-control exchange, shared by its operations.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;
struct JobControlClient;

// Operation codes of the dispatcher.
enum : uint32_t {
    kJobOpRead = 0x100,
    kJobOpWrite = 0x200,
    kJobOpReset = 0x400,
    kJobOpBegin = 0x10004,
    kJobOpEnd = 0x20008,
    kJobOpPrepare = 0x30001,
    kJobOpImport = 0x30040,
    kJobOpExport = 0x30080,
};

// Modes of PutJobControlItem.
enum : uint32_t {
    kJobPutSend = 0x200,
    kJobPutReset = 0x400,
};

// A context the exchange works on: the common block on and a work area to hold the client.
bool CanExchange(PrinterContext* context);
// The mask without the extended items' bits unless the model offers them.
uint32_t EffectiveJobMask(PrinterContext* context, uint32_t mask);

// The context's client record in its work area.
JobControlClient& GetJobControlClient(PrinterContext* context);
// Whether the model has the extended job-control items (settings 1027-1029).
bool HasExtendedJobItems(PrinterContext* context);

// Loads ZORJC32.DLL by its full path (the driver folder, then the system folder), looks up its two
// entries and obtains the interface; on failure unloads and returns the code (a system error for a
// missing library or entry, else JCGetInterface's code). A client that already holds the module
// keeps it and its connection and only obtains the interface again.
uint32_t LoadJobControlLibrary(JobControlClient& client, PrinterContext* context);
// Gives the interface back and frees the module; the connection handle is not touched. Always 0.
uint32_t UnloadJobControlLibrary(JobControlClient& client, PrinterContext* context);
// JcOpen of the printer unless a connection is open (0).
uint32_t OpenJobControlSession(PrinterContext* context);
// JcClose of the open connection (its code), or 0 without one.
uint32_t CloseJobControlSession(PrinterContext* context);

// One item read from the store into its setting; 0 without a connection.
uint32_t GetJobControlItem(PrinterContext* context, uint32_t type);
// One item sent to the store (mode kJobPutReset empties the setting first); 0 without a connection.
uint32_t PutJobControlItem(PrinterContext* context, uint32_t type, uint32_t mode);

// The dispatcher every operation with a code goes through.
uint32_t RunJobControlOperation(PrinterContext* context, uint32_t operation, uint32_t mask);

// The printer's user code (when it uses one) copied into tdmUserCode and sent to the store. 1.
int CopyUserCodeToJobItem(PrinterContext* context);

}  // namespace tavl
