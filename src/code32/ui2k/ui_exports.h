// The exported entry points of tavlui, as the print subsystem, applications and the print dialogs
// call them. Each is a plain forward to its worker.
#pragma once

#include "platform/base/win_types.h"

// The library's exports: visible to the dynamic linker (exports.map lists them).
#define TAVLUI_EXPORT __attribute__((visibility("default")))

struct DEVMODEW;
struct PROPSHEETUI_INFO;
struct DEVQUERYPRINT_INFO;

extern "C" {

TAVLUI_EXPORT BOOL DevQueryPrintEx(DEVQUERYPRINT_INFO* info);
TAVLUI_EXPORT BOOL DllInitialize(HMODULE module, DWORD reason, void* reserved);
TAVLUI_EXPORT LONG DrvAdvancedDocumentProperties(HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output,
                                                 DEVMODEW* input);
TAVLUI_EXPORT BOOL DrvConvertDevMode(LPWSTR printerName, DEVMODEW* input, DEVMODEW* output, LONG* needed,
                                     DWORD mode);
TAVLUI_EXPORT DWORD DrvDeviceCapabilities(HANDLE printer, LPWSTR deviceName, WORD code, void* output,
                                          DEVMODEW* devmode);
TAVLUI_EXPORT LONG DrvDevicePropertySheets(PROPSHEETUI_INFO* info, LPARAM lParam);
TAVLUI_EXPORT INT DrvDocumentEvent(HANDLE printer, HDC dc, INT event, ULONG inputSize, void* input, ULONG outputSize,
                                   void* output);
TAVLUI_EXPORT LONG DrvDocumentProperties(HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output,
                                         DEVMODEW* input, DWORD mode);
TAVLUI_EXPORT LONG DrvDocumentPropertySheets(PROPSHEETUI_INFO* info, LPARAM lParam);
TAVLUI_EXPORT BOOL DrvPrinterEvent(LPWSTR printerName, INT event, DWORD flags, LPARAM lParam);
TAVLUI_EXPORT BOOL DrvUpgradePrinter(DWORD level, LPBYTE info);
TAVLUI_EXPORT BOOL PrinterProperties(HWND window, HANDLE printer);

}  // extern "C"
