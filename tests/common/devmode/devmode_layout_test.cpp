// Sizes, section starts and bounded field addresses of the DriverDevMode.
#include "common/devmode/devmode_layout.h"

#include <gtest/gtest.h>

#include "common/devmode/devmode_header.h"

namespace tavl {
namespace {

TEST(DevModeLayout, SizesAreTheNtLayout) {
    const struct {
        const char* name;
        uint32_t (*size)();
        uint32_t expected;
    } cases[] = {
        {"public", GetPublicDevModeSize, 220},  {"private", GetPrivateDevModeSize, 1016},
        {"full", GetFullDevModeSize, 1236},     {"printer items", GetDeviceBlockSize, 1020},
        {"buffer", GetDevModeBufferSize, 5672},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.size(), c.expected);
    }
    EXPECT_EQ(sizeof(DriverDevMode), 5672u);
}

TEST(DevModeLayout, FieldAddressesStayInsideTheBuffer) {
    DriverDevModeBlock devmode = AllocDriverDevMode();
    ASSERT_TRUE(devmode);
    SetPrivateSectionOffsets(devmode.get());
    uint8_t* base = devmode->bytes;
    const struct {
        const char* name;
        uint16_t sectionTwoStart, sectionThreeStart;
        uint8_t section;
        uint16_t offset, size;
        ptrdiff_t expected;  // offset from the buffer start, -1 for none
    } cases[] = {
        {"public field", 1236, 2256, 1, 68, 2, 68},
        {"state byte", 1236, 2256, 1, 1235, 1, 1235},
        {"printer item", 1236, 2256, 2, 10, 4, 1246},
        {"last extended byte", 1236, 2256, 3, 3415, 1, 5671},
        {"one past the end", 1236, 2256, 3, 3415, 2, -1},
        {"section 0", 1236, 2256, 0, 0, 1, -1},
        {"section 4", 1236, 2256, 4, 0, 1, -1},
        {"foreign start past the end", 0xFFFF, 0xFFFF, 2, 0, 1, -1},
        {"foreign start near the end", 1236, 5670, 3, 0, 4, -1},
        {"foreign start moves a field to the buffer's last bytes", 1236, 5668, 3, 0, 4, 5668},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DmWriteU16(devmode.get(), 363, c.sectionTwoStart);
        DmWriteU16(devmode.get(), 365, c.sectionThreeStart);
        const uint8_t* address = GetDevModeFieldAddress(devmode.get(), c.section, c.offset, c.size);
        if (c.expected < 0) {
            EXPECT_EQ(address, nullptr);
        } else {
            EXPECT_EQ(address, base + c.expected);
        }
    }
}

TEST(DevModeLayout, FixedOffsetAccessIsLittleEndianAndBounded) {
    DriverDevModeBlock devmode = AllocDriverDevMode();
    ASSERT_TRUE(devmode);
    DmWriteU32(devmode.get(), 349, 0x76697270);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(devmode->bytes + 349), 4), "priv");
    DmWriteU16(devmode.get(), 5670, 0xBEEF);
    EXPECT_EQ(DmReadU16(devmode.get(), 5670), 0xBEEF);
    // A field that would cross the end is neither written nor read.
    DmWriteU32(devmode.get(), 5670, 0x12345678);
    EXPECT_EQ(DmReadU16(devmode.get(), 5670), 0xBEEF);
    EXPECT_EQ(DmReadU32(devmode.get(), 5670), 0u);
    EXPECT_EQ(DmReadU32(nullptr, 0), 0u);
}

}  // namespace
}  // namespace tavl
