// The private header: stamping, section offsets and the three header checks.
#include "common/devmode/devmode_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/model_tables/context_template.h"
#include "common/devmode/devmode_layout.h"
#include "common/context/printer_context.h"

namespace tavl {
namespace {

// A device mode stamped by a context with the model's own record, and the model fields set.
DriverDevModeBlock StampedDevMode() {
    DriverDevModeBlock devmode = AllocDriverDevMode();
    PrinterContext context{};
    ModelRecord model = *GetTemplateModelRecord();
    context.modelRecord = &model;
    StampPrivateHeader(devmode.get(), &context);
    DmWriteU8(devmode.get(), 368, model.modelClass);
    DmWriteU8(devmode.get(), 811, model.driverType);
    return devmode;
}

TEST(PrivateHeader, StampWritesTheHeaderAtItsFixedOffsets) {
    DriverDevModeBlock devmode = AllocDriverDevMode();
    ASSERT_TRUE(devmode);
    std::memset(devmode->bytes, 0xCC, sizeof devmode->bytes);
    PrinterContext context{};
    ModelRecord model = *GetTemplateModelRecord();
    context.modelRecord = &model;
    StampPrivateHeader(devmode.get(), &context);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(devmode->bytes + 220), 4), "TAVL");
    EXPECT_EQ(DmReadU32(devmode.get(), 224), 0u);  // the tag's NUL, overwritten by tdmJobStacker
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(devmode->bytes + 349), 4), "priv");
    EXPECT_EQ(DmGetStoredPrivateSize(devmode.get()), 1016u);
    EXPECT_EQ(DmGetPrivateVersion(devmode.get()), 317u);
    EXPECT_EQ(DmReadU16(devmode.get(), 361), 0);
    EXPECT_EQ(DmReadU16(devmode.get(), 363), 1236);
    EXPECT_EQ(DmReadU16(devmode.get(), 365), 2256);
    // Everything outside the header keeps its bytes.
    EXPECT_EQ(devmode->bytes[219], 0xCC);
    EXPECT_EQ(devmode->bytes[228], 0xCC);
    EXPECT_EQ(devmode->bytes[367], 0xCC);
    EXPECT_EQ(devmode->bytes[368], 0xCC);
}

TEST(PrivateHeader, SectionOffsetsAreWrittenWhateverDmSizeSays) {
    DriverDevModeBlock devmode = AllocDriverDevMode();
    ASSERT_TRUE(devmode);
    DmWriteU16(devmode.get(), 68, 148);  // a foreign public size must not move the header
    for (uint16_t at : {361, 363, 365}) DmWriteU16(devmode.get(), at, 0xFFFF);
    SetPrivateSectionOffsets(devmode.get());
    EXPECT_EQ(DmReadU16(devmode.get(), 361), 0);
    EXPECT_EQ(DmReadU16(devmode.get(), 363), 1236);
    EXPECT_EQ(DmReadU16(devmode.get(), 365), 2256);
    EXPECT_EQ(DmReadU32(devmode.get(), 148 + 141), 0u);
}

TEST(PrivateHeader, ChecksAnswerByTheirColumns) {
    const struct {
        const char* name;
        uint16_t offset;
        int width;  // 1 or 4
        uint32_t value;
        int valid, compatible, anyVersion;
    } cases[] = {
        {"good", 0, 0, 0, 1, 1, 1},
        {"wrong private size", 353, 4, 1024, 0, 1, 0},
        {"wrong signature", 349, 4, 0x76697271, 0, 0, 0},
        {"older version", 357, 4, 315, 0, 1, 1},
        {"newer version", 357, 4, 318, 0, 1, 1},
        {"other model class", 368, 1, 196, 0, 0, 0},
        {"other driver type", 811, 1, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DriverDevModeBlock devmode = StampedDevMode();
        ASSERT_TRUE(devmode);
        if (c.width == 4) DmWriteU32(devmode.get(), c.offset, c.value);
        if (c.width == 1) DmWriteU8(devmode.get(), c.offset, static_cast<uint8_t>(c.value));
        EXPECT_EQ(IsValidPrivateDevMode(devmode.get()), c.valid);
        EXPECT_EQ(IsCompatiblePrivateDevMode(devmode.get()), c.compatible);
        EXPECT_EQ(IsValidPrivateDevModeAnyVersion(devmode.get()), c.anyVersion);
    }
    EXPECT_EQ(IsValidPrivateDevMode(nullptr), 0);
    EXPECT_EQ(IsCompatiblePrivateDevMode(nullptr), 0);
    EXPECT_EQ(IsValidPrivateDevModeAnyVersion(nullptr), 0);
}

TEST(PrivateHeader, StampNeedsADeviceModeAndAModelRecord) {
    DriverDevModeBlock devmode = AllocDriverDevMode();
    ASSERT_TRUE(devmode);
    PrinterContext context{};
    StampPrivateHeader(devmode.get(), &context);
    StampPrivateHeader(devmode.get(), nullptr);
    StampPrivateHeader(nullptr, &context);
    for (uint8_t byte : devmode->bytes) ASSERT_EQ(byte, 0);
}

}  // namespace
}  // namespace tavl
