// Settings files of the shared settings root replaced whole or not at all: a user who may write
// another user's file but not delete it replaces a section of it through the profile writer; a
// reader in another process, as another user, sees the whole old or the whole new file, and a
// writer killed at any moment leaves one of the two. Readers that read a file's bytes themselves
// first put back what a killed profile writer left.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/base/load_status.h"
#include "common/context/printer_context.h"
#include "common/files/settings_folders.h"
#include "common/fixtures/fresh_machine_fixture.h"
#include "common/ini/ini_access.h"
#include "common/ini/ini_buffer.h"
#include "platform/base/win32.h"
#include "support/child_processes.h"
#include "support/emulated_users.h"
#include "support/event_waits.h"
#include "support/shared_counters.h"

namespace tavl {
namespace {

using test::kAdministrator;
using test::kAlice;
using test::kBob;

constexpr char16_t kAlicesFile[] = u"C:\\_tavl\\alice.tst";
constexpr int kKeys = 300;
const char* const kValues[] = {"first version of the values", "second"};

// A large section before the one replaced, so that a rewrite of the whole file takes a while.
std::string Filler() {
    std::string text = "[A]\r\n";
    for (int i = 0; i < 8000; ++i) text += "filler" + std::to_string(i) + "=some settings a printer keeps\r\n";
    return text;
}

// The replaced section of one version: every key holds the same value.
std::string Section(int version) {
    std::string text = "[Sec]\r\n";
    for (int k = 0; k < kKeys; ++k) text += "key" + std::to_string(k) + "=" + kValues[version] + "\r\n";
    return text;
}

// Which version the bytes hold whole (0 or 1), or -1 for anything else: the filler section with
// every line, and the section with every key holding one version's value, wherever it stands.
int WholeVersion(const std::string& bytes) {
    static const std::string filler = Filler();
    const size_t fillerAt = bytes.find(filler);
    if (fillerAt == std::string::npos) return -1;
    std::string rest = bytes;
    rest.erase(fillerAt, filler.size());
    for (int version = 0; version < 2; ++version) {
        if (rest == Section(version)) return version;
    }
    return -1;
}

// The context a settings transfer records its load status in.
struct StatusContext {
    std::unique_ptr<ContextWorkArea> workArea = std::make_unique<ContextWorkArea>();
    PrinterContext context{};
    StatusContext() { context.workArea = workArea.get(); }
};

bool ReplaceSection(PrinterContext* context, int version) {
    const std::string text = Section(version);
    return ReplaceIniFileSection(context, kAlicesFile, u"Sec", text.data(), text.size());
}

// The file as a reader that reads its bytes itself sees it; empty when it could not be read.
std::string LoadedBytes() {
    IniBuffer* buffer = LoadIniBuffer(kAlicesFile);
    if (!buffer) return {};
    std::string bytes(buffer);
    FreeIniBuffer(buffer);
    return bytes;
}

// The section as the profile calls see it: kKeys lines of one version's value, else -1 (also when
// the read was refused).
int ProfileVersion() {
    std::vector<WCHAR> buffer(1 << 16);
    const DWORD length = GetPrivateProfileSectionW(u"Sec", buffer.data(), static_cast<DWORD>(buffer.size()), kAlicesFile);
    std::string lines;
    for (const WCHAR* line = buffer.data(); line < buffer.data() + length; line += WideLength(line) + 1) {
        lines += Utf8FromWide(line) + "\r\n";
    }
    for (int version = 0; version < 2; ++version) {
        if ("[Sec]\r\n" + lines == Section(version)) return version;
    }
    return -1;
}

// The changes made to one host file, as the kernel reports them (written, cut, or another file renamed
// over its name): the events a test kills a writer at, so that the kill lands inside a rewrite.
class FileChanges {
public:
    explicit FileChanges(const std::string& hostPath)
        : fd_(inotify_init1(IN_CLOEXEC)), name_(std::filesystem::path(hostPath).filename().string()) {
        if (fd_ >= 0) {
            inotify_add_watch(fd_, std::filesystem::path(hostPath).parent_path().c_str(), IN_MODIFY | IN_MOVED_TO);
        }
    }
    ~FileChanges() {
        if (fd_ >= 0) close(fd_);
    }
    FileChanges(const FileChanges&) = delete;
    FileChanges& operator=(const FileChanges&) = delete;

    // Until count more changes of the file were reported; false when they did not come within the
    // safety bound.
    bool WaitFor(int count) {
        while (count > 0) {
            pollfd ready{fd_, POLLIN, 0};
            const int timeout = static_cast<int>(std::chrono::milliseconds(test::kSafetyBound).count());
            if (fd_ < 0 || poll(&ready, 1, timeout) != 1) return false;
            alignas(inotify_event) char buffer[4096];
            const ssize_t length = read(fd_, buffer, sizeof buffer);
            if (length <= 0) return false;
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && name_ == event->name) --count;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return true;
    }

private:
    int fd_;
    std::string name_;
};

class SharedFileReplace : public ::testing::Test {
protected:
    // The administrators' settings root, and alice's settings file in it.
    void SetUp() override {
        test::ActAs(kAdministrator);
        ASSERT_TRUE(CreateSettingsRootDirectory(nullptr));
        test::ActAs(kAlice);
        HANDLE file = CreateFileW(kAlicesFile, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        const std::string bytes = Filler() + Section(0);
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
        CloseHandle(file);
    }
    void TearDown() override { test::ActAs(kAdministrator); }

    test::FreshMachine fresh_;
};

// bob may write alice's file but not delete it: the temporary file's move is refused, and the
// section is replaced through the profile writer; the file stays alice's.
TEST_F(SharedFileReplace, AUserWhoMayNotDeleteTheFileReplacesItsSectionWhole) {
    test::ActAs(kBob);
    StatusContext status;
    ASSERT_TRUE(ReplaceSection(&status.context, 1));
    EXPECT_EQ(GetLoadStatus(&status.context), 0u);
    EXPECT_EQ(WholeVersion(fresh_.machine.ReadHostFile(kAlicesFile)), 1);
    EXPECT_EQ(fresh_.machine.ReadHostFile(kAlicesFile), Filler() + Section(1)) << "the section stays where it was";
    EXPECT_FALSE(DeleteFileW(kAlicesFile));
    EXPECT_FALSE(std::filesystem::exists(fresh_.machine.HostPath(u"C:\\_tavl\\alice.ts~")));
    test::ActAs(kAlice);
    EXPECT_EQ(WholeVersion(LoadedBytes()), 1);
    ASSERT_TRUE(ReplaceSection(&status.context, 0));
    EXPECT_EQ(WholeVersion(fresh_.machine.ReadHostFile(kAlicesFile)), 0);
    EXPECT_TRUE(DeleteFileW(kAlicesFile)) << "still alice's";
}

// bob rewrites alice's file again and again while alice reads it, through the profile calls and
// by its bytes: every profile read sees one whole version, and so does every read of the bytes
// that a write under way did not refuse.
TEST_F(SharedFileReplace, AReaderSeesTheWholeOldOrTheWholeNewFile) {
    constexpr int kWrites = 150;
    test::SharedCounters counters(2);
    ASSERT_TRUE(counters.Valid());
    ASSERT_TRUE(test::RunInChildProcesses(2, [&](int index) {
        if (index == 0) {
            test::ActAs(kBob);
            StatusContext status;
            int done = 0;
            for (int i = 0; i < kWrites; ++i) {
                if (ReplaceSection(&status.context, (i + 1) % 2)) ++done;
            }
            counters.Add(0);
            return done > 0;
        }
        test::ActAs(kAlice);
        int reads = 0;
        bool whole = true;
        while (whole && counters.Value(0) == 0) {
            const std::string bytes = LoadedBytes();
            if (!bytes.empty()) {
                ++reads;
                if (WholeVersion(bytes) < 0) {
                    ADD_FAILURE() << "a torn file of " << bytes.size() << " bytes";
                    whole = false;
                }
            }
            if (ProfileVersion() < 0) {
                ADD_FAILURE() << "the profile calls saw no whole section (error " << GetLastError() << ")";
                whole = false;
            }
        }
        return whole && WholeVersion(LoadedBytes()) >= 0 && ProfileVersion() >= 0;
    }));
}

// bob's writer is killed again and again, each time just after it changed the file a given number
// of times: inside a rewrite, or between two. Alice then finds one whole version, through the
// profile calls and by the file's bytes.
TEST_F(SharedFileReplace, AKilledWriterLeavesTheOldOrTheNewFile) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        SCOPED_TRACE(attempt);
        FileChanges changes(fresh_.machine.HostPath(kAlicesFile));
        const pid_t writer = test::StartChildProcess([&] {
            test::ActAs(kBob);
            StatusContext status;
            for (int i = 0;; ++i) ReplaceSection(&status.context, (i + 1) % 2);
            return 0;
        });
        ASSERT_GT(writer, 0);
        const bool changed = changes.WaitFor(1 + attempt % 5);
        kill(writer, SIGKILL);
        ASSERT_TRUE(changed);
        waitpid(writer, nullptr, 0);
        test::ActAs(kAlice);
        const std::string raw = LoadedBytes();
        EXPECT_GE(WholeVersion(raw), 0) << "a file of " << raw.size() << " bytes";
        EXPECT_GE(ProfileVersion(), 0);
        EXPECT_GE(WholeVersion(fresh_.machine.ReadHostFile(kAlicesFile)), 0);
    }
}

// The state a profile writer killed half-way through an in-place write of the file's end leaves:
// the new end written over the old one but the file not yet cut to its new size, and the write's
// undo record (the layout the platform documents: magic, size, hash, device, inode, old size,
// offset, new size, new time, old tail). Returns the file's bytes before that write.
std::string LeaveATornWrite(test::TestMachine& machine) {
    // A profile write makes the file's lock and undo record; a second puts the value back.
    EXPECT_TRUE(WritePrivateProfileStringW(u"Sec", u"key0", u"changed", kAlicesFile));
    EXPECT_TRUE(WritePrivateProfileStringW(u"Sec", u"key0", u"first version of the values", kAlicesFile));
    std::vector<std::string> undoFiles;
    for (const auto& entry : std::filesystem::directory_iterator(machine::Root() + "/locks")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("profile-", 0) == 0 && entry.path().extension() == ".undo") undoFiles.push_back(entry.path());
    }
    EXPECT_EQ(undoFiles.size(), 1u);
    if (undoFiles.size() != 1) return {};

    const std::string host = machine.HostPath(kAlicesFile);
    const std::string old = machine.ReadHostFile(kAlicesFile);
    EXPECT_EQ(WholeVersion(old), 0);
    const size_t offset = old.find("[Sec]");
    const std::string newTail = Section(1);  // shorter than the old one
    struct stat info {};
    EXPECT_EQ(stat(host.c_str(), &info), 0);

    auto put = [](std::string& out, uint64_t value) {
        for (int i = 0; i < 8; ++i) out += static_cast<char>(value >> (8 * i));
    };
    std::string record = "TAVLPUN1";
    put(record, 80 + (old.size() - offset));
    put(record, 0);  // the hash, below
    put(record, info.st_dev);
    put(record, info.st_ino);
    put(record, old.size());
    put(record, offset);
    put(record, offset + newTail.size());
    put(record, static_cast<uint64_t>(info.st_mtim.tv_sec) + 7);
    put(record, 0);
    record += old.substr(offset);
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 24; i < record.size(); ++i) hash = (hash ^ static_cast<unsigned char>(record[i])) * 1099511628211ull;
    for (int i = 0; i < 8; ++i) record[16 + static_cast<size_t>(i)] = static_cast<char>(hash >> (8 * i));
    {
        std::ofstream undo(undoFiles[0], std::ios::binary | std::ios::trunc);
        undo << record;
    }
    {
        // The new end written in place, the old file's last bytes still behind it.
        std::fstream file(host, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(static_cast<std::streamoff>(offset));
        file << newTail;
    }
    EXPECT_LT(WholeVersion(machine.ReadHostFile(kAlicesFile)), 0) << "the file is torn";
    return old;
}

// The readers that read the file's bytes themselves (a settings file's load, and the section
// replace of a save) put back what a killed profile writer left before they read: the load sees the
// old file whole, and a save keeps the old file's other sections whole instead of writing the torn
// bytes back for good.
TEST_F(SharedFileReplace, RawReadersPutBackAWriteAKilledWriterLeft) {
    {
        SCOPED_TRACE("load");
        const std::string old = LeaveATornWrite(fresh_.machine);
        EXPECT_EQ(WholeVersion(LoadedBytes()), 0);
        EXPECT_EQ(fresh_.machine.ReadHostFile(kAlicesFile), old);
    }
    {
        SCOPED_TRACE("section replace");
        const std::string old = LeaveATornWrite(fresh_.machine);
        StatusContext status;
        const std::string other = "[Other]\r\nx=1\r\n";
        ASSERT_TRUE(ReplaceIniFileSection(&status.context, kAlicesFile, u"Other", other.data(), other.size()));
        EXPECT_EQ(fresh_.machine.ReadHostFile(kAlicesFile), other + old);
    }
}

}  // namespace
}  // namespace tavl
