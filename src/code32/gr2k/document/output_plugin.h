// The output plug-in of the driver package: finding it, loading it and calling its entries.
#pragma once

#include "gr2k/stream/output_stream.h"
#include "platform/base/win_types.h"

namespace tavl::gr {

constexpr size_t kPluginPathChars = 260;

// Entry names of the plug-in.
namespace plugin_entry {
constexpr char kWritePrinter[] = "DrvSplWritePrinter";
constexpr char kStartDocEx[] = "DrvSplStartDocEx";
constexpr char kStartDoc[] = "DrvSplStartDoc";
constexpr char kStartPage[] = "DrvSplStartPage";
constexpr char kEndPage[] = "DrvSplEndPage";
constexpr char kEndDoc[] = "DrvSplEndDoc";
constexpr char kClose[] = "DrvSplClose";
}  // namespace plugin_entry

using PluginStartDocEntry = HANDLE (*)(HANDLE printer, DWORD jobId);
using PluginJobEntry = BOOL (*)(HANDLE pluginJob);

struct DeviceRecord;

// Fills path (260 characters) with the plug-in's full path: the printer driver's folder and the
// record's plug-in file name. Adds the driver folder to the process's "PATH" when it is not in it yet.
BOOL BuildPluginPath(DeviceRecord* record, HANDLE printer, WCHAR* path);

// Loads the record's plug-in into its stream's plug-in fields and looks up the write entry; FALSE
// leaves no module.
BOOL LoadOutputPlugin(DeviceRecord* record);
// Starts the plug-in job ("DrvSplStartDocEx", else "DrvSplStartDoc"); without either the job stays 0.
void StartPluginJob(OutputStream* stream, HANDLE printer, DWORD jobId);
// Calls a job entry of the plug-in by name; a missing entry is skipped.
void CallPluginEntry(const OutputStream* stream, const char* entryName);
// Ends the job ("DrvSplEndDoc", "DrvSplClose") and unloads the plug-in; FALSE, with the
// plug-in's last error, when its end of the job failed (a job it could not keep whole).
BOOL CloseOutputPlugin(OutputStream* stream);

}  // namespace tavl::gr
