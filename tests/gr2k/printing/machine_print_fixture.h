// The sample printer on a machine of a chosen language and Windows version, printing vector output
// directly or through an EMF spool file, and the strings its job prints read back.
#pragma once

#include <vector>

#include "gr2k/document/print_job_fixture.h"
#include "platform/machine/machine_control.h"
#include "platform/printing/printer_datatype.h"
#include "printed_runs.h"

namespace tavl::gr::test {

// A kind of machine: its ANSI code page and Windows version.
struct MachineKind {
    const char* name;
    UINT codePage;
    DWORD major, minor;
};

class MachinePrintTest : public PrintJobTest {
protected:
    void TearDown() override {
        machine::SetAnsiCodePage(1252);
        machine::SetOsVersion({});
        PrintJobTest::TearDown();
    }
    static void BecomeMachine(const MachineKind& kind) {
        machine::SetAnsiCodePage(kind.codePage);
        machine::OsVersion os;
        os.major = kind.major;
        os.minor = kind.minor;
        machine::SetOsVersion(os);
    }
    // Vector output, printed directly or through an EMF spool file.
    DEVMODEW* VectorOptions(bool spooled = false) {
        devMode_ = DevModeWith({{tavl::test::kImagePrintSetting, 0},
                                {kSettingSpoolType, spooled ? 3 : 0},
                                {kSettingExtOutputEmfSpool, spooled ? 1 : 0}});
        return AsDevMode(devMode_);
    }
    // One page of vector output drawn by draw, printed directly or through an EMF spool file (the
    // printer's datatype set so); false when the datatype cannot be set.
    template <typename Draw>
    bool PrintOnRoute(bool spooled, const char16_t* documentName, Draw draw) {
        if (!tavl::test::SetPrinterDatatype(setup::kSamplePrinterName, spooled ? u"NT EMF 1.008" : u"RAW")) return false;
        PrintOnePage(VectorOptions(spooled), documentName, draw);
        return true;
    }
    std::vector<PrintedRun> Runs() {
        RunCollector collector;
        decoder::JobStreamReader reader(collector, decoder::Ending::Whole);
        EXPECT_TRUE(reader.Read(JobBytes()));
        EXPECT_TRUE(reader.Finish());
        return collector.runs;
    }
    DriverDevModeBlock devMode_;
};

}  // namespace tavl::gr::test
