// The spooler's queue holds a job from StartDocW until its document ends: EndDoc, AbortDoc, DeleteDC
// with the document open, or the end of the process that printed it. However many jobs a process
// prints, the queue and the registry stay as they were; a job keeps its document's name cut as a job
// name is, and a user's open jobs never reach the machine's registry.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/printing/printed_page.h"
#include "platform/printing/printer_datatype.h"
#include "platform/security/advapi32.h"
#include "platform/spooler/winspool_jobs.h"
#include "support/child_processes.h"
#include "support/emulated_users.h"

namespace tavl {
namespace {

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

    // The spooler's job records (a file per job in its store of the machine root), and their bytes.
    std::string JobStore() const { return machine_.Root() + "/spooler/jobs"; }
    DWORD JobRecords() const { return static_cast<DWORD>(JobRecordSizes().size()); }
    std::vector<std::uintmax_t> JobRecordSizes() const {
        std::vector<std::uintmax_t> sizes;
        if (!std::filesystem::exists(JobStore())) return sizes;
        for (const auto& entry : std::filesystem::directory_iterator(JobStore())) {
            const std::string name = entry.path().filename();
            if (name.find_first_not_of("0123456789") == std::string::npos) sizes.push_back(entry.file_size());
        }
        return sizes;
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

    // The machine's registry files: its text and its change log (0 for a file not written yet).
    std::uintmax_t RegistryFile(const char* name) const {
        const std::string path = machine_.Root() + "/registry/" + name;
        return std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0;
    }
    std::uintmax_t RegistryText() const { return RegistryFile("HKLM.reg"); }
    std::uintmax_t RegistryFiles() const { return RegistryText() + RegistryFile("HKLM.log"); }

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

// alice keeps documents of 2 million characters open: each job keeps its name cut as a job name is
// (16,383 units, never half a surrogate pair), its record stays small, and the machine's registry,
// which every program reads, does not grow by a byte.
TEST_F(PrinterJobRecordTest, ALongDocumentNameIsCutAndStaysOutOfTheRegistry) {
    ASSERT_TRUE(test::CreateProfiles({test::kAlice}));
    ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    const std::uintmax_t registryBefore = RegistryFiles();
    test::ActAs(test::kAlice);
    constexpr size_t kKept = 16383;
    std::u16string plain(2'000'000, u'a');
    std::u16string pairAtTheCut = plain;
    pairAtTheCut[kKept - 1] = 0xD83D;  // a pair whose low half would be the first unit cut off
    pairAtTheCut[kKept] = 0xDE00;
    struct Case {
        const std::u16string* name;
        size_t kept;
    };
    const Case cases[] = {{&plain, kKept}, {&pairAtTheCut, kKept - 1}, {&plain, kKept}, {&plain, kKept}};
    std::vector<HDC> open;
    for (const Case& one : cases) {
        HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, nullptr);
        ASSERT_NE(dc, nullptr);
        open.push_back(dc);
        const int job = StartJob(dc, one.name->c_str());
        ASSERT_GT(job, 0);
        std::vector<BYTE> info(1 << 16);
        DWORD needed = 0;
        ASSERT_TRUE(GetJobW(printer_, static_cast<DWORD>(job), 1, info.data(), static_cast<DWORD>(info.size()), &needed));
        const std::u16string document = reinterpret_cast<const JOB_INFO_1W*>(info.data())->pDocument;
        EXPECT_EQ(document, one.name->substr(0, one.kept));
    }
    EXPECT_EQ(RegistryFiles(), registryBefore);
    const std::vector<std::uintmax_t> sizes = JobRecordSizes();
    EXPECT_EQ(sizes.size(), std::size(cases));
    for (std::uintmax_t size : sizes) EXPECT_LE(size, 2 * kKept + 1024);
    for (HDC dc : open) {
        EXPECT_GT(EndDoc(dc), 0);
        EXPECT_TRUE(DeleteDC(dc));
    }
    EXPECT_EQ(JobRecords(), 0u);
}

// A machine that printed before job records had a store of their own keeps their leftovers in the
// printer's "Jobs" key (here a document name of a million characters, 2 MB): the next job drops the
// key, and the hive folded again is back to its size but for what a first print writes.
TEST_F(PrinterJobRecordTest, LeftoverRegistryJobsGoAtTheNextJob) {
    ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    const std::uintmax_t before = RegistryText();
    const std::u16string jobs = std::u16string(u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\") +
                                setup::kSamplePrinterName + u"\\Jobs";
    HKEY left = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (jobs + u"\\5").c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &left,
                              nullptr),
              ERROR_SUCCESS);
    const std::u16string name(1'000'000, u'a');
    ASSERT_EQ(RegSetValueExW(left, u"Document", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                             static_cast<DWORD>((name.size() + 1) * 2)),
              ERROR_SUCCESS);
    RegCloseKey(left);
    HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    ASSERT_GT(StartJob(dc, u"After"), 0);
    EXPECT_GT(EndDoc(dc), 0);
    EXPECT_TRUE(DeleteDC(dc));
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, jobs.c_str(), 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    EXPECT_LE(RegistryText(), before + 64 * 1024);
}

// A job record that does not read whole (cut short, the earlier format, a name past its bound or longer
// than the bytes left, bytes after its end, past the size read) is no job: GetJobW does not report
// it, and the next job starts as well. The record as the spooler wrote it reads again.
TEST_F(PrinterJobRecordTest, ARecordThatDoesNotReadWholeIsNoJob) {
    HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    const int job = StartJob(dc, u"Quarterly report");
    ASSERT_GT(job, 0);
    const std::string path = JobStore() + "/" + std::to_string(job);
    std::ifstream in(path, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    ASSERT_GT(whole.size(), 28u);
    // "Quarterly report" is the last name, before the empty status text.
    const size_t documentCount = whole.size() - 4 - 2 * 16 - 4;
    auto withCount = [&](uint32_t count) {
        std::string bytes = whole;
        std::memcpy(bytes.data() + documentCount, &count, sizeof count);
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"the earlier format with a status text", "TAVLJOB1" + whole.substr(8)},
        {"cut short", whole.substr(0, whole.size() - 1)},
        {"a byte after its end", whole + '\0'},
        {"a name longer than the bytes left", withCount(17)},
        {"a name past its bound", withCount(16384)},
        {"past the size read", whole + std::string(64 * 1024, 'a')},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << one.bytes;
        EXPECT_EQ(JobStatus(job), -1);
    }
    // A job an older build queued, whose record has no status text, is still the job it was.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "TAVLJOB1" + whole.substr(8, whole.size() - 12);
    EXPECT_EQ(JobStatus(job), JOB_STATUS_SPOOLING);
    HDC other = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    const int next = StartJob(other, u"Next");
    EXPECT_GT(next, 0);
    EXPECT_EQ(JobStatus(next), JOB_STATUS_SPOOLING);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << whole;
    EXPECT_EQ(JobStatus(job), JOB_STATUS_SPOOLING);
    for (HDC open : {dc, other}) {
        EXPECT_GT(EndDoc(open), 0);
        EXPECT_TRUE(DeleteDC(open));
    }
    EXPECT_EQ(JobRecords(), 0u);
}

}  // namespace
}  // namespace tavl
