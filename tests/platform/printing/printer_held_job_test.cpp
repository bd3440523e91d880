// Held jobs: on a printer that holds mismatched documents, the spooler asks the printer's driver
// whether a spooled job can print before it despools it; a job the driver refuses stays in the
// queue with the driver's reason as its status text, after its application has ended, and prints
// nothing (the queue a user lists shows it); a job the driver accepts, and any job of a printer that does not hold mismatched
// documents, prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/printing/printed_page.h"
#include "platform/printing/printer_datatype.h"
#include "platform/machine/machine_control.h"
#include "platform/security/advapi32.h"
#include "platform/spooler/winspool_jobs.h"
#include "support/child_processes.h"

namespace tavl {
namespace {

constexpr char16_t kDriverFolder[] = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\";
// Interface DLLs in front of the sample's (tests/platform/fixtures/query_interface.cpp), each
// recording the questions whether a job can print in kQuestions: one gives the sample driver's
// answer, the other refuses every job.
constexpr char16_t kQueryInterface[] = u"TVQUERY.DLL";
constexpr char16_t kRefusingInterface[] = u"TVREFUSE.DLL";
constexpr char16_t kQuestions[] = u"C:\\WINDOWS\\temp\\TVQUERY.TXT";
constexpr char16_t kReason[] = u"Load A3 paper in tray 2";

class PrinterHeldJobTest : public test::PrintedPageTest {
protected:
    void SetUp() override {
        test::PrintedPageTest::SetUp();
        ASSERT_TRUE(test::SetPrinterDatatype(setup::kSamplePrinterName, u"NT EMF 1.008"));
        for (const auto& [built, name] : {std::pair{"/libtavlqueryui.so", kQueryInterface},
                                          std::pair{"/libtavlrefusingui.so", kRefusingInterface}}) {
            std::filesystem::copy_file(std::string(TAVL_BINARY_DIR) + built,
                                       machine_.HostPath(std::u16string(kDriverFolder) + name));
        }
    }
    // Ticks or clears "Hold mismatched documents" in the printer's attributes, as an administrator does.
    static bool HoldMismatched(bool hold) {
        std::u16string name = setup::kSamplePrinterName;
        PRINTER_DEFAULTSW administer{nullptr, nullptr, PRINTER_ALL_ACCESS};
        HANDLE printer = nullptr;
        if (!OpenPrinterW(name.data(), &printer, &administer)) return false;
        DWORD needed = 0;
        GetPrinterW(printer, 2, nullptr, 0, &needed);
        std::vector<BYTE> buffer(needed);
        bool set = GetPrinterW(printer, 2, buffer.data(), needed, &needed);
        if (set) {
            auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data());
            info->Attributes = hold ? info->Attributes | PRINTER_ATTRIBUTE_ENABLE_DEVQ
                                    : info->Attributes & ~static_cast<DWORD>(PRINTER_ATTRIBUTE_ENABLE_DEVQ);
            info->pDevMode = nullptr;
            set = SetPrinterW(printer, 2, buffer.data(), 0);
        }
        ClosePrinter(printer);
        return set;
    }
    // The sample driver's interface DLL replaced by the named one of the driver folder, as a driver
    // update would replace it.
    static bool InstallInterface(const std::u16string& file) {
        const std::u16string key = std::u16string(u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\"
                                                  u"Drivers\\Version-3\\") +
                                   setup::kSampleDriverName;
        HKEY driver = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_SET_VALUE, &driver) != ERROR_SUCCESS) return false;
        const LSTATUS status = RegSetValueExW(driver, u"Configuration File", 0, REG_SZ,
                                              reinterpret_cast<const BYTE*>(file.c_str()),
                                              static_cast<DWORD>((file.size() + 1) * sizeof(char16_t)));
        RegCloseKey(driver);
        return status == ERROR_SUCCESS;
    }
    // Prints one page in a process of its own, which ends then; the job's id (0 when it did not
    // spool whole), told through the process's exit status.
    static int PrintInAProcessOfItsOwn() {
        const pid_t child = test::StartChildProcess([] {
            HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, nullptr);
            if (!dc) return 0;
            DOCINFOW info{sizeof(DOCINFOW), u"Quarterly report", nullptr, nullptr, 0};
            const int job = StartDocW(dc, &info);
            const bool spooled = job > 0 && StartPage(dc) > 0 && Rectangle(dc, 100, 100, 900, 700) &&
                                 EndPage(dc) > 0 && EndDoc(dc) > 0;
            DeleteDC(dc);
            return spooled && job < 256 ? job : 0;
        });
        return child > 0 ? test::WaitChildProcess(child) : 0;
    }
    // The printer's queue as a user lists it (EnumJobsW, level 1): the records one after the other.
    static std::vector<BYTE> Queue(DWORD* jobs) {
        std::u16string name = setup::kSamplePrinterName;
        HANDLE printer = nullptr;
        std::vector<BYTE> records;
        *jobs = 0;
        if (!OpenPrinterW(name.data(), &printer, nullptr)) return records;
        DWORD needed = 0;
        EnumJobsW(printer, 0, 100, 1, nullptr, 0, &needed, jobs);
        records.resize(needed);
        if (!EnumJobsW(printer, 0, 100, 1, records.data(), needed, &needed, jobs)) records.clear();
        ClosePrinter(printer);
        return records;
    }
    // The job's record at the level, or empty when the spooler does not know the job.
    static std::vector<BYTE> Job(int jobId, DWORD level) {
        std::u16string name = setup::kSamplePrinterName;
        HANDLE printer = nullptr;
        std::vector<BYTE> record;
        if (!OpenPrinterW(name.data(), &printer, nullptr)) return record;
        DWORD needed = 0;
        GetJobW(printer, static_cast<DWORD>(jobId), level, nullptr, 0, &needed);
        record.resize(needed);
        if (needed == 0 || !GetJobW(printer, static_cast<DWORD>(jobId), level, record.data(), needed, &needed)) {
            record.clear();
        }
        ClosePrinter(printer);
        return record;
    }
};

TEST_F(PrinterHeldJobTest, AJobTheDriverRefusesWaitsInTheQueueWithTheDriversReason) {
    ASSERT_TRUE(HoldMismatched(true));
    ASSERT_TRUE(InstallInterface(kRefusingInterface));
    const int jobId = PrintInAProcessOfItsOwn();
    ASSERT_GT(jobId, 0) << "the application's document spools whole";
    EXPECT_EQ(machine_.ReadHostFile(kQuestions), "asked for TAVL Office 5000: refused\n");
    EXPECT_FALSE(JobWritten()) << "nothing reaches the printer";
    EXPECT_EQ(SpoolFiles(), 1) << "the job keeps its spool file in the queue";

    DWORD jobs = 0;
    const std::vector<BYTE> queue = Queue(&jobs);
    ASSERT_EQ(jobs, 1u) << "the job outlives the application that printed it";
    const auto* info1 = reinterpret_cast<const JOB_INFO_1W*>(queue.data());
    EXPECT_EQ(info1->JobId, static_cast<DWORD>(jobId));
    EXPECT_EQ(info1->Position, 1u);
    EXPECT_EQ(info1->Status & (JOB_STATUS_BLOCKED_DEVQ | JOB_STATUS_SPOOLING), static_cast<DWORD>(JOB_STATUS_BLOCKED_DEVQ));
    ASSERT_NE(info1->pStatus, nullptr);
    EXPECT_EQ(std::u16string(info1->pStatus), kReason);
    EXPECT_EQ(std::u16string(info1->pDocument), u"Quarterly report");
    const std::vector<BYTE> two = Job(jobId, 2);
    ASSERT_FALSE(two.empty());
    const auto* info2 = reinterpret_cast<const JOB_INFO_2W*>(two.data());
    EXPECT_TRUE(info2->Status & JOB_STATUS_BLOCKED_DEVQ);
    ASSERT_NE(info2->pStatus, nullptr);
    EXPECT_EQ(std::u16string(info2->pStatus), kReason);

    // The job goes with its printer, and its spool file with it.
    ASSERT_TRUE(machine::DeletePrinter(setup::kSamplePrinterName));
    EXPECT_EQ(SpoolFiles(), 0);
}

// The jobs that print: the driver is asked only on a printer that holds mismatched documents, and
// the sample driver accepts a job of its own device mode (asked through an interface DLL in front of
// its own, which records the question and the sample's answer).
TEST_F(PrinterHeldJobTest, AJobPrintsWhenTheDriverAcceptsItOrIsNotAsked) {
    const struct {
        const char* what;
        bool hold;
        const char16_t* interface;
        const char* questions;
    } cases[] = {
        {"the sample driver asked", true, kQueryInterface, "asked for TAVL Office 5000: prints\n"},
        {"a refusing driver not asked", false, kRefusingInterface, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(machine_.HostPath(kJobFile));
        std::filesystem::remove(machine_.HostPath(kQuestions));
        ASSERT_TRUE(HoldMismatched(c.hold));
        ASSERT_TRUE(InstallInterface(c.interface));
        const int jobId = PrintInAProcessOfItsOwn();
        ASSERT_GT(jobId, 0);
        EXPECT_EQ(machine_.ReadHostFile(kQuestions), c.questions);
        EXPECT_TRUE(JobWritten());
        EXPECT_EQ(SpoolFiles(), 0);
        EXPECT_TRUE(Job(jobId, 1).empty()) << "a printed job leaves the queue";
        DWORD jobs = 1;
        Queue(&jobs);
        EXPECT_EQ(jobs, 0u);
    }
}

}  // namespace
}  // namespace tavl
