// Job ids belong to the machine: two processes printing on one machine at the same time get jobs of
// their own, with spool files of their own, and both documents print.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/printing/printed_page.h"
#include "platform/printing/printer_datatype.h"
#include "platform/spooler/winspool_jobs.h"
#include "support/child_processes.h"
#include "support/event_waits.h"

namespace tavl {
namespace {

class PrinterJobIdTest : public test::PrintedPageTest {
protected:
    // A host file one process leaves for the other to see.
    std::string Mark(const std::string& name) const { return machine_.HostPath(u"C:\\") + "/" + name; }

    // Waits until the other process has left the mark.
    static bool WaitForMark(const std::string& path) {
        return test::WaitUntil([&] { return std::filesystem::exists(path); });
    }

    // The document name the spooler keeps for the job, or "" when it has no such job.
    static std::u16string JobDocument(DWORD jobId) {
        std::u16string name = setup::kSamplePrinterName;
        HANDLE printer = nullptr;
        if (!OpenPrinterW(name.data(), &printer, nullptr)) return {};
        alignas(JOB_INFO_1W) BYTE buffer[2048] = {};
        DWORD needed = 0;
        std::u16string document;
        if (GetJobW(printer, jobId, 1, buffer, sizeof buffer, &needed)) {
            const auto* info = reinterpret_cast<const JOB_INFO_1W*>(buffer);
            if (info->pDocument) document = info->pDocument;
        }
        ClosePrinter(printer);
        return document;
    }

    // One process's job: a spooled page whose document stays open until both processes have
    // started theirs; the first process then ends its document, the second after it (the output
    // plug-in writes every job to the one job file).
    bool PrintAlongside(int index) {
        HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, nullptr);
        if (!dc) return false;
        const std::u16string name = index == 0 ? u"First process" : u"Second process";
        DOCINFOW info{sizeof(DOCINFOW), name.c_str(), nullptr, nullptr, 0};
        const int job = StartDocW(dc, &info);
        // The spooler holds the job while its document is open.
        bool printed = job > 0 && JobDocument(static_cast<DWORD>(job)) == name;
        printed = printed && StartPage(dc) > 0 && Rectangle(dc, 100, 100, 1000, 600) && EndPage(dc) > 0;
        std::ofstream(Mark("started" + std::to_string(index))) << job;
        printed = printed && WaitForMark(Mark("started" + std::to_string(1 - index)));
        if (index == 1) printed = printed && WaitForMark(Mark("ended0"));
        printed = printed && EndDoc(dc) > 0;
        std::ofstream(Mark("ended" + std::to_string(index))) << printed;
        return DeleteDC(dc) && printed;
    }
};

TEST_F(PrinterJobIdTest, TwoProcessesPrintingAtOnceGetJobsOfTheirOwn) {
    ASSERT_TRUE(test::SetPrinterDatatype(setup::kSamplePrinterName, u"NT EMF 1.008"));
    EXPECT_TRUE(test::RunInChildProcesses(2, [&](int index) { return PrintAlongside(index); }));
    int jobs[2] = {};
    for (int index = 0; index < 2; ++index) {
        std::ifstream(Mark("started" + std::to_string(index))) >> jobs[index];
        EXPECT_GT(jobs[index], 0) << "process " << index;
    }
    EXPECT_NE(jobs[0], jobs[1]);
    // Both documents have ended: their jobs have left the queue.
    EXPECT_EQ(JobDocument(static_cast<DWORD>(jobs[0])), u"");
    EXPECT_EQ(JobDocument(static_cast<DWORD>(jobs[1])), u"");
    // This process's next job comes after both on the same count.
    HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    DOCINFOW info{sizeof(DOCINFOW), u"Third", nullptr, nullptr, 0};
    const int job = StartDocW(dc, &info);
    EXPECT_GT(job, std::max(jobs[0], jobs[1]));
    EXPECT_EQ(AbortDoc(dc), 1);
    EXPECT_TRUE(DeleteDC(dc));
}

}  // namespace
}  // namespace tavl
