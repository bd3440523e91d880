// Where the jobs of applications printing through GDI go: without the output plug-in's settings
// each job is kept in a file of its own in the spool folder, named by its job id; a job file named
// in the settings holds a whole job, the last one ended, whatever other processes print at the
// same time; an aborted document leaves no job.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "job_stream_decoder.h"
#include "machine_setup.h"
#include "platform/base/kernel32.h"
#include "platform/gdi/wingdi_printing.h"
#include "support/child_processes.h"
#include "support/event_waits.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using test::kSpoolFolder;
constexpr char16_t kSampleJobFile[] = u"C:\\sample.tavl";

class PrintedJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string report;
        ASSERT_TRUE(setup::InstallSamplePrinter(report)) << report;
        char16_t folder[MAX_PATH] = {};
        const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        ASSERT_GT(length, 0u);
        pluginIni_ = std::u16string(folder, length) + u"\\TVK7J123.ini";
    }

    void NameJobFile() { ASSERT_TRUE(WritePrivateProfileStringW(u"Output", u"JobFile", kSampleJobFile, pluginIni_.c_str())); }

    // Starts a document of the given pages (each with a rectangle); the job id, or 0.
    static int StartJob(HDC dc, const char16_t* name, int pages) {
        DOCINFOW info{sizeof(DOCINFOW), name, nullptr, nullptr, 0};
        const int job = StartDocW(dc, &info);
        for (int page = 0; page < pages && job > 0; ++page) {
            if (StartPage(dc) <= 0 || !Rectangle(dc, 100 + 50 * page, 100, 900, 700) || EndPage(dc) <= 0) return 0;
        }
        return job;
    }
    // Prints a whole document; its job id, or 0 when a step failed.
    static int Print(const char16_t* name, int pages) {
        HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, nullptr);
        if (!dc) return 0;
        int job = StartJob(dc, name, pages);
        if (job > 0 && EndDoc(dc) <= 0) job = 0;
        return DeleteDC(dc) ? job : 0;
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }
    std::string SpoolFile(int jobId) const {
        char name[32];
        std::snprintf(name, sizeof name, "/%05d.tavl", jobId);
        return machine_.HostPath(kSpoolFolder) + name;
    }
    // The files of the spool folder.
    std::vector<std::string> SpoolFolderFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(machine_.HostPath(kSpoolFolder))) {
            names.push_back(entry.path().filename());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Whether bytes are one whole job of the document (its name in the job-name packet) with its
    // pages.
    static testing::AssertionResult WholeJob(const std::string& bytes, const std::string& document, size_t pages) {
        const decoder::DecodeResult decoded = decoder::DecodeJobStream(bytes);
        if (!decoded.ok) {
            return testing::AssertionFailure() << "the job does not decode (" << bytes.size() << " bytes): "
                                               << decoded.fault << " at " << decoded.faultOffset;
        }
        if (decoded.pages != pages) return testing::AssertionFailure() << decoded.pages << " pages";
        if (bytes.find(document) == std::string::npos) return testing::AssertionFailure() << "not " << document;
        return testing::AssertionSuccess();
    }

    test::TestMachine machine_;
    std::u16string pluginIni_;
};

// An application on a machine whose plug-in has no settings (as tavl-machine-setup leaves it)
// finds its job in the spool folder under the job id StartDocW gave it.
TEST_F(PrintedJobTest, AnApplicationWithoutPluginSettingsFindsItsJob) {
    ASSERT_EQ(GetFileAttributesW(pluginIni_.c_str()), INVALID_FILE_ATTRIBUTES);
    const int first = Print(u"Letter to the bank", 2);
    ASSERT_GT(first, 0);
    const int second = Print(u"Shopping list", 1);
    ASSERT_GT(second, 0);
    EXPECT_TRUE(WholeJob(ReadFile(SpoolFile(first)), "Letter to the bank", 2));
    EXPECT_TRUE(WholeJob(ReadFile(SpoolFile(second)), "Shopping list", 1));
    EXPECT_EQ(SpoolFolderFiles().size(), 2u);
}

// Two processes printing at once each find their whole job, each in its own file.
TEST_F(PrintedJobTest, TwoProcessesPrintingAtOnceKeepBothJobs) {
    const std::string marks = machine_.HostPath(u"C:\\");
    auto mark = [&](const std::string& name) { return marks + "/" + name; };
    ASSERT_TRUE(test::RunInChildProcesses(2, [&](int index) {
        HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, nullptr);
        if (!dc) return false;
        const int job = StartJob(dc, index == 0 ? u"First process" : u"Second process", 2 + index);
        std::ofstream(mark("job" + std::to_string(index))) << job;
        // Both documents are open before either ends.
        const std::string other = mark("job" + std::to_string(1 - index));
        const bool otherStarted = test::WaitUntil([&] { return std::filesystem::exists(other); });
        const bool ended = job > 0 && otherStarted && EndDoc(dc) > 0;
        return DeleteDC(dc) && ended;
    }));
    for (int index = 0; index < 2; ++index) {
        int job = 0;
        std::ifstream(mark("job" + std::to_string(index))) >> job;
        ASSERT_GT(job, 0);
        EXPECT_TRUE(WholeJob(ReadFile(SpoolFile(job)), index == 0 ? "First process" : "Second process", 2 + index))
            << "process " << index;
    }
}

// The named job file of the tools: while one process's document is open, another process prints a
// whole job into it; the first job, when it ends, replaces it whole. At no time does the file hold a
// job cut short or two jobs mixed.
TEST_F(PrintedJobTest, TwoProcessesPrintingAtOnceIntoTheNamedFileEachLeaveTheirWholeJob) {
    NameJobFile();
    ASSERT_TRUE(machine_.WriteHostFile(kSampleJobFile, "the job before"));
    test::ForkSignal started;
    test::ForkSignal release;
    const pid_t first = test::StartChildProcess([&] {
        HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, nullptr);
        const int job = dc ? StartJob(dc, u"First process", 2) : 0;
        started.Send();
        release.Wait();
        const bool ended = job > 0 && EndDoc(dc) > 0;
        return DeleteDC(dc) && ended ? 0 : 1;
    });
    ASSERT_GT(first, 0);
    ASSERT_TRUE(started.Wait());
    // The open document is nowhere to be seen.
    EXPECT_EQ(machine_.ReadHostFile(kSampleJobFile), "the job before");
    const pid_t second = test::StartChildProcess([&] { return Print(u"Second process", 1) > 0 ? 0 : 1; });
    ASSERT_GT(second, 0);
    EXPECT_EQ(test::WaitChildProcess(second), 0);
    EXPECT_TRUE(WholeJob(machine_.ReadHostFile(kSampleJobFile), "Second process", 1));
    release.Send();
    EXPECT_EQ(test::WaitChildProcess(first), 0);
    EXPECT_TRUE(WholeJob(machine_.ReadHostFile(kSampleJobFile), "First process", 2));
}

// A document aborted (AbortDoc, or DeleteDC with the document open) leaves no job: the named file
// keeps the job before, and without settings the spool folder gets nothing.
TEST_F(PrintedJobTest, AnAbortedDocumentLeavesNoJob) {
    for (bool named : {true, false}) {
        SCOPED_TRACE(named ? "named job file" : "spool folder");
        if (named) {
            NameJobFile();
            ASSERT_TRUE(machine_.WriteHostFile(kSampleJobFile, "the job before"));
        } else {
            ASSERT_TRUE(WritePrivateProfileStringW(u"Output", nullptr, nullptr, pluginIni_.c_str()));
        }
        for (bool aborted : {true, false}) {
            HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, nullptr);
            ASSERT_NE(dc, nullptr);
            ASSERT_GT(StartJob(dc, u"Never mind", 2), 0);
            if (aborted) {
                EXPECT_EQ(AbortDoc(dc), 1);
            }
            EXPECT_TRUE(DeleteDC(dc));
        }
        if (named) {
            EXPECT_EQ(machine_.ReadHostFile(kSampleJobFile), "the job before");
        }
        EXPECT_EQ(SpoolFolderFiles(), std::vector<std::string>{});
    }
}

// A document with no pages hands the plug-in nothing: the named file keeps the job before (the
// tools read it still), and without settings the spool folder gets no empty file.
TEST_F(PrintedJobTest, ADocumentWithNoPagesLeavesTheJobBefore) {
    for (bool named : {true, false}) {
        SCOPED_TRACE(named ? "named job file" : "spool folder");
        if (named) {
            NameJobFile();
            ASSERT_TRUE(machine_.WriteHostFile(kSampleJobFile, "the job before"));
        } else {
            ASSERT_TRUE(WritePrivateProfileStringW(u"Output", nullptr, nullptr, pluginIni_.c_str()));
        }
        EXPECT_GT(Print(u"Nothing to print", 0), 0);
        if (named) {
            EXPECT_EQ(machine_.ReadHostFile(kSampleJobFile), "the job before");
        }
        EXPECT_EQ(SpoolFolderFiles(), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace tavl
