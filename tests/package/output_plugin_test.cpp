// The output plug-in's job file: the pieces a job hands over are gathered into large writes, the
// file always holds a prefix of what was taken, and a failed write of the file fails the job.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "platform/base/win32.h"
#include "support/child_processes.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

constexpr char16_t kPluginPath[] = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\TVK7J123.DLL";
constexpr char16_t kJobFile[] = u"C:\\job.prn";

using StartDoc = HANDLE (*)(HANDLE, DWORD);
using WritePrinter = BOOL (*)(HANDLE, LPVOID, DWORD, LPDWORD);
using EndOrClose = BOOL (*)(HANDLE);

class OutputPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(std::string(TAVL_BINARY_DIR) + "/libtvk7j123.so", machine_.HostPath(kPluginPath));
        WCHAR system[MAX_PATH];
        GetSystemDirectoryW(system, MAX_PATH);
        ASSERT_TRUE(WritePrivateProfileStringW(u"Output", u"JobFile", kJobFile,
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
    bool IsPrefixOfBytes(const std::string& file) const { return file.size() <= bytes_.size() && bytes_.compare(0, file.size(), file) == 0; }

    test::TestMachine machine_;
    HMODULE plugin_ = nullptr;
    StartDoc start_ = nullptr;
    WritePrinter write_ = nullptr;
    EndOrClose end_ = nullptr;
    EndOrClose close_ = nullptr;
    std::string bytes_ = std::string(5u << 20, '\0');
};

TEST_F(OutputPluginTest, PiecesOfAnySizeMakeTheWholeJob) {
    HANDLE job = start_(nullptr, 1);
    ASSERT_NE(job, nullptr);
    // Small pieces, one larger than a block, small pieces again, a piece that ends unevenly.
    const DWORD pieces[] = {4096, 4096, 100, 3u << 20, 4096, 1, 1000000};
    size_t at = 0;
    for (DWORD piece : pieces) {
        ASSERT_EQ(Write(job, at, piece), static_cast<long>(piece));
        at += piece;
        EXPECT_TRUE(IsPrefixOfBytes(machine_.ReadHostFile(kJobFile)));
    }
    EXPECT_TRUE(end_(job));
    EXPECT_TRUE(close_(job));
    EXPECT_EQ(machine_.ReadHostFile(kJobFile), bytes_.substr(0, at));
}

// A job closed without its end keeps what it took.
TEST_F(OutputPluginTest, ClosingWithoutTheEndKeepsTheBytes) {
    HANDLE job = start_(nullptr, 1);
    ASSERT_EQ(Write(job, 0, 5000), 5000);
    EXPECT_TRUE(close_(job));
    EXPECT_EQ(machine_.ReadHostFile(kJobFile), bytes_.substr(0, 5000));
}

// The host refuses to let the file grow past 1.5 MiB: the write that meets the refusal and every
// later one take nothing and fail, the end fails, and the file holds a prefix of the job.
TEST_F(OutputPluginTest, AFailedWriteOfTheFileFailsTheJob) {
    ASSERT_TRUE(test::RunInChildProcess([&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{3u << 19, 3u << 19};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
        HANDLE job = start_(nullptr, 1);
        size_t at = 0;
        long taken = 0;
        while (at < (4u << 20) && (taken = Write(job, at, 4096)) == 4096) at += 4096;
        if (taken != -1 || at < (1u << 20)) return false;
        if (Write(job, at, 4096) != -1 || Write(job, at, 10) != -1) return false;
        const bool ended = end_(job);
        close_(job);
        const std::string file = machine_.ReadHostFile(kJobFile);
        return !ended && IsPrefixOfBytes(file) && file.size() <= at;
    }));
}

}  // namespace
}  // namespace tavl
