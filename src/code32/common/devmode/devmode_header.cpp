// Stamping and checking the private header of the device mode.
#include "common/devmode/devmode_header.h"

#include <cstring>

#include "common/model_tables/context_template.h"
#include "common/devmode/devmode_layout.h"
#include "common/model_tables/model_record.h"
#include "common/context/printer_context.h"

namespace tavl {

using namespace devmode;

namespace {

constexpr char kTag[] = "TAVL";

uint32_t TagWord(const char (&tag)[4]) {
    return uint32_t{static_cast<uint8_t>(tag[0])} | uint32_t{static_cast<uint8_t>(tag[1])} << 8 |
           uint32_t{static_cast<uint8_t>(tag[2])} << 16 | uint32_t{static_cast<uint8_t>(tag[3])} << 24;
}

// The header checks: each applies the tests its column marks, in this order.
enum HeaderTest : unsigned {
    kTestSignature = 1,
    kTestPrivateSize = 2,
    kTestVersion = 4,
    kTestMachineId = 8,
    kTestDriverType = 16,
};

bool PassesDriverTypeTest(uint8_t modelDriverType, uint8_t devmodeDriverType) {
    // A model of driver type 0 or 1 accepts only its own type; any other model type accepts all.
    return modelDriverType > 1 || devmodeDriverType == modelDriverType;
}

int CheckHeader(const DriverDevMode* devmode, unsigned tests) {
    const ModelRecord* model = GetTemplateModelRecord();
    if (!devmode || !model) return 0;
    if ((tests & kTestSignature) && DmGetPrivateSignature(devmode) != TagWord(model->privateTag)) return 0;
    if ((tests & kTestPrivateSize) && DmGetStoredPrivateSize(devmode) != GetPrivateDevModeSize()) return 0;
    if ((tests & kTestVersion) && DmGetPrivateVersion(devmode) != model->devModeVersion) return 0;
    if ((tests & kTestMachineId) && DmGetMachineId(devmode) != model->modelClass) return 0;
    if ((tests & kTestDriverType) && !PassesDriverTypeTest(model->driverType, DmGetDriverType(devmode))) return 0;
    return 1;
}

}  // namespace

void StampPrivateHeader(DriverDevMode* devmode, const PrinterContext* context) {
    const ModelRecord* model = context ? context->modelRecord : nullptr;
    if (!devmode || !model) return;
    std::memcpy(devmode->bytes + kPrivateTag, kTag, sizeof kTag);
    DmWriteU32(devmode, kJobStacker, 0);
    DmWriteU32(devmode, kPrivateSignature, TagWord(model->privateTag));
    DmWriteU32(devmode, kStoredPrivateSize, GetPrivateDevModeSize());
    DmWriteU32(devmode, kPrivateVersion, model->devModeVersion);
    SetPrivateSectionOffsets(devmode);
}

void SetPrivateSectionOffsets(DriverDevMode* devmode) {
    // Always at the fixed header offsets: a new buffer has no dmSize yet, and a foreign dmSize must
    // not choose where the header is written.
    DmWriteU16(devmode, SectionOffsetField(1), 0);
    DmWriteU16(devmode, SectionOffsetField(2), kPrinterItemSectionStart);
    DmWriteU16(devmode, SectionOffsetField(3), kExtendedItemSectionStart);
}

int IsValidPrivateDevMode(const DriverDevMode* devmode) {
    return CheckHeader(devmode, kTestSignature | kTestPrivateSize | kTestVersion | kTestMachineId | kTestDriverType);
}

int IsCompatiblePrivateDevMode(const DriverDevMode* devmode) {
    return CheckHeader(devmode, kTestSignature | kTestMachineId | kTestDriverType);
}

int IsValidPrivateDevModeAnyVersion(const DriverDevMode* devmode) {
    return CheckHeader(devmode, kTestSignature | kTestPrivateSize | kTestMachineId | kTestDriverType);
}

uint32_t DmGetPrivateSignature(const DriverDevMode* devmode) { return DmReadU32(devmode, kPrivateSignature); }
uint32_t DmGetStoredPrivateSize(const DriverDevMode* devmode) { return DmReadU32(devmode, kStoredPrivateSize); }
uint32_t DmGetPrivateVersion(const DriverDevMode* devmode) { return DmReadU32(devmode, kPrivateVersion); }
uint8_t DmGetMachineId(const DriverDevMode* devmode) { return DmReadU8(devmode, kMachineId); }
uint8_t DmGetDriverType(const DriverDevMode* devmode) { return DmReadU8(devmode, kDriverType); }

}  // namespace tavl
