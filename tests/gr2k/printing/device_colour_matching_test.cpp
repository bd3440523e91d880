// Colour matching on a printer context of the sample printer: an application that asks for it by
// the device reaches the renderer's colour-transform hooks through GDI, which the platform's
// colour management records; any other request leaves colours to the system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gr2k/document/print_job_fixture.h"
#include "platform/engine/icm.h"
#include "platform/gdi/wingdi_icm.h"
#include "platform/gdi/wingdi_printing.h"

namespace tavl::gr::test {
namespace {

using Calls = std::vector<std::string>;

// The renderer opens the printer's output profile (132 bytes, from memory, for reading) and makes
// its transform without a target profile in the best mode; deleting it closes both.
const Calls kCreated = {"OpenColorProfileW 2 132 1", "CreateColorTransformW 0 3"};
const Calls kDeleted = {"DeleteColorTransform", "CloseColorProfile"};

Calls Joined(Calls first, const Calls& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

class DeviceColourMatchingTest : public PrintJobTest {
protected:
    void SetUp() override {
        PrintJobTest::SetUp();
        engine::ClearColourManagementCalls();
    }
    // A printer context for a device mode with the ICM method and the driver's colour-matching
    // settings (130 matching on, 131 matching by the driver).
    HDC CreateContext(DWORD icmMethod, LONG_PTR matching, LONG_PTR matchingType) {
        DriverDevModeBlock devMode = DevModeWith({{kSettingColorMatching, matching}, {kSettingIcmType, matchingType}});
        DEVMODEW* options = AsDevMode(devMode);
        options->dmFields |= DM_ICMMETHOD;
        options->dmICMMethod = icmMethod;
        return CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, options);
    }
    static void PrintPage(HDC dc) {
        DOCINFOW info{sizeof(DOCINFOW), u"Matched", nullptr, nullptr, 0};
        ASSERT_GT(StartDocW(dc, &info), 0);
        ASSERT_GT(StartPage(dc), 0);
        EXPECT_TRUE(Rectangle(dc, 100, 100, 500, 500));
        ASSERT_GT(EndPage(dc), 0);
        EXPECT_EQ(EndDoc(dc), 1);
    }
};

// A device mode asking for matching by the device turns ICM on from the start: the renderer makes
// its transform, the document prints, and turning ICM off and on again deletes and remakes it;
// deleting the context deletes the last one.
TEST_F(DeviceColourMatchingTest, TheDeviceMakesAndDeletesTheTransform) {
    HDC dc = CreateContext(DMICMMETHOD_DEVICE, 1, 1);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(SetICMMode(dc, ICM_QUERY), ICM_ON);
    EXPECT_EQ(engine::ColourManagementCalls(), kCreated);
    ASSERT_NO_FATAL_FAILURE(PrintPage(dc));
    EXPECT_NE(SetICMMode(dc, ICM_OFF), 0);
    EXPECT_EQ(SetICMMode(dc, ICM_QUERY), ICM_OFF);
    EXPECT_EQ(engine::ColourManagementCalls(), Joined(kCreated, kDeleted));
    EXPECT_EQ(engine::OpenColourHandles(), 0u);
    engine::ClearColourManagementCalls();
    EXPECT_NE(SetICMMode(dc, ICM_ON), 0);
    EXPECT_NE(SetICMMode(dc, ICM_ON), 0);  // already on: one transform
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(engine::ColourManagementCalls(), Joined(kCreated, kDeleted));
    EXPECT_EQ(engine::OpenColourHandles(), 0u);
    EXPECT_EQ(DecodedJob().pages, 1u);
}

// Without the device mode's request, or without the driver's colour matching, an application's
// SetICMMode turns ICM on for the system's matching and the renderer is not asked.
TEST_F(DeviceColourMatchingTest, OtherRequestsLeaveColoursToTheSystem) {
    struct Case {
        const char* what;
        DWORD icmMethod;
        LONG_PTR matching, matchingType;
    };
    const Case cases[] = {
        {"no ICM in the device mode", DMICMMETHOD_NONE, 1, 1},
        {"matching by the system", DMICMMETHOD_SYSTEM, 1, 1},
        {"the driver's matching off", DMICMMETHOD_DEVICE, 0, 1},
        {"the driver's matching left to the system", DMICMMETHOD_DRIVER, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HDC dc = CreateContext(c.icmMethod, c.matching, c.matchingType);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(SetICMMode(dc, ICM_QUERY), c.icmMethod == DMICMMETHOD_NONE ? ICM_OFF : ICM_ON);
        EXPECT_NE(SetICMMode(dc, ICM_ON), 0);
        EXPECT_EQ(SetICMMode(dc, ICM_QUERY), ICM_ON);
        ASSERT_NO_FATAL_FAILURE(PrintPage(dc));
        EXPECT_TRUE(DeleteDC(dc));
        EXPECT_EQ(engine::ColourManagementCalls(), Calls{});
    }
}

TEST_F(DeviceColourMatchingTest, SetIcmModeRefusesOtherContextsAndModes) {
    HDC dc = CreateContext(DMICMMETHOD_NONE, 0, 0);
    ASSERT_NE(dc, nullptr);
    SetLastError(0xdeadbeef);
    EXPECT_EQ(SetICMMode(dc, 7), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(DeleteDC(dc));
    SetLastError(0xdeadbeef);
    EXPECT_EQ(SetICMMode(dc, ICM_ON), 0);  // the context is gone
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
}  // namespace tavl::gr::test
