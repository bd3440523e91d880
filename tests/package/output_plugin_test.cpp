// The output plug-in's job files: the pieces a job hands over are gathered into large writes, a job
// gets its name only when it ends whole (a job that fails or ends without its end leaves nothing),
// and without a job file every job is kept in a file of its own in the spool folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/win32.h"
#include "support/child_processes.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using test::kSpoolFolder;
constexpr char16_t kPluginPath[] = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\TVK7J123.DLL";
constexpr char16_t kPluginJobFile[] = u"C:\\job.prn";

using StartDoc = HANDLE (*)(HANDLE, DWORD);
using WritePrinter = BOOL (*)(HANDLE, LPVOID, DWORD, LPDWORD);
using EndOrClose = BOOL (*)(HANDLE);

class OutputPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(std::string(TAVL_BINARY_DIR) + "/libtvk7j123.so", machine_.HostPath(kPluginPath));
        WCHAR system[MAX_PATH];
        GetSystemDirectoryW(system, MAX_PATH);
        ASSERT_TRUE(WritePrivateProfileStringW(u"Output", u"JobFile", kPluginJobFile,
                                               (std::u16string(system) + u"\\TVK7J123.ini").c_str()));
        plugin_ = LoadLibraryW(kPluginPath);
        ASSERT_NE(plugin_, nullptr);
        start_ = reinterpret_cast<StartDoc>(reinterpret_cast<void*>(GetProcAddress(plugin_, "DrvSplStartDoc")));
        write_ = reinterpret_cast<WritePrinter>(reinterpret_cast<void*>(GetProcAddress(plugin_, "DrvSplWritePrinter")));
        end_ = reinterpret_cast<EndOrClose>(reinterpret_cast<void*>(GetProcAddress(plugin_, "DrvSplEndDoc")));
        close_ = reinterpret_cast<EndOrClose>(reinterpret_cast<void*>(GetProcAddress(plugin_, "DrvSplClose")));
        ASSERT_TRUE(start_ && write_ && end_ && close_);
        for (size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = static_cast<char>(i * 131 + i / 4096);
    }
    void TearDown() override {
        if (plugin_) FreeLibrary(plugin_);
    }

    // Hands over bytes from at in one piece; the count the plug-in took, or -1 when it failed.
    long Write(HANDLE job, size_t at, DWORD count) {
        DWORD written = 0xdead;
        if (!write_(job, bytes_.data() + at, count, &written)) return written == 0 ? -1 : -2;
        return static_cast<long>(written);
    }
    bool JobFileExists() const { return std::filesystem::exists(machine_.HostPath(kPluginJobFile)); }
    // The names of the files in a host folder, sorted.
    static std::vector<std::string> FilesIn(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The files of the job file's folder other than the job file (temporary files left behind).
    std::vector<std::string> LeftBeside() const {
        std::vector<std::string> names = FilesIn(machine_.HostPath(u"C:\\"));
        std::erase_if(names, [](const std::string& name) { return name == "job.prn" || name == "WINDOWS" ||
                                                                  name == "ProgramData" || name == "Users" ||
                                                                  name == "Documents and Settings"; });
        return names;
    }
    // Without a job file in the settings.
    void ForgetJobFile() {
        WCHAR system[MAX_PATH];
        GetSystemDirectoryW(system, MAX_PATH);
        ASSERT_TRUE(WritePrivateProfileStringW(u"Output", u"JobFile", nullptr,
                                               (std::u16string(system) + u"\\TVK7J123.ini").c_str()));
    }

    test::TestMachine machine_;
    HMODULE plugin_ = nullptr;
    StartDoc start_ = nullptr;
    WritePrinter write_ = nullptr;
    EndOrClose end_ = nullptr;
    EndOrClose close_ = nullptr;
    std::string bytes_ = std::string(5u << 20, '\0');
};

TEST_F(OutputPluginTest, PiecesOfAnySizeMakeTheWholeJob) {
    ASSERT_TRUE(machine_.WriteHostFile(kPluginJobFile, "the job before"));
    HANDLE job = start_(nullptr, 1);
    ASSERT_NE(job, nullptr);
    // Small pieces, one larger than a block, small pieces again, a piece that ends unevenly.
    const DWORD pieces[] = {4096, 4096, 100, 3u << 20, 4096, 1, 1000000};
    size_t at = 0;
    for (DWORD piece : pieces) {
        ASSERT_EQ(Write(job, at, piece), static_cast<long>(piece));
        at += piece;
        // Until the job ends, the job file holds the job before it.
        EXPECT_EQ(machine_.ReadHostFile(kPluginJobFile), "the job before");
    }
    EXPECT_TRUE(end_(job));
    EXPECT_EQ(machine_.ReadHostFile(kPluginJobFile), bytes_.substr(0, at));
    EXPECT_TRUE(close_(job));
    EXPECT_EQ(machine_.ReadHostFile(kPluginJobFile), bytes_.substr(0, at));
    EXPECT_EQ(LeftBeside(), std::vector<std::string>{});
}

// A job that does not end whole leaves the job file as it was and no file of its own: one closed
// without its end, one whose write limit cut it, one whose host refused to let its file grow
// past 1.5 MiB (the write that meets the refusal and every later one take nothing and fail).
TEST_F(OutputPluginTest, AJobThatDoesNotEndWholeLeavesNothing) {
    ASSERT_TRUE(machine_.WriteHostFile(kPluginJobFile, "the job before"));
    HANDLE job = start_(nullptr, 1);
    ASSERT_EQ(Write(job, 0, 5000), 5000);
    EXPECT_TRUE(close_(job));
    EXPECT_EQ(machine_.ReadHostFile(kPluginJobFile), "the job before");
    EXPECT_EQ(LeftBeside(), std::vector<std::string>{});

    WCHAR system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    const std::u16string ini = std::u16string(system) + u"\\TVK7J123.ini";
    ASSERT_TRUE(WritePrivateProfileStringW(u"Output", u"WriteLimit", u"6000", ini.c_str()));
    job = start_(nullptr, 2);
    EXPECT_EQ(Write(job, 0, 5000), 5000);
    EXPECT_EQ(Write(job, 5000, 5000), 1000);  // what fits is taken, but the job's end cannot be
    EXPECT_FALSE(end_(job));
    EXPECT_TRUE(close_(job));
    EXPECT_EQ(machine_.ReadHostFile(kPluginJobFile), "the job before");
    EXPECT_EQ(LeftBeside(), std::vector<std::string>{});
    ASSERT_TRUE(WritePrivateProfileStringW(u"Output", u"WriteLimit", nullptr, ini.c_str()));

    ASSERT_TRUE(test::RunInChildProcess([&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{3u << 19, 3u << 19};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
        HANDLE failing = start_(nullptr, 3);
        size_t at = 0;
        long taken = 0;
        while (at < (4u << 20) && (taken = Write(failing, at, 4096)) == 4096) at += 4096;
        if (taken != -1 || at < (1u << 20)) return false;
        if (Write(failing, at, 4096) != -1 || Write(failing, at, 10) != -1) return false;
        const bool ended = end_(failing);
        close_(failing);
        return !ended;
    }));
    EXPECT_EQ(machine_.ReadHostFile(kPluginJobFile), "the job before");
    EXPECT_EQ(LeftBeside(), std::vector<std::string>{});
}

// A job of a process that dies never gets its name: the job file keeps the job before it.
TEST_F(OutputPluginTest, AJobWhoseProcessDiesNeverLooksFinished) {
    ASSERT_TRUE(machine_.WriteHostFile(kPluginJobFile, "the job before"));
    test::ForkSignal written;
    const pid_t child = test::StartChildProcess([&] {
        HANDLE job = start_(nullptr, 1);
        if (Write(job, 0, 2u << 20) != static_cast<long>(2u << 20)) return 1;
        written.Send();
        pause();
        return 0;
    });
    ASSERT_GT(child, 0);
    ASSERT_TRUE(written.Wait());
    kill(child, SIGKILL);
    test::WaitChildProcess(child);
    EXPECT_EQ(machine_.ReadHostFile(kPluginJobFile), "the job before");
}

// Without a job file each job is kept in the spool folder under its job id, and a job never takes
// the name of a file that is there (a job not read yet, or one still written under that name).
TEST_F(OutputPluginTest, WithoutAJobFileEveryJobIsKeptInTheSpoolFolder) {
    ForgetJobFile();
    const std::string spool = machine_.HostPath(kSpoolFolder);
    struct Case {
        DWORD jobId;
        size_t bytes;
        const char* name;
    };
    // Jobs 12 and 7 take their ids' names; another job 12 (the ids of a caller that numbers its own
    // jobs) finds the name taken and takes the next.
    const Case cases[] = {{12, 3000, "00012.tavl"}, {7, 70000, "00007.tavl"}, {12, 1200, "00012-2.tavl"}};
    for (const Case& one : cases) {
        HANDLE job = start_(nullptr, one.jobId);
        ASSERT_EQ(Write(job, 0, static_cast<DWORD>(one.bytes)), static_cast<long>(one.bytes));
        EXPECT_FALSE(std::filesystem::exists(spool + "/" + one.name)) << one.name;
        EXPECT_TRUE(end_(job));
        EXPECT_TRUE(close_(job));
    }
    for (const Case& one : cases) {
        std::ifstream file(spool + "/" + one.name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes, bytes_.substr(0, one.bytes)) << one.name;
    }
    EXPECT_EQ(FilesIn(spool), (std::vector<std::string>{"00007.tavl", "00012-2.tavl", "00012.tavl"}));
    EXPECT_FALSE(JobFileExists());
}

}  // namespace
}  // namespace tavl
