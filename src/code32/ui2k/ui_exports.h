// The exported entry points of tavlui, as the print subsystem, applications and the print dialogs
// call them. Each is a plain forward to its worker.
#pragma once

#include "platform/win_types.h"

struct DEVMODEW;
struct PROPSHEETUI_INFO;
struct DEVQUERYPRINT_INFO;

extern "C" {

WINAPI_EXPORT BOOL DevQueryPrintEx(DEVQUERYPRINT_INFO* info);
WINAPI_EXPORT BOOL DllInitialize(HMODULE module, DWORD reason, void* reserved);
WINAPI_EXPORT LONG DrvAdvancedDocumentProperties(HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output,
                                                 DEVMODEW* input);
WINAPI_EXPORT BOOL DrvConvertDevMode(LPWSTR printerName, DEVMODEW* input, DEVMODEW* output, LONG* needed,
                                     DWORD mode);
WINAPI_EXPORT DWORD DrvDeviceCapabilities(HANDLE printer, LPWSTR deviceName, WORD code, void* output,
                                          DEVMODEW* devmode);
WINAPI_EXPORT LONG DrvDevicePropertySheets(PROPSHEETUI_INFO* info, LPARAM lParam);
WINAPI_EXPORT INT DrvDocumentEvent(HANDLE printer, HDC dc, INT event, ULONG inputSize, void* input, ULONG outputSize,
                                   void* output);
WINAPI_EXPORT LONG DrvDocumentProperties(HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output,
                                         DEVMODEW* input, DWORD mode);
WINAPI_EXPORT LONG DrvDocumentPropertySheets(PROPSHEETUI_INFO* info, LPARAM lParam);
WINAPI_EXPORT BOOL DrvPrinterEvent(LPWSTR printerName, INT event, DWORD flags, LPARAM lParam);
WINAPI_EXPORT BOOL DrvUpgradePrinter(DWORD level, LPBYTE info);
WINAPI_EXPORT BOOL PrinterProperties(HWND window, HANDLE printer);

}  // extern "C"
