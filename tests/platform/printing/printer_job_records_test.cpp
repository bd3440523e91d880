// The spooler's queue holds a job from StartDocW until its document ends: EndDoc, AbortDoc, DeleteDC
// with the document open, or the end of the process that printed it. However many jobs a process
// prints, the queue and the registry that holds it stay as they were.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/printing/printed_page.h"
#include "platform/printing/printer_datatype.h"
#include "platform/security/advapi32.h"
#include "platform/spooler/winspool_jobs.h"
#include "support/child_processes.h"

namespace tavl {
namespace {

const std::u16string kJobsKey =
    std::u16string(u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\") + setup::kSamplePrinterName + u"\\Jobs";

class PrinterJobRecordTest : public test::PrintedPageTest {
protected:
    void SetUp() override {
        PrintedPageTest::SetUp();
        std::u16string name = setup::kSamplePrinterName;
        ASSERT_TRUE(OpenPrinterW(name.data(), &printer_, nullptr));
    }
    void TearDown() override {
        if (printer_) ClosePrinter(printer_);
    }

    // The jobs the spooler holds for the sample printer: the subkeys of its jobs key.
    static DWORD JobRecords() {
        HKEY jobs = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kJobsKey.c_str(), 0, KEY_READ, &jobs) != ERROR_SUCCESS) return 0;
        DWORD count = 0;
        const LSTATUS read = RegQueryInfoKeyW(jobs, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                                              nullptr, nullptr, nullptr, nullptr);
        RegCloseKey(jobs);
        return read == ERROR_SUCCESS ? count : 0xFFFFFFFF;
    }

    // The status GetJobW reports for the job; -1 when the spooler does not know the job.
    long JobStatus(int jobId) const {
        alignas(JOB_INFO_1W) BYTE buffer[2048] = {};
        DWORD needed = 0;
        if (!GetJobW(printer_, static_cast<DWORD>(jobId), 1, buffer, sizeof buffer, &needed)) return -1;
        return static_cast<long>(reinterpret_cast<const JOB_INFO_1W*>(buffer)->Status);
    }

    // Starts a document with one page drawn; the job id, or 0.
    static int StartJob(HDC dc, const char16_t* name) {
        DOCINFOW info{sizeof(DOCINFOW), name, nullptr, nullptr, 0};
        const int job = StartDocW(dc, &info);
        if (job <= 0 || StartPage(dc) <= 0 || !Rectangle(dc, 100, 100, 900, 700) || EndPage(dc) <= 0) return 0;
        return job;
    }

    std::uintmax_t RegistryText() const { return std::filesystem::file_size(machine_.Root() + "/registry/HKLM.reg"); }
    std::uintmax_t RegistryFiles() const {
        const std::string log = machine_.Root() + "/registry/HKLM.log";
        return RegistryText() + (std::filesystem::exists(log) ? std::filesystem::file_size(log) : 0);
    }

    HANDLE printer_ = nullptr;
};

// Each way a document ends takes the job out of the queue, printed directly or spooled as EMF.
TEST_F(PrinterJobRecordTest, AJobLeavesTheQueueWhenItsDocumentEnds) {
    enum class Ending { EndDoc, AbortDoc, DeleteDC };
    for (const char16_t* datatype : {u"RAW", u"NT EMF 1.008"}) {
        ASSERT_TRUE(test::SetPrinterDatatype(setup::kSamplePrinterName, datatype));
        for (Ending ending : {Ending::EndDoc, Ending::AbortDoc, Ending::DeleteDC}) {
            SCOPED_TRACE(testing::Message() << "ending " << static_cast<int>(ending) << ", data type "
                                            << (datatype[0] == u'R' ? "RAW" : "EMF"));
            HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, nullptr);
            ASSERT_NE(dc, nullptr);
            const int job = StartJob(dc, u"Quarterly report");
            ASSERT_GT(job, 0);
            EXPECT_EQ(JobStatus(job), JOB_STATUS_SPOOLING);
            EXPECT_EQ(JobRecords(), 1u);
            switch (ending) {
            case Ending::EndDoc: EXPECT_GT(EndDoc(dc), 0); break;
            case Ending::AbortDoc: EXPECT_EQ(AbortDoc(dc), 1); break;
            case Ending::DeleteDC: break;
            }
            EXPECT_TRUE(DeleteDC(dc));
            EXPECT_EQ(JobStatus(job), -1);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
            EXPECT_EQ(JobRecords(), 0u);
        }
    }
}

// A process killed with its document open leaves its job in the queue until the spooler next starts
// a job for the printer, which finds the process gone; a job of a process still running stays.
TEST_F(PrinterJobRecordTest, AJobOfAProcessThatEndedLeavesTheQueue) {
    test::ForkSignal started;
    test::ForkSignal release;
    int killedJob = 0;
    int pipeEnds[2] = {-1, -1};
    ASSERT_EQ(pipe(pipeEnds), 0);
    auto printing = [&](bool announce) {
        return test::StartChildProcess([&, announce] {
            HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, nullptr);
            const int job = dc ? StartJob(dc, u"Left open") : 0;
            if (announce && write(pipeEnds[1], &job, sizeof job) != static_cast<ssize_t>(sizeof job)) return 1;
            started.Send();
            release.Wait();
            return 0;
        });
    };
    const pid_t killed = printing(true);
    ASSERT_GT(killed, 0);
    ASSERT_TRUE(started.Wait());
    ASSERT_EQ(read(pipeEnds[0], &killedJob, sizeof killedJob), static_cast<ssize_t>(sizeof killedJob));
    ASSERT_GT(killedJob, 0);
    kill(killed, SIGKILL);
    test::WaitChildProcess(killed);
    const pid_t running = printing(false);
    ASSERT_GT(running, 0);
    ASSERT_TRUE(started.Wait());
    // The running process's job start found the killed process's job and let it go.
    EXPECT_EQ(JobStatus(killedJob), -1);
    EXPECT_EQ(JobRecords(), 1u);
    HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    const int job = StartJob(dc, u"Alongside");
    ASSERT_GT(job, 0);
    EXPECT_EQ(JobRecords(), 2u);
    EXPECT_GT(EndDoc(dc), 0);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(JobRecords(), 1u);
    release.Send();
    EXPECT_EQ(test::WaitChildProcess(running), 0);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

// 2,000 jobs of one process: the queue is empty after each, and after the first hundred the
// registry's text does not grow (its change log is folded into it as it grows, whatever the number
// of jobs).
TEST_F(PrinterJobRecordTest, TwoThousandJobsLeaveTheQueueAndTheRegistryAsTheyWere) {
    // Without the status utility the driver starts at each document, a job is quick to print.
    constexpr char16_t kStatusUtility[] = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\TVK7K1Z1.exe";
    ASSERT_TRUE(std::filesystem::remove(machine_.HostPath(kStatusUtility)));
    HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    std::uintmax_t textAfterAHundred = 0;
    for (int count = 1; count <= 2000; ++count) {
        DOCINFOW info{sizeof(DOCINFOW), u"One of many", nullptr, nullptr, 0};
        ASSERT_GT(StartDocW(dc, &info), 0) << count;
        ASSERT_GT(EndDoc(dc), 0) << count;
        if (count % 100 == 0) {
            EXPECT_EQ(JobRecords(), 0u) << count;
        }
        if (count == 100) textAfterAHundred = RegistryText();
    }
    EXPECT_TRUE(DeleteDC(dc));
    const std::uintmax_t text = RegistryText();
    EXPECT_LE(text, textAfterAHundred + 1024);
    // The change log waits to be folded until it outgrows the text (at least 64 KiB).
    EXPECT_LE(RegistryFiles(), text + std::max<std::uintmax_t>(text, 64 * 1024) + 4096);
}

}  // namespace
}  // namespace tavl
