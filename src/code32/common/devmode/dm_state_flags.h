// The DmStateFlags bytes at the end of the private part, and the other fixed-offset accessors of the
// private part that the merge and the header checks use.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct DriverDevMode;
struct PrinterContext;

namespace devmode {
// Device-mode offsets of the state bytes (settings 621-638, one byte each).
constexpr uint16_t kStateQvInstalled = 1218;       // tdmQVInstalled
constexpr uint16_t kStateUserDefault = 1219;       // tdmCallSrc
constexpr uint16_t kStateOsKind = 1220;            // tdmOSKind: 1 before Windows 2000, 2 from it
constexpr uint16_t kStateBatchInstall = 1221;      // tdmBatchInst
constexpr uint16_t kStateSetupUserCode = 1222;     // tdmPrintLog
constexpr uint16_t kStateDeviceConfigValid = 1223; // tdmBiDirect
constexpr uint16_t kStateNoPermission = 1224;      // tdmNoPermission
constexpr uint16_t kStateUiModeChange = 1225;      // tdmPresentUIMode
constexpr uint16_t kStateBidiEnabled = 1226;       // tdmBidiSupport
constexpr uint16_t kStateRemotePrinter = 1227;     // tdmServerClientMode
constexpr uint16_t kStateLogCodeUse = 1228;        // tdmUserCodeFIX
constexpr uint16_t kStateProviderUserCode = 1229;  // tdmUserCodeGet
constexpr uint16_t kStateJobStacker = 1230;        // tdmJSInstalled
constexpr uint16_t kStateDeviceSheet = 1231;       // tdmPropertyType
constexpr uint16_t kStateProviderMirror = 1232;    // tdmUserCodeDLL
constexpr uint16_t kStateTerminalServer = 1233;    // tdmTSE
constexpr uint16_t kStateAdministrator = 1234;     // tdmAdmin
constexpr uint16_t kStateBidiFunc = 1235;          // tdmBidiFunc
constexpr uint8_t kOsKindBefore2000 = 1;
constexpr uint8_t kOsKind2000OrLater = 2;
}  // namespace devmode

// Every operation is a one-byte read or write. Context operations work on the context's current
// device mode and do nothing (or read 0) without one; Dm operations work on any device mode in this
// layout that holds the full device mode. Setters store the low 8 bits of their value.

void SetUserDefaultFlag(PrinterContext* context, uint32_t value);
BYTE GetUserDefaultFlag(const PrinterContext* context);
void DmSetUserDefaultFlag(DriverDevMode* devmode, uint32_t value);
BYTE DmGetUserDefaultFlag(const DriverDevMode* devmode);
void SetDmUserDefaultOff(PrinterContext* context);
void SetDmUserDefaultOn(PrinterContext* context);

void SetOsKind(PrinterContext* context, uint32_t value);
BYTE GetOsKind(const PrinterContext* context);
void DmSetOsKind(DriverDevMode* devmode, uint32_t value);
BYTE DmGetOsKind(const DriverDevMode* devmode);
void SetDmOsClassOld(PrinterContext* context);  // 1
void SetDmOsClassNew(PrinterContext* context);  // 2

void SetBatchInstallFlag(PrinterContext* context, uint32_t value);
void DmSetBatchInstallFlag(DriverDevMode* devmode, uint32_t value);
BYTE DmGetBatchInstallFlag(const DriverDevMode* devmode);
void SetDmBundleAppliedOff(PrinterContext* context);
void SetDmBundleAppliedOn(PrinterContext* context);

void SetSetupUserCodeFlag(PrinterContext* context, uint32_t value);
BYTE GetSetupUserCodeFlag(const PrinterContext* context);
void DmSetSetupUserCodeFlag(DriverDevMode* devmode, uint32_t value);
BYTE DmGetSetupUserCodeFlag(const DriverDevMode* devmode);
void SetDmUserCodeFromInstallOff(PrinterContext* context);
void SetDmUserCodeFromInstallOn(PrinterContext* context);

void SetDeviceConfigValid(PrinterContext* context, uint32_t value);
BYTE GetDeviceConfigValid(const PrinterContext* context);
void DmSetDeviceConfigValid(DriverDevMode* devmode, uint32_t value);
BYTE DmGetDeviceConfigValid(const DriverDevMode* devmode);
void SetDmBidiSucceededOff(PrinterContext* context);
void SetDmBidiSucceededOn(PrinterContext* context);

void SetNoPermissionFlag(PrinterContext* context, uint32_t value);
BYTE GetNoPermissionFlag(const PrinterContext* context);
void DmSetNoPermissionFlag(DriverDevMode* devmode, uint32_t value);
BYTE DmGetNoPermissionFlag(const DriverDevMode* devmode);
void SetDmNoPermissionOff(PrinterContext* context);
void SetDmNoPermissionOn(PrinterContext* context);

void SetUiModeChangeFlag(PrinterContext* context, uint32_t value);
BYTE GetUiModeChangeFlag(const PrinterContext* context);
void SetDmUIModeChangeOff(PrinterContext* context);
void SetDmUIModeChangeOn(PrinterContext* context);

void SetBidiEnabledFlag(PrinterContext* context, uint32_t value);
void SetDmBidiPortOff(PrinterContext* context);
void SetDmBidiPortOn(PrinterContext* context);

void SetRemotePrinterFlag(PrinterContext* context, uint32_t value);
BYTE GetRemotePrinterFlag(const PrinterContext* context);
void DmSetRemotePrinterFlag(DriverDevMode* devmode, uint32_t value);
BYTE DmGetRemotePrinterFlag(const DriverDevMode* devmode);
void SetDmRemotePrinterOff(PrinterContext* context);
void SetDmRemotePrinterOn(PrinterContext* context);

void SetLogCodeUseFlag(PrinterContext* context, uint32_t value);
void SetDmUserCodeUseOff(PrinterContext* context);
void SetDmUserCodeUseOn(PrinterContext* context);

void SetProviderUserCodeFlag(PrinterContext* context, uint32_t value);
BYTE GetProviderUserCodeFlag(const PrinterContext* context);
void SetDmUserCodeDllOff(PrinterContext* context);
void SetDmUserCodeDllOn(PrinterContext* context);

void SetJobStackerFlag(PrinterContext* context, uint32_t value);
void SetDmJobStackerInstalledOff(PrinterContext* context);
void SetDmJobStackerInstalledOn(PrinterContext* context);

void SetDeviceSheetFlag(PrinterContext* context, uint32_t value);
void DmSetDeviceSheetFlag(DriverDevMode* devmode, uint32_t value);
BYTE DmGetDeviceSheetFlag(const DriverDevMode* devmode);
void SetDmDeviceSheetOff(PrinterContext* context);
void SetDmDeviceSheetOn(PrinterContext* context);

void SetProviderUserCodeMirror(PrinterContext* context, uint32_t value);
void SetDmUserCodeDll2Off(PrinterContext* context);
void SetDmUserCodeDll2On(PrinterContext* context);

void SetTerminalServerFlag(PrinterContext* context, uint32_t value);
BYTE GetTerminalServerFlag(const PrinterContext* context);
void DmSetTerminalServerFlag(DriverDevMode* devmode, uint32_t value);
BYTE DmGetTerminalServerFlag(const DriverDevMode* devmode);

void SetAdministratorFlag(PrinterContext* context, uint32_t value);
BYTE GetAdministratorFlag(const PrinterContext* context);
void DmSetAdministratorFlag(DriverDevMode* devmode, uint32_t value);
BYTE DmGetAdministratorFlag(const DriverDevMode* devmode);

void SetBidiFuncFlags(PrinterContext* context, uint32_t value);
BYTE GetBidiFuncFlags(const PrinterContext* context);
void DmSetBidiFuncFlags(DriverDevMode* devmode, uint32_t value);
BYTE DmGetBidiFuncFlags(const DriverDevMode* devmode);

// tdmFrontFunc (u32 at 852): the setter stores the low 8 bits of its value as the whole field.
void DmSetFrontFunc(DriverDevMode* devmode, uint32_t value);
uint32_t DmGetFrontFunc(const DriverDevMode* devmode);
// The word of the quality bit settings 153-168 (u16 at 576).
void DmSetQualityFuncBits(DriverDevMode* devmode, uint32_t value);
uint16_t DmGetQualityFuncBits(const DriverDevMode* devmode);
// The word of tdmHidden2Func0-31 (u32 at 896): the setter stores the low 16 bits as the whole field.
void DmSetHidden2FuncBits(DriverDevMode* devmode, uint32_t value);
uint32_t DmGetHidden2FuncBits(const DriverDevMode* devmode);
// Bit 0 / bit 1 of the u32 at 1020 follow bit 0 / bit 1 of the value; the other bits stay.
void DmSetSelectJobComplete(DriverDevMode* devmode, uint32_t value);
void DmSetSelectJobErr(DriverDevMode* devmode, uint32_t value);
uint32_t DmGetSupportFunc2Bits(const DriverDevMode* devmode);

// Sets the state bytes of a new default device mode from the system's answers: user default 1, OS
// kind, terminal server, administrator, bundle applied 1, the install, query and permission bytes
// 0, UI-mode change from setting 36, bidirectional port, remote printer, user-code use from setting
// 10002, provider user code 0, job stacker installed, device sheet 0, provider mirror 0.
// tdmQVInstalled and tdmBidiFunc are left as they are.
void InitDmStateFlags(PrinterContext* context);

// After bytes from outside (a stored or caller's device mode, or a version upgrade) replaced the
// context's device mode: the administrator and terminal-server bytes are measured again, and the
// permission byte gets the driver's own value `noPermission` (the one the context had before; 0 for
// a new device mode). A device mode from outside never decides these.
void RemeasureDmStateFlags(PrinterContext* context, uint8_t noPermission);

}  // namespace tavl
