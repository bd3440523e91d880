// The private header of the device mode: stamping it, the section offsets, and the header checks.
#pragma once

#include <cstdint>

namespace tavl {

struct DriverDevMode;
struct PrinterContext;

// Writes the private header at its fixed offsets: "TAVL" with its NUL at 220, u32 0 at 224
// (tdmJobStacker), the context ModelRecord's private tag at 349, the private size at 353, the
// device-mode version at 357, then the section offsets as SetPrivateSectionOffsets does. Nothing
// happens for a null device mode or a context without a ModelRecord.
void StampPrivateHeader(DriverDevMode* devmode, const PrinterContext* context);
// Writes this driver's section starts (0, 1,236, 2,256) into the header at 361, 363 and 365,
// replacing whatever a device mode from elsewhere carried.
void SetPrivateSectionOffsets(DriverDevMode* devmode);

// The header checks, against the ModelRecord of the static context template; each answers 1 or 0
// (0 for null) and never repairs. The device mode must hold at least the full device mode.
// Written by this driver for this model at this version.
int IsValidPrivateDevMode(const DriverDevMode* devmode);
// Of this model, at any size and version (for the version steps).
int IsCompatiblePrivateDevMode(const DriverDevMode* devmode);
// Of this model and private size, at any version (the printer's stored default).
int IsValidPrivateDevModeAnyVersion(const DriverDevMode* devmode);

// Header fields and the two model fields the checks read.
uint32_t DmGetPrivateSignature(const DriverDevMode* devmode);  // u32 at 349
uint32_t DmGetStoredPrivateSize(const DriverDevMode* devmode); // u32 at 353
uint32_t DmGetPrivateVersion(const DriverDevMode* devmode);    // u32 at 357
uint8_t DmGetMachineId(const DriverDevMode* devmode);          // tdmMachineID, u8 at 368
uint8_t DmGetDriverType(const DriverDevMode* devmode);         // tdmDriverType, u8 at 811

}  // namespace tavl
