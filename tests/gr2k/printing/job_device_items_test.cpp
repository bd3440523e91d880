// What an application's job tells the printer beyond the application's own device mode: two-sided
// printing only when the device has its duplex unit, and the job values the job-control library
// keeps for the printer. Printed through a printer context on the sample printer as the machine
// setup leaves it, and the job decoded.
#include <gtest/gtest.h>

#include <string>

#include "common/bidi/bidi_query.h"
#include "common/job_control/job_control_items.h"
#include "gr2k/document/print_job_fixture.h"
#include "platform/gdi/wingdi_printing.h"
#include "platform/machine/machine_control.h"
#include "platform/spooler/winspool.h"
#include "printer_initialize.h"
#include "support/job_control_values.h"

namespace tavl::gr::test {
namespace {

constexpr char16_t kDeviceDescription[] = u"C:\\WINDOWS\\system32\\TavlDevices.ini";

class JobDeviceItems : public PrintJobTest {
protected:
    void SetUp() override {
        PrintJobTest::SetUp();
        std::string report;
        ASSERT_TRUE(setup::InitializePrinter(setup::kSamplePrinterName, report)) << report;
    }
    // The device reports what the description says, and the driver asks it.
    void AskDevice(const std::string& description) {
        ASSERT_TRUE(machine_.WriteHostFile(kDeviceDescription, "[TAVL Office 5000]\r\n" + description));
        ASSERT_EQ(RefreshDeviceConfigQuiet(context_), 1);
    }
};

// An application asks for long-edge two-sided printing in its device mode; the printer is told to
// print two-sided only when its device has the duplex unit.
TEST_F(JobDeviceItems, TwoSidedOnlyWithTheDuplexUnit) {
    const struct {
        const char* name;
        const char* options;
        bool twoSided;
    } devices[] = {
        {"with the duplex unit", "Options=1,105\r\n", true},
        {"without the duplex unit", "Options=105\r\n", false},
    };
    for (const auto& device : devices) {
        SCOPED_TRACE(device.name);
        AskDevice(std::string("Model=TAVL Office 5000\r\nTrays=3,4\r\nTrayPapers=2,1\r\nTrayMedia=1,1\r\n") + device.options);
        DriverDevModeBlock devMode = DevModeWith({});
        DEVMODEW* options = AsDevMode(devMode);
        options->dmFields |= DM_DUPLEX;
        options->dmDuplex = DMDUP_VERTICAL;
        const std::string job = PrintOnePage(options);
        const std::string header = job.substr(0, 4000);
        EXPECT_EQ(job.find("@PJL SET DUPLEX = ON \r\n") != std::string::npos, device.twoSided) << header;
        EXPECT_EQ(job.find("@PJL SET BINDING = LEFT \r\n") != std::string::npos, device.twoSided) << header;
        if (!device.twoSided) {
            EXPECT_NE(job.find("@PJL SET DUPLEX = OFF \r\n"), std::string::npos) << header;
        }
    }
}

// The job-control library, through its own interface, keeps a user code, an owner and a document
// name for the printer; the next job carries each in its header. Its passwords never appear in a
// job.
TEST_F(JobDeviceItems, TheJobControlLibrarysValuesReachTheJob) {
    ASSERT_NO_FATAL_FAILURE((tavl::test::KeepJobControlValues(
        setup::kSamplePrinterName, {{kJobItemUserCode, u"4711"},
                                    {kJobItemOwnerName, u"Hanna Bauer"},
                                    {kJobItemDocumentName, u"Quarterly"},
                                    {kJobItemPassword, u"2468"},
                                    {kJobItemStoredPassword, u"1357"}})));

    DriverDevModeBlock devMode = DevModeWith({});
    const std::string job = PrintOnePage(AsDevMode(devMode));
    const std::string header = job.substr(0, 4000);
    EXPECT_NE(job.find("@PJL SET USERCODE = \"4711\" \r\n"), std::string::npos) << header;
    EXPECT_NE(job.find("@PJL SET OWNERNAME = \"Hanna Bauer\" \r\n"), std::string::npos) << header;
    EXPECT_NE(job.find("@PJL SET DOCUMENTNAME = \"Quarterly\" \r\n"), std::string::npos) << header;
    EXPECT_EQ(job.find("2468"), std::string::npos);
    EXPECT_EQ(job.find("1357"), std::string::npos);
}

// The job-control library keeps a Japanese owner and document name: the job carries them in
// Shift-JIS, as its name, on a Western machine as on a Japanese one, and the decoder shows them
// whole; a character Shift-JIS lacks becomes '?' rather than a Latin byte inside the header.
TEST_F(JobDeviceItems, TheJobControlLibrarysNamesGoInShiftJisOnEveryMachine) {
    const struct {
        UINT codePage;
        std::u16string owner, document;
        const char* ownerShown;  // as the decoder prints it, UTF-8 from Shift-JIS
        const char* documentShown;
    } cases[] = {
        {1252, u"\u5c71\u7530\u82b1\u5b50", u"\u9031\u5831", "山田花子", "週報"},
        {932, u"\u5c71\u7530\u82b1\u5b50", u"\u9031\u5831", "山田花子", "週報"},
        {1252, u"M\u00fcller", u"Caf\u00e9", "M?ller", "Caf?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ownerShown);
        machine::SetAnsiCodePage(c.codePage);
        ASSERT_NO_FATAL_FAILURE((tavl::test::KeepJobControlValues(
            setup::kSamplePrinterName, {{kJobItemOwnerName, c.owner}, {kJobItemDocumentName, c.document}})));

        DriverDevModeBlock devMode = DevModeWith({});
        const std::string job = PrintOnePage(AsDevMode(devMode));
        const std::string text = DecodedJob().text;
        EXPECT_NE(text.find(std::string("@PJL SET OWNERNAME = \"") + c.ownerShown + "\""), std::string::npos)
            << text.substr(0, 3000);
        EXPECT_NE(text.find(std::string("@PJL SET DOCUMENTNAME = \"") + c.documentShown + "\""), std::string::npos)
            << text.substr(0, 3000);
        const size_t owner = job.find("@PJL SET OWNERNAME");
        ASSERT_NE(owner, std::string::npos);
        EXPECT_EQ(job.substr(owner, job.find('\n', owner) - owner).find('\xfc'), std::string::npos)
            << "no Latin byte in the Shift-JIS header";
    }
    machine::SetAnsiCodePage(1252);
}

}  // namespace
}  // namespace tavl::gr::test
