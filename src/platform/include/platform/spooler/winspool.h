// winspool stand-in: printers, their drivers, printer data and forms, kept under the printers'
// keys of the emulated registry as the Windows spooler keeps them.
#pragma once

#include <cstddef>

#include "platform/base/win_types.h"

struct DEVMODEW;

extern "C" {

#define PRINTER_ACCESS_ADMINISTER 0x00000004
#define PRINTER_ACCESS_USE 0x00000008
#define PRINTER_ALL_ACCESS 0x000F000C
#define PRINTER_ATTRIBUTE_QUEUED 0x00000001
#define PRINTER_ATTRIBUTE_DEFAULT 0x00000004
#define PRINTER_ATTRIBUTE_SHARED 0x00000008
#define PRINTER_ATTRIBUTE_NETWORK 0x00000010
#define PRINTER_ATTRIBUTE_LOCAL 0x00000040
#define PRINTER_ATTRIBUTE_ENABLE_DEVQ 0x00000080  // hold a job the driver says cannot print (DevQueryPrintEx)
#define PRINTER_ATTRIBUTE_ENABLE_BIDI 0x00000800

struct PRINTER_DEFAULTSW {
    LPWSTR pDatatype;
    DEVMODEW* pDevMode;
    ACCESS_MASK DesiredAccess;
};

struct PRINTER_INFO_2W {
    LPWSTR pServerName;
    LPWSTR pPrinterName;
    LPWSTR pShareName;
    LPWSTR pPortName;
    LPWSTR pDriverName;
    LPWSTR pComment;
    LPWSTR pLocation;
    DEVMODEW* pDevMode;
    LPWSTR pSepFile;
    LPWSTR pPrintProcessor;
    LPWSTR pDatatype;
    LPWSTR pParameters;
    PSECURITY_DESCRIPTOR pSecurityDescriptor;
    DWORD Attributes;
    DWORD Priority;
    DWORD DefaultPriority;
    DWORD StartTime;
    DWORD UntilTime;
    DWORD Status;
    DWORD cJobs;
    DWORD AveragePPM;
};

struct PRINTER_INFO_7W {
    LPWSTR pszObjectGUID;
    DWORD dwAction;
};

// The global default device mode of the printer (null when it has none).
struct PRINTER_INFO_8W {
    DEVMODEW* pDevMode;
};

// The calling user's own default device mode of the printer (null when the user has none).
struct PRINTER_INFO_9W {
    DEVMODEW* pDevMode;
};
#define DSPRINT_UPDATE 0x00000002

#define DRIVER_KERNELMODE 0x00000001
#define DRIVER_USERMODE 0x00000002
#define SERVER_ACCESS_ADMINISTER 0x00000001
#define SERVER_ACCESS_ENUMERATE 0x00000002
#define SERVER_ALL_ACCESS 0x000F0003

struct DRIVER_INFO_1W {
    LPWSTR pName;
};

struct DRIVER_INFO_2W {
    DWORD cVersion;
    LPWSTR pName;
    LPWSTR pEnvironment;
    LPWSTR pDriverPath;
    LPWSTR pDataFile;
    LPWSTR pConfigFile;
};

struct DRIVER_INFO_3W {
    DWORD cVersion;
    LPWSTR pName;
    LPWSTR pEnvironment;
    LPWSTR pDriverPath;
    LPWSTR pDataFile;
    LPWSTR pConfigFile;
    LPWSTR pHelpFile;
    LPWSTR pDependentFiles;  // multi-string
    LPWSTR pMonitorName;
    LPWSTR pDefaultDataType;
};

struct DRIVER_INFO_4W {
    DWORD cVersion;
    LPWSTR pName;
    LPWSTR pEnvironment;
    LPWSTR pDriverPath;
    LPWSTR pDataFile;
    LPWSTR pConfigFile;
    LPWSTR pHelpFile;
    LPWSTR pDependentFiles;  // multi-string
    LPWSTR pMonitorName;
    LPWSTR pDefaultDataType;
    LPWSTR pszzPreviousNames;  // multi-string
};

struct DRIVER_INFO_5W {
    DWORD cVersion;
    LPWSTR pName;
    LPWSTR pEnvironment;
    LPWSTR pDriverPath;
    LPWSTR pDataFile;
    LPWSTR pConfigFile;
    DWORD dwDriverAttributes;
    DWORD dwConfigVersion;
    DWORD dwDriverVersion;
};

struct DRIVER_INFO_6W {
    DWORD cVersion;
    LPWSTR pName;
    LPWSTR pEnvironment;
    LPWSTR pDriverPath;
    LPWSTR pDataFile;
    LPWSTR pConfigFile;
    LPWSTR pHelpFile;
    LPWSTR pDependentFiles;  // multi-string
    LPWSTR pMonitorName;
    LPWSTR pDefaultDataType;
    LPWSTR pszzPreviousNames;  // multi-string
    FILETIME ftDriverDate;
    ULONGLONG dwlDriverVersion;
    LPWSTR pszMfgName;
    LPWSTR pszOEMUrl;
    LPWSTR pszHardwareID;
    LPWSTR pszProvider;
};

// The 64-bit layouts of the records.
static_assert(sizeof(DRIVER_INFO_1W) == 8 && sizeof(DRIVER_INFO_2W) == 48 && sizeof(DRIVER_INFO_3W) == 80);
static_assert(sizeof(DRIVER_INFO_4W) == 88 && sizeof(DRIVER_INFO_5W) == 64 && sizeof(DRIVER_INFO_6W) == 136);
static_assert(offsetof(DRIVER_INFO_5W, dwDriverAttributes) == 48 && offsetof(DRIVER_INFO_6W, ftDriverDate) == 88 &&
              offsetof(DRIVER_INFO_6W, dwlDriverVersion) == 96);

// A printer handle is valid until ClosePrinter. A null name opens the local print server (a handle
// the printer calls refuse with ERROR_INVALID_HANDLE; SERVER_ACCESS_ADMINISTER needs an
// administrator); an empty or unknown name fails with ERROR_INVALID_PRINTER_NAME.
WINAPI_EXPORT BOOL OpenPrinterW(LPWSTR name, HANDLE* printer, PRINTER_DEFAULTSW* defaults);
WINAPI_EXPORT BOOL ClosePrinter(HANDLE printer);

// Two-call size contract: with a null or too-small buffer the call fails with
// ERROR_INSUFFICIENT_BUFFER and sets *needed; the strings are packed behind the record.
WINAPI_EXPORT BOOL GetPrinterW(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed);
WINAPI_EXPORT BOOL SetPrinterW(HANDLE printer, DWORD level, LPBYTE info, DWORD command);
// Levels 1-6. A null environment means the machine's own ("Windows NT x86").
WINAPI_EXPORT BOOL GetPrinterDriverW(HANDLE printer, LPWSTR environment, DWORD level, LPBYTE buffer,
                                     DWORD size, LPDWORD needed);

// AddPrinterDriverExW's copy options. The driver's files must already lie in the printer-driver
// folder, as Windows asks of a caller: nothing is copied, so only the two copying options are taken.
#define APD_STRICT_UPGRADE 0x00000001
#define APD_STRICT_DOWNGRADE 0x00000002
#define APD_COPY_ALL_FILES 0x00000004
#define APD_COPY_NEW_FILES 0x00000008

// Registers a driver (level 2 or 3) whose files lie in the printer-driver folder of its environment
// (version 3), named by file name or by full path there, on the local machine (server null or
// empty). An administrator's call: others get ERROR_ACCESS_DENIED. When a driver of that name was
// registered before, the spooler then calls the new interface DLL's DrvUpgradePrinter for each
// printer of the driver, as itself (the local system), with level 2 and, when that answers FALSE,
// level 1; their answers do not change the result, as Windows only logs them. ERROR_INVALID_LEVEL,
// ERROR_INVALID_PARAMETER (no info, no name or driver file, another copy option),
// ERROR_INVALID_NAME (a server), ERROR_INVALID_ENVIRONMENT, ERROR_FILE_NOT_FOUND (a file other than
// the help file missing from the folder).
WINAPI_EXPORT BOOL AddPrinterDriverExW(LPWSTR server, DWORD level, LPBYTE info, DWORD copyFlags);

// Results are Windows error codes; sizes are exact byte counts; a too-small buffer gives
// ERROR_MORE_DATA with *needed set.
WINAPI_EXPORT DWORD GetPrinterDataW(HANDLE printer, LPWSTR valueName, LPDWORD type, LPBYTE data,
                                    DWORD size, LPDWORD needed);
WINAPI_EXPORT DWORD SetPrinterDataW(HANDLE printer, LPWSTR valueName, DWORD type, LPBYTE data,
                                    DWORD size);
WINAPI_EXPORT DWORD GetPrinterDataExW(HANDLE printer, LPCWSTR keyName, LPCWSTR valueName,
                                      LPDWORD type, LPBYTE data, DWORD size, LPDWORD needed);
WINAPI_EXPORT DWORD SetPrinterDataExW(HANDLE printer, LPCWSTR keyName, LPCWSTR valueName, DWORD type,
                                      LPBYTE data, DWORD size);
WINAPI_EXPORT DWORD DeletePrinterDataW(HANDLE printer, LPWSTR valueName);
WINAPI_EXPORT DWORD DeletePrinterDataExW(HANDLE printer, LPCWSTR keyName, LPCWSTR valueName);

// A connection of the calling user to a printer another server shares ("\\server\printer", as
// machine::InstallPrinter with a server name makes one reachable), kept in the user's hive under
// "Printers\Connections" (the printer's key name, backslashes as commas). Once it is made the
// printer's driver hears of it (DrvPrinterEvent, PRINTER_EVENT_ADD_CONNECTION) in the spooler for
// the user as its client, so that its client-side install runs for her; a connection made again is
// made again and the driver told again. FALSE with ERROR_INVALID_PRINTER_NAME for a name no server
// shares.
WINAPI_EXPORT BOOL AddPrinterConnectionW(LPWSTR name);
// Removes the calling user's connection; the driver hears of it first
// (PRINTER_EVENT_DELETE_CONNECTION), while it can still open the printer. FALSE with
// ERROR_INVALID_PRINTER_NAME when the user has no such connection. The printer stays reachable by
// its name: the server still shares it.
WINAPI_EXPORT BOOL DeletePrinterConnectionW(LPWSTR name);

// Answered by the printer's interface DLL (its driver's configuration file): see spooler_ui_calls.cpp.
WINAPI_EXPORT LONG DocumentPropertiesW(HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output,
                                       DEVMODEW* input, DWORD mode);
// The printer's device sheets (its Properties), shown by its interface DLL's DrvDevicePropertySheets
// through the common property-sheet interface (spooler_sheets.cpp). A caller who may not administer
// the printer gets them with DPS_NOPERMISSION on the caller's handle: nothing is stored. TRUE when
// the sheets were shown (OK or Cancel); FALSE with ERROR_INVALID_HANDLE for a handle that names no
// printer, and FALSE when the driver's entry cannot be called or the sheets cannot be shown.
WINAPI_EXPORT BOOL PrinterProperties(HWND window, HANDLE printer);
// The printer's document sheets for an application's device mode, answered by the interface DLL's
// DrvAdvancedDocumentProperties: with a null output the size of the driver's device mode, else 1
// when the user pressed OK (output then names the printer in dmDeviceName) and 0 when cancelled or
// when the driver's entry cannot be called.
WINAPI_EXPORT LONG AdvancedDocumentPropertiesW(HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output,
                                               DEVMODEW* input);
WINAPI_EXPORT int DeviceCapabilitiesW(LPCWSTR device, LPCWSTR port, WORD capability, LPWSTR output,
                                      const DEVMODEW* devmode);

// TRUE when the public part of the device mode is structurally sound in a buffer of bufferSize bytes:
// dmSize is a public layout Windows defines (188, 212 or 220 bytes, or an even size beyond 220) and
// dmSize + dmDriverExtra bytes fit the buffer. Minor faults are mended in place and still answer
// TRUE: a device or form name without its terminator is cut at its last character, and dmFields
// bits of fields the layout does not hold are cleared. The private part is not looked at. FALSE
// with ERROR_INVALID_PARAMETER for a null device mode, ERROR_INVALID_DATA otherwise. Pass
// dmSize + dmDriverExtra as bufferSize only when the buffer is known to be that large.
WINAPI_EXPORT BOOL IsValidDevmodeW(DEVMODEW* devmode, size_t bufferSize);

}  // extern "C"
