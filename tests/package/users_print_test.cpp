// Every user prints, as on Windows: standard users' documents printed through GDI become whole jobs
// in the spool folder, written by the spooler for them; each job is its owner's (other users can
// neither list the spool folder nor open it); a job that cannot be written fails the call that
// could not write it, with the reason; an EMF-spooled job carries its document's name. Only the
// spooler runs the print processor, and a job whose file names are taken is still kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "job_stream_decoder.h"
#include "machine_setup.h"
#include "platform/base/win32.h"
#include "platform/gdi/wingdi_printing.h"
#include "platform/printing/printer_datatype.h"
#include "platform/spooler/winsplp.h"
#include "support/emulated_users.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using test::kSpoolFolder;
using test::kAdministrator;
using test::kAlice;
using test::kBob;


class UsersPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::CreateProfiles({kAlice, kBob}));
        std::string report;
        ASSERT_TRUE(setup::InstallSamplePrinter(report)) << report;
    }

    // Prints a document of pages with a rectangle each through GDI; the job id, or 0 (with the
    // failed call's last error in *error).
    static int Print(const char16_t* name, int pages, DWORD* error = nullptr) {
        HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, nullptr);
        if (!dc) return 0;
        DOCINFOW info{sizeof(DOCINFOW), name, nullptr, nullptr, 0};
        SetLastError(0);
        int job = StartDocW(dc, &info);
        for (int page = 0; page < pages && job > 0; ++page) {
            if (StartPage(dc) <= 0 || !Rectangle(dc, 100, 100, 900, 700) || EndPage(dc) <= 0) job = 0;
        }
        if (job > 0 && EndDoc(dc) <= 0) job = 0;
        if (error) *error = GetLastError();
        DeleteDC(dc);
        return job;
    }

    // The job's file in the spool folder: "<job id, 5 digits><suffix>.<extension>".
    static std::u16string JobPath(int jobId, const char* suffix = "", const char* extension = "tavl") {
        char name[64];
        std::snprintf(name, sizeof name, "\\%05d%s.%s", jobId, suffix, extension);
        std::u16string path = kSpoolFolder;
        for (const char* c = name; *c; ++c) path += static_cast<char16_t>(*c);
        return path;
    }

    // Whether the job file holds one whole job of the document with its pages.
    testing::AssertionResult WholeJob(int jobId, const std::string& document, size_t pages) const {
        const std::string bytes = machine_.ReadHostFile(JobPath(jobId));
        const decoder::DecodeResult decoded = decoder::DecodeJobStream(bytes);
        if (!decoded.ok) return testing::AssertionFailure() << "the job does not decode (" << bytes.size() << " bytes)";
        if (decoded.pages != pages) return testing::AssertionFailure() << decoded.pages << " pages";
        if (bytes.find(document) == std::string::npos) return testing::AssertionFailure() << "not " << document;
        return testing::AssertionSuccess();
    }

    static DWORD OpenToRead(const std::u16string& path) {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return GetLastError();
        CloseHandle(file);
        return 0;
    }

    static DWORD ListSpoolFolder() {
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW((std::u16string(kSpoolFolder) + u"\\*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return GetLastError();
        FindClose(find);
        return 0;
    }

    test::TestMachine machine_;
};

// Alice and bob, standard users, each print a document: both jobs are whole in the spool folder.
TEST_F(UsersPrintTest, EveryUserPrintsAWholeJob) {
    test::ActAs(kAlice);
    const int alices = Print(u"Alice's report", 2);
    ASSERT_GT(alices, 0);
    test::ActAs(kBob);
    const int bobs = Print(u"Bob's invoice", 1);
    ASSERT_GT(bobs, 0);
    EXPECT_TRUE(WholeJob(alices, "Alice's report", 2));
    EXPECT_TRUE(WholeJob(bobs, "Bob's invoice", 1));
}

// A job is its owner's: bob can neither open alice's job nor list the spool folder; alice reads her
// own, and so does an administrator.
TEST_F(UsersPrintTest, AJobIsItsOwnersAlone) {
    test::ActAs(kAlice);
    const int job = Print(u"Alice's letter", 1);
    ASSERT_GT(job, 0);
    const std::u16string path = JobPath(job);
    std::vector<test::ActionOutcome> outcomes;
    auto tryAs = [&](const machine::User& user, const char* action, DWORD expected, DWORD (*attempt)(const std::u16string&)) {
        test::ActAs(user);
        const DWORD got = attempt(path);
        outcomes.push_back({user.name, action, expected, got});
        EXPECT_EQ(got, expected) << action;
    };
    tryAs(kBob, "open alice's job", ERROR_ACCESS_DENIED, OpenToRead);
    tryAs(kBob, "list the spool folder", ERROR_ACCESS_DENIED, [](const std::u16string&) { return ListSpoolFolder(); });
    tryAs(kBob, "delete alice's job", ERROR_ACCESS_DENIED,
          [](const std::u16string& job) { return DeleteFileW(job.c_str()) ? DWORD{0} : GetLastError(); });
    tryAs(kAlice, "open her own job", 0, OpenToRead);
    tryAs(kAdministrator, "open alice's job", 0, OpenToRead);
    test::PrintActionTable("a printed job", outcomes);
}

// A job whose file cannot be written fails the call that could not write it, with the file's error,
// and its document's end fails too: no success for a lost job.
TEST_F(UsersPrintTest, AJobThatCannotBeWrittenFailsItsCalls) {
    test::ActAs(kAdministrator);
    ASSERT_TRUE(WritePrivateProfileStringW(u"Output", u"JobFile", u"C:\\nowhere\\job.tavl",
                                           u"C:\\WINDOWS\\system32\\TVK7J123.ini"));
    test::ActAs(kAlice);
    HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    DOCINFOW info{sizeof(DOCINFOW), u"Lost", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &info), 0);
    SetLastError(0);
    EXPECT_LE(StartPage(dc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    SetLastError(0);
    EXPECT_LE(EndDoc(dc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    DeleteDC(dc);
}

// With EMF spooling the print processor plays the job later: the driver still names the job by the
// document, not by the spool file.
TEST_F(UsersPrintTest, AnEmfSpooledJobIsNamedByItsDocument) {
    test::ActAs(kAdministrator);
    ASSERT_TRUE(test::SetPrinterDatatype(setup::kSamplePrinterName, u"NT EMF 1.008"));
    for (const machine::User& user : {kAdministrator, kAlice}) {
        SCOPED_TRACE(std::string(user.name.begin(), user.name.end()));
        test::ActAs(user);
        const int job = Print(u"Minutes of the meeting", 1);
        ASSERT_GT(job, 0);
        EXPECT_TRUE(WholeJob(job, "Minutes of the meeting", 1));
        EXPECT_EQ(machine_.ReadHostFile(JobPath(job)).find(".SPL"), std::string::npos);
    }
}

// Only the spooler runs the print processor, for the job it hands over: alice, with a spool file of
// her own making, cannot play it as the machine's next job (which would take bob's job's name), nor
// can an administrator call the print processor for a job; bob's next job keeps its own name.
TEST_F(UsersPrintTest, OnlyTheSpoolerRunsThePrintProcessor) {
    test::ActAs(kAlice);
    const int alices = Print(u"Alice's notes", 1);
    ASSERT_GT(alices, 0);
    const std::u16string kept = u"C:\\Users\\alice\\kept.SPL";
    std::filesystem::copy_file(std::string(TAVL_SOURCE_DIR) + "/tests/fuzz/seeds/spool_file/valid.spl",
                               machine_.HostPath(kept));
    const int next = alices + 1;
    std::vector<test::ActionOutcome> outcomes;
    for (const machine::User& user : {kAlice, kAdministrator}) {
        test::ActAs(user);
        std::u16string printer = setup::kSamplePrinterName, datatype = u"NT EMF 1.008", document = kept;
        PRINTPROCESSOROPENDATA job{nullptr, datatype.data(), nullptr, nullptr, static_cast<DWORD>(next), nullptr,
                                   printer.data()};
        SetLastError(0);
        HANDLE processor = OpenPrintProcessor(printer.data(), &job);
        const DWORD got = processor ? 0 : GetLastError();
        outcomes.push_back({user.name, "open the print processor for the next job", ERROR_ACCESS_DENIED, got});
        EXPECT_EQ(got, static_cast<DWORD>(ERROR_ACCESS_DENIED));
        if (processor) {
            PrintDocumentOnPrintProcessor(processor, document.data());
            ClosePrintProcessor(processor);
        }
    }
    test::PrintActionTable("the print processor", outcomes);
    test::ActAs(kBob);
    ASSERT_EQ(Print(u"Bob's invoice", 1), next);
    EXPECT_TRUE(WholeJob(next, "Bob's invoice", 1));
}

// A job whose id's file names are all taken (files an earlier count of the machine's jobs left) is
// still kept whole, under a name of its own, and its document ends well.
TEST_F(UsersPrintTest, AJobWhoseNamesAreTakenIsKept) {
    test::ActAs(kAlice);
    const int first = Print(u"Alice's report", 1);
    ASSERT_GT(first, 0);
    const int next = first + 1;
    std::vector<std::string> taken;
    for (int number = 1; number <= 1000; ++number) {
        const std::string suffix = number == 1 ? "" : "-" + std::to_string(number);
        const std::string path = machine_.HostPath(JobPath(next, suffix.c_str()));
        std::ofstream(path) << "an earlier job";
        taken.push_back(std::filesystem::path(path).filename());
    }
    test::ActAs(kBob);
    DWORD error = 0;
    ASSERT_EQ(Print(u"Bob's invoice", 1, &error), next) << "EndDoc failed with " << error;
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%05d", next);
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(machine_.HostPath(kSpoolFolder))) {
        const std::string name = entry.path().filename();
        if (name.starts_with(prefix) && name.ends_with(".tavl") &&
            std::find(taken.begin(), taken.end(), name) == taken.end()) {
            kept.push_back(name);
        }
    }
    ASSERT_EQ(kept.size(), 1u);
    const std::string bytes = machine_.ReadHostFile(std::u16string(kSpoolFolder) + u"\\" +
                                                    std::u16string(kept[0].begin(), kept[0].end()));
    EXPECT_TRUE(decoder::DecodeJobStream(bytes).ok);
    EXPECT_NE(bytes.find("Bob's invoice"), std::string::npos);
    EXPECT_EQ(machine_.ReadHostFile(JobPath(next)), "an earlier job");
}

}  // namespace
}  // namespace tavl
