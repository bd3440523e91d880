// Byte layout of the DriverDevMode: sizes, fixed offsets, section starts and little-endian access.
//
// The DriverDevMode is one zero-filled block: the public DEVMODEW (220 bytes), the driver's private
// part (1,016 bytes; together the "full" device mode that the spooler stores and callers receive),
// then the PrinterItemSection (1,020 bytes) and the ExtendedItemSection (3,416 bytes), which never
// leave the process. The device mode is a stored format, so every offset here is part of it. All
// reads and writes copy bytes little-endian (no alignment is needed) and never leave the block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/base/owned_handles.h"
#include "platform/spooler/devmode.h"

namespace tavl {

struct PrinterContext;

namespace devmode {

// Sizes (the NT layout; see GetPublicDevModeSize and its sisters for why there is no other).
constexpr uint16_t kPublicSize = 220;
constexpr uint16_t kPrivateSize = 1016;
constexpr uint16_t kFullSize = kPublicSize + kPrivateSize;  // 1,236
constexpr uint16_t kPrinterItemSectionSize = 1020;
constexpr uint16_t kExtendedItemSectionSize = 3416;
constexpr uint16_t kBufferSize = kFullSize + kPrinterItemSectionSize + kExtendedItemSectionSize;  // 5,672

// Section starts as this driver writes them into the private header.
constexpr uint16_t kPrinterItemSectionStart = kFullSize;
constexpr uint16_t kExtendedItemSectionStart = kFullSize + kPrinterItemSectionSize;

// Private header and the CrossDriverBlock's first fields (device-mode offsets).
constexpr uint16_t kPrivateTag = 220;        // "TAVL" and a NUL that the next field overwrites
constexpr uint16_t kJobStacker = 224;        // u32, tdmJobStacker
constexpr uint16_t kCrossDriverFields = 228; // the rest of the CrossDriverBlock, up to 348
constexpr uint16_t kPrivateSignature = 349;  // u32, the ModelRecord's private tag
constexpr uint16_t kStoredPrivateSize = 353; // u32
constexpr uint16_t kPrivateVersion = 357;    // u32, major x 100 + minor
constexpr uint16_t kSectionOffsets = 361;    // three u16: sections 1, 2 and 3
constexpr uint16_t kHeaderUnused = 367;      // one byte, never written
constexpr uint16_t kSettingFields = 368;     // settings 35-612
constexpr uint16_t kSettingFieldsEnd = 1122;
constexpr uint16_t kStateFlags = 1218;       // DmStateFlags: settings 621-638, one byte each
constexpr uint16_t kStateFlagCount = 18;

// Setting fields read at fixed offsets.
constexpr uint16_t kMachineId = 368;         // u8, tdmMachineID: the model class that wrote it
constexpr uint16_t kUiModeChange = 369;      // u8, tdmUIModeChange
constexpr uint16_t kPresetNo = 370;          // s8, tdmPresetNo
constexpr uint16_t kQualityFuncBits = 576;   // u16, bit settings 153-168
constexpr uint16_t kDriverType = 811;        // u8, tdmDriverType
constexpr uint16_t kFrontFunc = 852;         // u32, tdmFrontFunc
constexpr uint16_t kHidden2FuncBits = 896;   // u32, bit settings 447-478
constexpr uint16_t kSupportFunc2Bits = 1020; // u32, bit settings 562-593

// Offset of the field of section `section` (1-3) in the private header.
constexpr uint16_t SectionOffsetField(uint8_t section) { return kSectionOffsets + 2 * (section - 1); }

static_assert(sizeof(DEVMODEW) == kPublicSize);
static_assert(kFullSize == 1236 && kBufferSize == 5672);
static_assert(kPrinterItemSectionStart == 1236 && kExtendedItemSectionStart == 2256);
static_assert(kJobStacker == kPrivateTag + 4 && kCrossDriverFields == kJobStacker + 4);
static_assert(kPrivateSignature == kPublicSize + 129 && kHeaderUnused == kPublicSize + 147);
static_assert(SectionOffsetField(1) == 361 && SectionOffsetField(2) == 363 && SectionOffsetField(3) == 365);
static_assert(kSettingFields == kHeaderUnused + 1 && kSettingFieldsEnd == kSettingFields + 754);
static_assert(kStateFlags == kPublicSize + 998 && kStateFlags + kStateFlagCount == kFullSize);
// Every fixed-offset field lies inside the full device mode, so the Dm* operations may be used on
// any device mode that holds the full 1,236 bytes (a caller's device mode as well as a context's).
static_assert(kSupportFunc2Bits + 4 <= kSettingFieldsEnd && kFrontFunc + 4 <= kFullSize);

}  // namespace devmode

// The whole work buffer of a context. A caller's device mode is handled through the same type when
// it holds at least the full device mode; only the fixed-offset operations are used on it then.
struct DriverDevMode {
    uint8_t bytes[devmode::kBufferSize];
};

// Owner of a device-mode buffer; FreeMemory releases it.
using DriverDevModeBlock = MemoryBlock<DriverDevMode>;

// Sizes of the device mode. The Windows 9x platform is not supported: every fixed offset assumes
// the 220-byte public part, so these always give the NT layout.
uint32_t GetPublicDevModeSize();   // 220
uint32_t GetPrivateDevModeSize();  // 1,016
uint32_t GetFullDevModeSize();     // 1,236
uint32_t GetDeviceBlockSize();     // 1,020
uint32_t GetDevModeBufferSize();   // 5,672

// A new zero-filled buffer of GetDevModeBufferSize bytes; empty when the allocation fails.
DriverDevModeBlock AllocDriverDevMode();

// Little-endian reads and writes at a device-mode offset (fixed offsets of this layout only).
uint8_t DmReadU8(const DriverDevMode* devmode, uint16_t offset);
uint16_t DmReadU16(const DriverDevMode* devmode, uint16_t offset);
uint32_t DmReadU32(const DriverDevMode* devmode, uint16_t offset);
void DmWriteU8(DriverDevMode* devmode, uint16_t offset, uint8_t value);
void DmWriteU16(DriverDevMode* devmode, uint16_t offset, uint16_t value);
void DmWriteU32(DriverDevMode* devmode, uint16_t offset, uint32_t value);

// The public part as the DEVMODEW record.
DEVMODEW* GetPublicDevMode(DriverDevMode* devmode);
const DEVMODEW* GetPublicDevMode(const DriverDevMode* devmode);

// The context's current DriverDevMode; null for a null context or one without a device mode.
DriverDevMode* GetContextDevMode(const PrinterContext* context);
// The private part: devmode + 220. Only the layout with the 220-byte public part is supported, so
// it never depends on a dmSize that may not be written yet (a new buffer) or came from outside.
uint8_t* GetPrivatePart(DriverDevMode* devmode);
uint8_t* GetContextPrivatePart(const PrinterContext* context);
// The same for a caller's device mode in this layout.
uint8_t* DmGetPrivatePart(DriverDevMode* devmode);
// The context's PrinterItemSection (devmode + its section-2 start); null when that start does not
// leave room for the whole section inside the buffer.
uint8_t* GetContextDeviceBlock(const PrinterContext* context);

// The start of a section (1-3) as the device mode's own header gives it.
uint16_t GetDevModeSectionStart(const DriverDevMode* devmode, uint8_t section);
// Address of a field of `size` bytes at `offset` in a section of the work buffer, with the section
// start read from the header; null for a section other than 1-3 or a field that would not lie
// wholly inside the buffer. Every setting access goes through this check, so a header that came
// from outside can never move a setting out of the buffer.
uint8_t* GetDevModeFieldAddress(DriverDevMode* devmode, uint8_t section, uint16_t offset, uint16_t size);

// Points a context at another device mode for one scope and restores the previous one afterwards.
class ScopedContextDevMode {
public:
    ScopedContextDevMode(PrinterContext* context, DriverDevMode* devmode);
    ~ScopedContextDevMode();
    ScopedContextDevMode(const ScopedContextDevMode&) = delete;
    ScopedContextDevMode& operator=(const ScopedContextDevMode&) = delete;

private:
    PrinterContext* context_;
    DriverDevMode* previous_;
};

}  // namespace tavl
