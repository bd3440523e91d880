// What the sample printer offers, as applications ask for it: DeviceCapabilitiesW for collation and
// stapling, collation kept through a merge, and the capability report handed back with a device mode.
#include <gtest/gtest.h>

#include <vector>

#include "platform/spooler/devmode.h"
#include "platform/spooler/winddiui.h"
#include "platform/windows/user32.h"
#include "platform/spooler/winspool.h"
#include "ui2k/devmode_buffers.h"
#include "ui2k/sample_printer_fixture.h"

namespace tavl::test {
namespace {

constexpr size_t kReportOffset = 317;  // the capability report of the cross-driver block, 32 bytes

class SampleCapabilities : public SamplePrinter {
protected:
    static int Ask(WORD code) { return DeviceCapabilitiesW(Name(), u"LPT1:", code, nullptr, nullptr); }
    LONG Properties(std::vector<BYTE>& output, std::vector<BYTE>* input, DWORD mode) {
        return DocumentPropertiesW(nullptr, printer_, Name(), AsDevMode(output), input ? AsDevMode(*input) : nullptr,
                                   mode);
    }
    std::vector<BYTE> CurrentDevMode() {
        std::vector<BYTE> buffer(kFullDevModeSize);
        EXPECT_EQ(Properties(buffer, nullptr, DM_OUT_BUFFER), IDOK);
        return buffer;
    }
    static DEVMODEW* AsDevMode(std::vector<BYTE>& buffer) { return reinterpret_cast<DEVMODEW*>(buffer.data()); }
};

TEST_F(SampleCapabilities, CollationIsOfferedAndStaplingIsNot) {
    EXPECT_EQ(Ask(DC_COLLATE), 1);  // the model's sort switch
    EXPECT_EQ(Ask(DC_STAPLE), 0);   // no finisher
}

TEST_F(SampleCapabilities, AMergeKeepsTheCallersCollation) {
    for (short collate : {DMCOLLATE_TRUE, DMCOLLATE_FALSE}) {
        SCOPED_TRACE(collate);
        std::vector<BYTE> input = CurrentDevMode();
        AsDevMode(input)->dmCollate = collate;
        AsDevMode(input)->dmFields |= DM_COLLATE;
        std::vector<BYTE> output(kFullDevModeSize);
        ASSERT_EQ(Properties(output, &input, DM_IN_BUFFER | DM_OUT_BUFFER), IDOK);
        EXPECT_EQ(AsDevMode(output)->dmCollate, collate);
        EXPECT_NE(AsDevMode(output)->dmFields & DM_COLLATE, 0u);
    }
}

TEST_F(SampleCapabilities, TheReportHandedBackNamesWhatTheModelOffers) {
    const std::vector<BYTE> devmode = CurrentDevMode();
    const BYTE* report = devmode.data() + kReportOffset;
    EXPECT_EQ(report[2], 0x01);  // sort type 1: sorting by the driver
    EXPECT_EQ(report[4], 0x00);  // no punch
    EXPECT_EQ(report[5], 0x00);  // no staple
    EXPECT_EQ(report[6], 0x00);
    EXPECT_EQ(report[13], 0xA6);  // output papers A4, A5, B5, Letter
    EXPECT_EQ(report[14], 0x01);  // and Legal
    EXPECT_EQ(report[15], 0x00);
}

}  // namespace
}  // namespace tavl::test
