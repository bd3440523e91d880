// The DmStateFlags bytes and the other fixed-offset accessors of the private part.
#include "common/devmode/dm_state_flags.h"

#include "common/devmode/devmode_layout.h"
#include "common/context/printer_context.h"
#include "common/library_variant/library_variant.h"
#include "common/system/registry_values.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/system/spooler_queries.h"
#include "common/system/system_tests.h"

namespace tavl {

using namespace devmode;

namespace {

// Reads and writes single state bytes, and a few wider words, at fixed offsets in the private part
// of a device mode. Two routes lead to the same bytes: context operations look up the context's
// current device mode on each call, while Dm operations take the device mode directly. The Off/On
// and Old/New helpers store a fixed value through the matching context setter. InitDmStateFlags
// fills the bytes of a new device mode from system answers and settings, and RemeasureDmStateFlags
// rewrites three of them after the device mode has been replaced. No state is kept outside the
// device mode.
constexpr int kAddOnJobStacker = 2;

// The device mode is fetched afresh on each call, so a write lands in the one the context holds at
// that moment. No null test is made here: the header's promise to do nothing without a device mode
// rests on the helpers called.
void SetByte(PrinterContext* context, uint16_t offset, uint32_t value) {
    // The narrowing keeps only the low byte, so 0x100 is stored as 0 and would read back as off.
    // Callers with a wide value must reduce it to 0 or 1 first, as InitDmStateFlags does with !=
    // 0.
    DmWriteU8(GetContextDevMode(context), offset, static_cast<uint8_t>(value));
}
BYTE GetByte(const PrinterContext* context, uint16_t offset) { return DmReadU8(GetContextDevMode(context), offset); }
void DmSetByte(DriverDevMode* devmode, uint16_t offset, uint32_t value) {
    DmWriteU8(devmode, offset, static_cast<uint8_t>(value));
}
BYTE DmGetByte(const DriverDevMode* devmode, uint16_t offset) { return DmReadU8(devmode, offset); }

// The bit argument is a mask, not a bit number. The word is read, changed and written back so that
// its other bits survive: with mask 2, a word of 0x0C becomes 0x0E when on and stays 0x0C when
// off.
void SetSupportFunc2Bit(DriverDevMode* devmode, uint32_t bit, bool on) {
    const uint32_t word = DmReadU32(devmode, kSupportFunc2Bits);
    DmWriteU32(devmode, kSupportFunc2Bits, on ? word | bit : word & ~bit);
}

}  // namespace

void SetUserDefaultFlag(PrinterContext* context, uint32_t value) { SetByte(context, kStateUserDefault, value); }
BYTE GetUserDefaultFlag(const PrinterContext* context) { return GetByte(context, kStateUserDefault); }
void DmSetUserDefaultFlag(DriverDevMode* devmode, uint32_t value) { DmSetByte(devmode, kStateUserDefault, value); }
BYTE DmGetUserDefaultFlag(const DriverDevMode* devmode) { return DmGetByte(devmode, kStateUserDefault); }
void SetDmUserDefaultOff(PrinterContext* context) { SetUserDefaultFlag(context, 0); }
void SetDmUserDefaultOn(PrinterContext* context) { SetUserDefaultFlag(context, 1); }

void SetOsKind(PrinterContext* context, uint32_t value) { SetByte(context, kStateOsKind, value); }
BYTE GetOsKind(const PrinterContext* context) { return GetByte(context, kStateOsKind); }
void DmSetOsKind(DriverDevMode* devmode, uint32_t value) { DmSetByte(devmode, kStateOsKind, value); }
BYTE DmGetOsKind(const DriverDevMode* devmode) { return DmGetByte(devmode, kStateOsKind); }
// Unlike the Off/On pairs, this pair stores 1 or 2, never 0, so a plain non-zero test cannot tell
// the two kinds apart.
void SetDmOsClassOld(PrinterContext* context) { SetOsKind(context, kOsKindBefore2000); }
void SetDmOsClassNew(PrinterContext* context) { SetOsKind(context, kOsKind2000OrLater); }

// This byte has no context getter; a reader goes through DmGetBatchInstallFlag with the device
// mode itself. The BundleApplied helpers below write this same byte.
void SetBatchInstallFlag(PrinterContext* context, uint32_t value) { SetByte(context, kStateBatchInstall, value); }
void DmSetBatchInstallFlag(DriverDevMode* devmode, uint32_t value) { DmSetByte(devmode, kStateBatchInstall, value); }
BYTE DmGetBatchInstallFlag(const DriverDevMode* devmode) { return DmGetByte(devmode, kStateBatchInstall); }
void SetDmBundleAppliedOff(PrinterContext* context) { SetBatchInstallFlag(context, 0); }
void SetDmBundleAppliedOn(PrinterContext* context) { SetBatchInstallFlag(context, 1); }

void SetSetupUserCodeFlag(PrinterContext* context, uint32_t value) { SetByte(context, kStateSetupUserCode, value); }
BYTE GetSetupUserCodeFlag(const PrinterContext* context) { return GetByte(context, kStateSetupUserCode); }
void DmSetSetupUserCodeFlag(DriverDevMode* devmode, uint32_t value) { DmSetByte(devmode, kStateSetupUserCode, value); }
BYTE DmGetSetupUserCodeFlag(const DriverDevMode* devmode) { return DmGetByte(devmode, kStateSetupUserCode); }
// Despite the different wording, this pair writes the setup-user-code byte at 1222, which
// InitDmStateFlags starts at 0.
void SetDmUserCodeFromInstallOff(PrinterContext* context) { SetSetupUserCodeFlag(context, 0); }
void SetDmUserCodeFromInstallOn(PrinterContext* context) { SetSetupUserCodeFlag(context, 1); }

void SetDeviceConfigValid(PrinterContext* context, uint32_t value) { SetByte(context, kStateDeviceConfigValid, value); }
BYTE GetDeviceConfigValid(const PrinterContext* context) { return GetByte(context, kStateDeviceConfigValid); }
void DmSetDeviceConfigValid(DriverDevMode* devmode, uint32_t value) {
    DmSetByte(devmode, kStateDeviceConfigValid, value);
}
BYTE DmGetDeviceConfigValid(const DriverDevMode* devmode) { return DmGetByte(devmode, kStateDeviceConfigValid); }
// The BidiSucceeded pair shares the device-config-valid byte at 1223. It is separate from the
// bidirectional-port byte at 1226, and changing one leaves the other as it was.
void SetDmBidiSucceededOff(PrinterContext* context) { SetDeviceConfigValid(context, 0); }
void SetDmBidiSucceededOn(PrinterContext* context) { SetDeviceConfigValid(context, 1); }

void SetNoPermissionFlag(PrinterContext* context, uint32_t value) { SetByte(context, kStateNoPermission, value); }
BYTE GetNoPermissionFlag(const PrinterContext* context) { return GetByte(context, kStateNoPermission); }
void DmSetNoPermissionFlag(DriverDevMode* devmode, uint32_t value) { DmSetByte(devmode, kStateNoPermission, value); }
BYTE DmGetNoPermissionFlag(const DriverDevMode* devmode) { return DmGetByte(devmode, kStateNoPermission); }
void SetDmNoPermissionOff(PrinterContext* context) { SetNoPermissionFlag(context, 0); }
void SetDmNoPermissionOn(PrinterContext* context) { SetNoPermissionFlag(context, 1); }

// This byte is a 0/1 copy that InitDmStateFlags derives from the kUiModeChange field. Setting it
// here does not write back to that field.
void SetUiModeChangeFlag(PrinterContext* context, uint32_t value) { SetByte(context, kStateUiModeChange, value); }
BYTE GetUiModeChangeFlag(const PrinterContext* context) { return GetByte(context, kStateUiModeChange); }
void SetDmUIModeChangeOff(PrinterContext* context) { SetUiModeChangeFlag(context, 0); }
void SetDmUIModeChangeOn(PrinterContext* context) { SetUiModeChangeFlag(context, 1); }

void SetBidiEnabledFlag(PrinterContext* context, uint32_t value) { SetByte(context, kStateBidiEnabled, value); }
void SetDmBidiPortOff(PrinterContext* context) { SetBidiEnabledFlag(context, 0); }
void SetDmBidiPortOn(PrinterContext* context) { SetBidiEnabledFlag(context, 1); }

void SetRemotePrinterFlag(PrinterContext* context, uint32_t value) { SetByte(context, kStateRemotePrinter, value); }
BYTE GetRemotePrinterFlag(const PrinterContext* context) { return GetByte(context, kStateRemotePrinter); }
void DmSetRemotePrinterFlag(DriverDevMode* devmode, uint32_t value) { DmSetByte(devmode, kStateRemotePrinter, value); }
BYTE DmGetRemotePrinterFlag(const DriverDevMode* devmode) { return DmGetByte(devmode, kStateRemotePrinter); }
void SetDmRemotePrinterOff(PrinterContext* context) { SetRemotePrinterFlag(context, 0); }
void SetDmRemotePrinterOn(PrinterContext* context) { SetRemotePrinterFlag(context, 1); }

// InitDmStateFlags derives this byte from kSettingLogCodeUse once. A later change of that setting
// does not reach the byte until one of these setters is called.
void SetLogCodeUseFlag(PrinterContext* context, uint32_t value) { SetByte(context, kStateLogCodeUse, value); }
void SetDmUserCodeUseOff(PrinterContext* context) { SetLogCodeUseFlag(context, 0); }
void SetDmUserCodeUseOn(PrinterContext* context) { SetLogCodeUseFlag(context, 1); }

void SetProviderUserCodeFlag(PrinterContext* context, uint32_t value) {
    SetByte(context, kStateProviderUserCode, value);
}
BYTE GetProviderUserCodeFlag(const PrinterContext* context) { return GetByte(context, kStateProviderUserCode); }
void SetDmUserCodeDllOff(PrinterContext* context) { SetProviderUserCodeFlag(context, 0); }
void SetDmUserCodeDllOn(PrinterContext* context) { SetProviderUserCodeFlag(context, 1); }

void SetJobStackerFlag(PrinterContext* context, uint32_t value) { SetByte(context, kStateJobStacker, value); }
void SetDmJobStackerInstalledOff(PrinterContext* context) { SetJobStackerFlag(context, 0); }
void SetDmJobStackerInstalledOn(PrinterContext* context) { SetJobStackerFlag(context, 1); }

void SetDeviceSheetFlag(PrinterContext* context, uint32_t value) { SetByte(context, kStateDeviceSheet, value); }
void DmSetDeviceSheetFlag(DriverDevMode* devmode, uint32_t value) { DmSetByte(devmode, kStateDeviceSheet, value); }
BYTE DmGetDeviceSheetFlag(const DriverDevMode* devmode) { return DmGetByte(devmode, kStateDeviceSheet); }
void SetDmDeviceSheetOff(PrinterContext* context) { SetDeviceSheetFlag(context, 0); }
void SetDmDeviceSheetOn(PrinterContext* context) { SetDeviceSheetFlag(context, 1); }

// The mirror at 1232 is a byte of its own: SetProviderUserCodeFlag writes only 1229 and this
// setter only 1232. Code that needs the two to agree must set both.
void SetProviderUserCodeMirror(PrinterContext* context, uint32_t value) {
    SetByte(context, kStateProviderMirror, value);
}
void SetDmUserCodeDll2Off(PrinterContext* context) { SetProviderUserCodeMirror(context, 0); }
void SetDmUserCodeDll2On(PrinterContext* context) { SetProviderUserCodeMirror(context, 1); }

void SetTerminalServerFlag(PrinterContext* context, uint32_t value) { SetByte(context, kStateTerminalServer, value); }
BYTE GetTerminalServerFlag(const PrinterContext* context) { return GetByte(context, kStateTerminalServer); }
void DmSetTerminalServerFlag(DriverDevMode* devmode, uint32_t value) {
    DmSetByte(devmode, kStateTerminalServer, value);
}
BYTE DmGetTerminalServerFlag(const DriverDevMode* devmode) { return DmGetByte(devmode, kStateTerminalServer); }

void SetAdministratorFlag(PrinterContext* context, uint32_t value) { SetByte(context, kStateAdministrator, value); }
BYTE GetAdministratorFlag(const PrinterContext* context) { return GetByte(context, kStateAdministrator); }
void DmSetAdministratorFlag(DriverDevMode* devmode, uint32_t value) { DmSetByte(devmode, kStateAdministrator, value); }
BYTE DmGetAdministratorFlag(const DriverDevMode* devmode) { return DmGetByte(devmode, kStateAdministrator); }

// The whole low byte is replaced, not merged, so a caller changing one bit must read the byte,
// combine and write it back. InitDmStateFlags does not touch it, so a new device mode keeps what
// it already held here.
void SetBidiFuncFlags(PrinterContext* context, uint32_t value) { SetByte(context, kStateBidiFunc, value); }
BYTE GetBidiFuncFlags(const PrinterContext* context) { return GetByte(context, kStateBidiFunc); }
void DmSetBidiFuncFlags(DriverDevMode* devmode, uint32_t value) { DmSetByte(devmode, kStateBidiFunc, value); }
BYTE DmGetBidiFuncFlags(const DriverDevMode* devmode) { return DmGetByte(devmode, kStateBidiFunc); }

// The field is overwritten without being read, so its upper 24 bits become 0: 0x1FF is stored as
// 0xFF. The getter returns all 32 bits and can therefore show higher bits in a device mode that
// this setter has not written.
void DmSetFrontFunc(DriverDevMode* devmode, uint32_t value) { DmWriteU32(devmode, kFrontFunc, value & 0xFFu); }
uint32_t DmGetFrontFunc(const DriverDevMode* devmode) { return DmReadU32(devmode, kFrontFunc); }
void DmSetQualityFuncBits(DriverDevMode* devmode, uint32_t value) {
    DmWriteU16(devmode, kQualityFuncBits, static_cast<uint16_t>(value));
}
uint16_t DmGetQualityFuncBits(const DriverDevMode* devmode) { return DmReadU16(devmode, kQualityFuncBits); }
// Bits 16 to 31 of the field are cleared on each call, whatever they held: 0x12345 is stored as
// 0x2345.
void DmSetHidden2FuncBits(DriverDevMode* devmode, uint32_t value) {
    DmWriteU32(devmode, kHidden2FuncBits, value & 0xFFFFu);
}
uint32_t DmGetHidden2FuncBits(const DriverDevMode* devmode) { return DmReadU32(devmode, kHidden2FuncBits); }
void DmSetSelectJobComplete(DriverDevMode* devmode, uint32_t value) { SetSupportFunc2Bit(devmode, 1u, value & 1u); }
// The value is tested at bit 1, so 2 or 3 switches the flag on while 1 switches it off. This lets
// a caller pass one combined value to both this setter and DmSetSelectJobComplete.
void DmSetSelectJobErr(DriverDevMode* devmode, uint32_t value) { SetSupportFunc2Bit(devmode, 2u, value & 2u); }
uint32_t DmGetSupportFunc2Bits(const DriverDevMode* devmode) { return DmReadU32(devmode, kSupportFunc2Bits); }

void InitDmStateFlags(PrinterContext* context) {
    DriverDevMode* devmode = GetContextDevMode(context);
    // Leaving here also skips the system queries below, whose answers would have nowhere to go.
    if (!devmode) return;
    SetUserDefaultFlag(context, 1);
    SetOsKind(context, IsWindows2000OrLater() ? kOsKind2000OrLater : kOsKindBefore2000);
    SetTerminalServerFlag(context, IsTerminalServerMode(context->printer));
    SetAdministratorFlag(context, IsUserAdministrator(context));
    SetBatchInstallFlag(context, 1);
    SetSetupUserCodeFlag(context, 0);
    SetDeviceConfigValid(context, 0);
    SetNoPermissionFlag(context, 0);
    // The source field must already hold its value when this runs, since the byte is a snapshot.
    // The comparison turns any non-zero content into 1.
    SetUiModeChangeFlag(context, DmReadU8(devmode, kUiModeChange) != 0);
    SetBidiEnabledFlag(context, IsBidiEnabled(context));
    SetRemotePrinterFlag(context, IsRemotePrinter(context));
    // Comparing before storing matters because the setter keeps only the low byte: a setting value
    // of 256 gives 1 here but would be cut to 0 if passed directly.
    SetLogCodeUseFlag(context, GetItemValue(context, kSettingLogCodeUse) != 0);
    SetProviderUserCodeFlag(context, 0);
    // In a library variant that skips this flag the byte is not cleared either; it keeps whatever
    // the device mode held before the call.
    if (!GetLibraryVariant().skipsJobStackerStateFlag) SetJobStackerFlag(context, IsAddOnInstalled(kAddOnJobStacker));
    SetDeviceSheetFlag(context, 0);
    SetProviderUserCodeMirror(context, 0);
}

// Only three bytes are rewritten; the others, such as OS kind and remote printer, stay as the
// incoming device mode brought them. The caller must read the old permission byte before replacing
// the device mode, because afterwards GetNoPermissionFlag returns the incoming one. If the context
// had 1 and the new bytes carry 0, passing the saved 1 restores it.
void RemeasureDmStateFlags(PrinterContext* context, uint8_t noPermission) {
    if (!GetContextDevMode(context)) return;
    SetTerminalServerFlag(context, IsTerminalServerMode(context->printer));
    SetAdministratorFlag(context, IsUserAdministrator(context));
    SetNoPermissionFlag(context, noPermission);
}

}  // namespace tavl
