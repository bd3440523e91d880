// Sizes, little-endian field access and section addresses of the DriverDevMode.
#include "common/devmode/devmode_layout.h"

#include "common/context/printer_context.h"
#include "common/settings/setting_item.h"

namespace tavl {

using namespace devmode;

uint32_t GetPublicDevModeSize() { return kPublicSize; }
uint32_t GetPrivateDevModeSize() { return kPrivateSize; }
uint32_t GetFullDevModeSize() { return kFullSize; }
uint32_t GetDeviceBlockSize() { return kPrinterItemSectionSize; }
uint32_t GetDevModeBufferSize() { return kBufferSize; }

DriverDevModeBlock AllocDriverDevMode() {
    return DriverDevModeBlock(static_cast<DriverDevMode*>(AllocMemory(sizeof(DriverDevMode))));
}

namespace {

// Reads `width` bytes little-endian; a field that does not fit the buffer reads as 0.
uint32_t ReadLittleEndian(const DriverDevMode* devmode, uint16_t offset, unsigned width) {
    if (!devmode || size_t{offset} + width > kBufferSize) return 0;
    uint32_t value = 0;
    for (unsigned i = 0; i < width; ++i) value |= uint32_t{devmode->bytes[offset + i]} << (8 * i);
    return value;
}

void WriteLittleEndian(DriverDevMode* devmode, uint16_t offset, unsigned width, uint32_t value) {
    if (!devmode || size_t{offset} + width > kBufferSize) return;
    for (unsigned i = 0; i < width; ++i) devmode->bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

uint8_t DmReadU8(const DriverDevMode* devmode, uint16_t offset) {
    return static_cast<uint8_t>(ReadLittleEndian(devmode, offset, 1));
}
uint16_t DmReadU16(const DriverDevMode* devmode, uint16_t offset) {
    return static_cast<uint16_t>(ReadLittleEndian(devmode, offset, 2));
}
uint32_t DmReadU32(const DriverDevMode* devmode, uint16_t offset) { return ReadLittleEndian(devmode, offset, 4); }
void DmWriteU8(DriverDevMode* devmode, uint16_t offset, uint8_t value) { WriteLittleEndian(devmode, offset, 1, value); }
void DmWriteU16(DriverDevMode* devmode, uint16_t offset, uint16_t value) {
    WriteLittleEndian(devmode, offset, 2, value);
}
void DmWriteU32(DriverDevMode* devmode, uint16_t offset, uint32_t value) {
    WriteLittleEndian(devmode, offset, 4, value);
}

DEVMODEW* GetPublicDevMode(DriverDevMode* devmode) { return reinterpret_cast<DEVMODEW*>(devmode); }
const DEVMODEW* GetPublicDevMode(const DriverDevMode* devmode) { return reinterpret_cast<const DEVMODEW*>(devmode); }

DriverDevMode* GetContextDevMode(const PrinterContext* context) { return context ? context->devMode : nullptr; }

uint8_t* GetPrivatePart(DriverDevMode* devmode) { return devmode ? devmode->bytes + kPublicSize : nullptr; }
uint8_t* GetContextPrivatePart(const PrinterContext* context) { return GetPrivatePart(GetContextDevMode(context)); }
uint8_t* DmGetPrivatePart(DriverDevMode* devmode) { return GetPrivatePart(devmode); }

uint8_t* GetContextDeviceBlock(const PrinterContext* context) {
    return GetDevModeFieldAddress(GetContextDevMode(context), kSectionPrinterItems, 0, kPrinterItemSectionSize);
}

uint16_t GetDevModeSectionStart(const DriverDevMode* devmode, uint8_t section) {
    if (section < 1 || section > 3) return 0;
    return DmReadU16(devmode, SectionOffsetField(section));
}

uint8_t* GetDevModeFieldAddress(DriverDevMode* devmode, uint8_t section, uint16_t offset, uint16_t size) {
    if (!devmode || section < 1 || section > 3) return nullptr;
    const size_t start = GetDevModeSectionStart(devmode, section);
    if (start + offset + size > kBufferSize) return nullptr;
    return devmode->bytes + start + offset;
}

ScopedContextDevMode::ScopedContextDevMode(PrinterContext* context, DriverDevMode* devmode)
    : context_(context), previous_(context ? context->devMode : nullptr) {
    if (context_) context_->devMode = devmode;
}

ScopedContextDevMode::~ScopedContextDevMode() {
    if (context_) context_->devMode = previous_;
}

}  // namespace tavl
