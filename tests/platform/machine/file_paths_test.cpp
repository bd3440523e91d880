// The resolver of Windows paths under attack: links planted inside the machine (also under the INI
// calls), folders swapped for links between and during calls, host names that are no Windows
// names, special files, device names, trailing dots and blanks, and two processes creating one
// name in two spellings at once.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_test_helpers.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "support/child_processes.h"
#include "support/event_waits.h"
#include "support/shared_counters.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using namespace test;  // the file-call helpers

namespace fs = std::filesystem;

std::vector<std::string> Listed(const char16_t* pattern) {
    WIN32_FIND_DATAW data;
    ScopedHandle find(FindFirstFileW(pattern, &data), true);
    if (!find.Valid()) return {"<error " + std::to_string(GetLastError()) + ">"};
    std::vector<std::string> names{Utf8FromWide(data.cFileName)};
    while (FindNextFileW(find.Get(), &data)) names.push_back(Utf8FromWide(data.cFileName));
    return names;
}

std::string ReadIniValueOrDefault(const char16_t* file) {
    WCHAR buffer[64];
    const DWORD length = GetPrivateProfileStringW(u"s", u"k", u"default", buffer, 64, file);
    return Utf8FromWide(std::u16string(buffer, length));
}

std::string HostFileText(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return "<missing>";
    char buffer[256];
    const size_t got = std::fread(buffer, 1, sizeof buffer, file);
    std::fclose(file);
    return std::string(buffer, got);
}

class PathAttacks : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateDirectoryW(u"C:\\share", nullptr));
        outside_ = machine_.Root() + "/outside";
        ASSERT_EQ(mkdir(outside_.c_str(), 0755), 0);
        std::FILE* secret = std::fopen((outside_ + "/secret.ini").c_str(), "wb");
        ASSERT_NE(secret, nullptr);
        std::fputs("[s]\r\nk=secret\r\n", secret);
        std::fclose(secret);
    }
    std::string Host(const char16_t* path) const { return machine_.HostPath(path); }

    TestMachine machine_;
    std::string outside_;
};

TEST_F(PathAttacks, IniCallsNeverFollowLinksOutOfTheMachine) {
    fs::create_symlink(outside_ + "/secret.ini", Host(u"C:\\share\\linked.ini"));
    fs::create_directory_symlink(outside_, Host(u"C:\\share\\folder"));
    fs::create_symlink(outside_ + "/new.ini", Host(u"C:\\share\\dangling.ini"));

    EXPECT_EQ(ReadIniValueOrDefault(u"C:\\share\\linked.ini"), "default");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ReadIniValueOrDefault(u"C:\\share\\folder\\secret.ini"), "default");
    for (const char16_t* file : {u"C:\\share\\linked.ini", u"C:\\share\\folder\\secret.ini", u"C:\\share\\folder\\new.ini",
                                 u"C:\\share\\dangling.ini"}) {
        SCOPED_TRACE(Utf8FromWide(file));
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(WritePrivateProfileStringW(u"s", u"k", u"written", file));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    EXPECT_EQ(HostFileText(outside_ + "/secret.ini"), "[s]\r\nk=secret\r\n");
    EXPECT_FALSE(fs::exists(outside_ + "/new.ini"));
}

TEST_F(PathAttacks, LinksInsideTheDrivesAreFollowedAndNoFurther) {
    ASSERT_TRUE(WriteWholeFile(u"C:\\share\\target.ini", "[s]\r\nk=inside\r\n"));
    const std::string drives = machine_.Root() + "/drives";
    struct Row {
        const char* target;
        const char16_t* link;
        bool followed;
    } rows[] = {
        {"target.ini", u"C:\\share\\relative.ini", true},
        {"../share/target.ini", u"C:\\share\\up.ini", true},
        {"", u"C:\\share\\absolute.ini", true},  // the target's absolute host path
        {"../../../outside/secret.ini", u"C:\\share\\climbing.ini", false},
        {"../../../registry/HKLM.reg", u"C:\\share\\registry.ini", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Utf8FromWide(row.link));
        const std::string target = *row.target ? row.target : Host(u"C:\\share\\target.ini");
        fs::create_symlink(target, Host(row.link));
        EXPECT_EQ(ReadIniValueOrDefault(row.link), row.followed ? "inside" : "default");
        EXPECT_EQ(ReadWholeFile(row.link), row.followed ? "[s]\r\nk=inside\r\n" : "<error 5>");
    }
    // A link is listed as an entry of its own and deleting it leaves its target.
    EXPECT_TRUE(DeleteFileW(u"C:\\share\\absolute.ini"));
    EXPECT_EQ(ReadIniValueOrDefault(u"C:\\share\\target.ini"), "inside");
}

TEST_F(PathAttacks, FilesAreNeverCreatedThroughLinksLeadingOut) {
    fs::create_symlink(outside_ + "/created.txt", Host(u"C:\\share\\dangling.txt"));
    for (DWORD creation : {CREATE_ALWAYS, CREATE_NEW, OPEN_ALWAYS}) {
        SetLastError(0xdeadbeef);
        EXPECT_EQ(OpenForTest(u"C:\\share\\dangling.txt", GENERIC_WRITE, 0, creation), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    EXPECT_FALSE(CopyFileW(u"C:\\WINDOWS\\win.ini", u"C:\\share\\dangling.txt", FALSE));
    EXPECT_FALSE(fs::exists(outside_ + "/created.txt"));
}

TEST_F(PathAttacks, AFolderSwappedForALinkBetweenCallsIsNotEntered) {
    ASSERT_TRUE(CreateDirectoryW(u"C:\\share\\sub", nullptr));
    ASSERT_TRUE(WriteWholeFile(u"C:\\share\\sub\\secret.ini", "mine"));
    ASSERT_EQ(ReadWholeFile(u"C:\\share\\sub\\secret.ini"), "mine");  // the folder is resolved and remembered
    fs::rename(Host(u"C:\\share\\sub"), Host(u"C:\\share\\moved"));
    fs::create_directory_symlink(outside_, machine_.Root() + "/drives/c/share/sub");

    SetLastError(0xdeadbeef);
    EXPECT_FALSE(DeleteFileW(u"C:\\share\\sub\\secret.ini"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ReadWholeFile(u"C:\\share\\sub\\secret.ini"), "<error 5>");
    EXPECT_EQ(GetFileAttributesW(u"C:\\share\\sub\\secret.ini"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(HostFileText(outside_ + "/secret.ini"), "[s]\r\nk=secret\r\n");
}

// A resolved folder is kept open by the process: moving a folder above it, or removing it and making
// it again, on the host and by anyone, is seen by the next call; so is a move made by a forked child.
TEST_F(PathAttacks, AFolderAboveAResolvedFolderSwappedForALinkIsNotEntered) {
    ASSERT_TRUE(CreateDirectoryW(u"C:\\share\\sub", nullptr));
    ASSERT_TRUE(CreateDirectoryW(u"C:\\share\\sub\\deep", nullptr));
    ASSERT_TRUE(WriteWholeFile(u"C:\\share\\sub\\deep\\secret.ini", "mine"));
    ASSERT_EQ(ReadWholeFile(u"C:\\share\\sub\\deep\\secret.ini"), "mine");
    fs::rename(Host(u"C:\\share\\sub"), Host(u"C:\\share\\moved"));
    fs::create_directory_symlink(outside_, machine_.Root() + "/drives/c/share/sub");
    EXPECT_EQ(ReadWholeFile(u"C:\\share\\sub\\deep\\secret.ini"), "<error 5>");
    EXPECT_EQ(ReadWholeFile(u"C:\\share\\moved\\deep\\secret.ini"), "mine");
}

TEST_F(PathAttacks, AResolvedFolderRemovedAndMadeAgainIsSeenAfresh) {
    ASSERT_TRUE(CreateDirectoryW(u"C:\\share\\sub", nullptr));
    ASSERT_TRUE(WriteWholeFile(u"C:\\share\\sub\\old.ini", "old"));
    ASSERT_EQ(ReadWholeFile(u"C:\\share\\sub\\old.ini"), "old");
    fs::remove_all(Host(u"C:\\share\\sub"));
    ASSERT_TRUE(fs::create_directory(machine_.Root() + "/drives/c/share/sub"));
    std::FILE* made = std::fopen((machine_.Root() + "/drives/c/share/sub/new.ini").c_str(), "wb");
    ASSERT_NE(made, nullptr);
    std::fputs("new", made);
    std::fclose(made);
    EXPECT_EQ(ReadWholeFile(u"C:\\share\\sub\\new.ini"), "new");
    EXPECT_EQ(ReadWholeFile(u"C:\\share\\sub\\old.ini"), "<error 2>");
    EXPECT_TRUE(WriteWholeFile(u"C:\\share\\sub\\created.ini", "created"));
    EXPECT_EQ(HostFileText(machine_.Root() + "/drives/c/share/sub/created.ini"), "created");
}

// A process opening a file again takes the file the name led to last time while nothing was made or
// moved into its kept folder; whatever the host does to the name in between is seen at the next open.
TEST_F(PathAttacks, AFileOpenedBeforeIsLookedAtAgainWhenItsNameChanges) {
    ASSERT_TRUE(CreateDirectoryW(u"C:\\share\\sub", nullptr));
    const std::string folder = Host(u"C:\\share\\sub");
    auto writeHost = [](const std::string& path, const char* text) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) return false;
        std::fputs(text, file);
        return std::fclose(file) == 0;
    };
    struct Row {
        const char* name;
        std::function<void(const std::string&)> change;
        std::string expected;
    } rows[] = {
        {"deleted.ini", [](const std::string& path) { unlink(path.c_str()); }, "<error 2>"},
        {"moved.ini",
         [&](const std::string& path) {
             writeHost(folder + "/other", "new");
             rename((folder + "/other").c_str(), path.c_str());
         },
         "new"},
        {"linked.ini",
         [&](const std::string& path) {
             writeHost(folder + "/other", "new");
             unlink(path.c_str());
             link((folder + "/other").c_str(), path.c_str());
         },
         "new"},
        {"respelt.ini",
         [&](const std::string& path) {
             unlink(path.c_str());
             writeHost(folder + "/RESPELT.INI", "new");
         },
         "new"},
        {"outside.ini",
         [&](const std::string& path) {
             unlink(path.c_str());
             symlink((outside_ + "/secret.ini").c_str(), path.c_str());
         },
         "<error 5>"},
        {"rewritten.ini", [&](const std::string& path) { writeHost(path, "new"); }, "new"},
        {"folder.ini",
         [&](const std::string& path) {
             unlink(path.c_str());
             mkdir(path.c_str(), 0755);
         },
         "<error 5>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::u16string path = u"C:\\share\\sub\\" + WideFromUtf8(row.name);
        const std::string host = folder + "/" + row.name;
        ASSERT_TRUE(writeHost(host, "old"));
        for (int time = 0; time < 3; ++time) ASSERT_EQ(ReadWholeFile(path.c_str()), "old");
        row.change(host);
        EXPECT_EQ(ReadWholeFile(path.c_str()), row.expected);
        fs::remove_all(host);
        fs::remove(folder + "/RESPELT.INI");
        fs::remove(folder + "/other");
    }

    // A FIFO in the place of a file opened before is refused without being opened: a writer waiting
    // for a reader to open it goes on waiting.
    const std::string pipe = folder + "/pipe.ini";
    ASSERT_TRUE(writeHost(pipe, "old"));
    for (int time = 0; time < 3; ++time) ASSERT_EQ(ReadWholeFile(u"C:\\share\\sub\\pipe.ini"), "old");
    ASSERT_EQ(unlink(pipe.c_str()), 0);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0666), 0);
    std::atomic<pid_t> writing{0};
    std::thread writer([&] {
        writing = gettid();
        const int fd = open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) close(fd);
    });
    ASSERT_TRUE(WaitUntil([&] { return writing != 0; }) && WaitUntilAsleep(writing)) << "the writer waits in its open";
    // Every open of the FIFO, even one that fails or is closed at once, is told to a watch on it.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, pipe.c_str(), IN_OPEN), 0);
    EXPECT_EQ(ReadWholeFile(u"C:\\share\\sub\\pipe.ini"), "<error 5>");
    char events[sizeof(inotify_event) + NAME_MAX + 1];
    EXPECT_LT(read(watch, events, sizeof events), 0) << "the FIFO was opened";
    close(watch);
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // lets the writer go
    writer.join();
    if (reader >= 0) close(reader);
}

TEST_F(PathAttacks, AFolderSwappedByAForkedChildIsNotEnteredByItsParent) {
    ASSERT_TRUE(CreateDirectoryW(u"C:\\share\\sub", nullptr));
    ASSERT_TRUE(WriteWholeFile(u"C:\\share\\sub\\secret.ini", "mine"));
    ASSERT_EQ(ReadWholeFile(u"C:\\share\\sub\\secret.ini"), "mine");
    const std::string sub = Host(u"C:\\share\\sub");
    const std::string link = machine_.Root() + "/drives/c/share/sub";
    EXPECT_TRUE(RunInChildProcess([&] {
        fs::rename(sub, Host(u"C:\\share\\moved"));
        fs::create_directory_symlink(outside_, link);
        return ReadWholeFile(u"C:\\share\\sub\\secret.ini") == "<error 5>";
    }));
    EXPECT_EQ(ReadWholeFile(u"C:\\share\\sub\\secret.ini"), "<error 5>");
}

// A second thread keeps swapping the folder and a link to the outside while the calls run; every
// call acts inside the folder it resolved or fails, and nothing outside changes.
TEST_F(PathAttacks, AFolderSwappedDuringTheCallsIsNeverLeft) {
    ASSERT_TRUE(CreateDirectoryW(u"C:\\share\\sub", nullptr));
    const std::string sub = Host(u"C:\\share\\sub");
    const std::string aside = Host(u"C:\\share") + "/aside";
    const std::string link = Host(u"C:\\share") + "/link";
    fs::create_directory_symlink(outside_, link);
    std::atomic<bool> stop{false};
    std::atomic<int> swaps{0};
    std::thread swapper([&] {
        while (!stop) {
            rename(sub.c_str(), aside.c_str());
            rename(link.c_str(), sub.c_str());
            rename(sub.c_str(), link.c_str());
            rename(aside.c_str(), sub.c_str());
            ++swaps;
        }
    });
    // The calls run while the swapper runs: from its first swap until both have done their share,
    // however the two threads are scheduled.
    constexpr int kRounds = 100;
    EXPECT_TRUE(WaitUntil([&] { return swaps > 0; }));
    const int swapsBefore = swaps;
    const auto giveUp = std::chrono::steady_clock::now() + kSafetyBound;
    for (int round = 0; (round < kRounds || swaps - swapsBefore < kRounds) && std::chrono::steady_clock::now() < giveUp;
         ++round) {
        DeleteFileW(u"C:\\share\\sub\\secret.ini");
        WritePrivateProfileStringW(u"s", u"k", u"overwritten", u"C:\\share\\sub\\secret.ini");
        SetFileAttributesW(u"C:\\share\\sub\\secret.ini", FILE_ATTRIBUTE_READONLY);
        DeleteFileW(u"C:\\share\\sub\\secret.ini");
    }
    stop = true;
    swapper.join();
    EXPECT_EQ(HostFileText(outside_ + "/secret.ini"), "[s]\r\nk=secret\r\n");
    struct stat info {};
    ASSERT_EQ(stat(outside_.c_str(), &info), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(outside_), fs::directory_iterator()), 1);
}

TEST_F(PathAttacks, HostNamesThatAreNoWindowsNamesAreNeverListed) {
    const std::string share = Host(u"C:\\share");
    const char* planted[] = {"..\\WINDOWS\\system32", "a\\b", "colon:name", "star*", "quote\"", "less<", "pipe|",
                             "tab\tname", "trailing.", "trailing ", "CON", "nul.txt", "Com1.ini", "lpt9",
                             ("bad\xff" "utf8")};
    for (const char* name : planted) {
        std::FILE* file = std::fopen((share + "/" + name).c_str(), "wb");
        ASSERT_NE(file, nullptr) << name;
        std::fclose(file);
    }
    ASSERT_TRUE(WriteWholeFile(u"C:\\share\\plain.txt", "x"));
    EXPECT_EQ(Listed(u"C:\\share\\*"), (std::vector<std::string>{".", "..", "plain.txt"}));
    // Nor do they answer to a name that folds to theirs.
    EXPECT_EQ(GetFileAttributesW(u"C:\\share\\TRAILING"), INVALID_FILE_ATTRIBUTES);
}

// A name with half a surrogate pair has no host spelling; a whole pair has one. Both are told the
// same when the folder is already resolved.
TEST_F(PathAttacks, NamesWithHalfASurrogatePairAreRefused) {
    const std::u16string pair = u"C:\\share\\\xD83D\xDE00.txt";
    ASSERT_TRUE(WriteWholeFile(pair.c_str(), "x"));
    EXPECT_EQ(ReadWholeFile(pair.c_str()), "x");
    for (const std::u16string& path : {std::u16string(u"C:\\share\\a\xD83D.txt"), std::u16string(u"C:\\share\\\xDE00"),
                                       std::u16string(u"C:\\share\\\xD83D"), std::u16string(u"C:\\share\\\xDE00\xD83D"),
                                       std::u16string(u"C:\\share\\\xD83D\\x.txt")}) {
        for (int time = 0; time < 2; ++time) {
            SetLastError(0xdeadbeef);
            EXPECT_EQ(OpenForTest(path.c_str(), GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
        }
    }
}

TEST_F(PathAttacks, DeviceNamesAreRefused) {
    for (const char16_t* path : {u"C:\\share\\CON", u"C:\\share\\nul.txt", u"C:\\share\\Com1.ini", u"C:\\share\\LPT9",
                                 u"C:\\share\\con .txt", u"C:\\share\\aux\\x.txt", u"C:\\share\\prn."}) {
        SCOPED_TRACE(Utf8FromWide(path));
        SetLastError(0xdeadbeef);
        EXPECT_EQ(OpenForTest(path, GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
        EXPECT_FALSE(CreateDirectoryW(path, nullptr));
    }
    for (const char16_t* path : {u"C:\\share\\console.txt", u"C:\\share\\COM10", u"C:\\share\\nulls.ini", u"C:\\share\\x.con"}) {
        SCOPED_TRACE(Utf8FromWide(path));
        EXPECT_TRUE(WriteWholeFile(path, "x"));
    }
}

TEST_F(PathAttacks, SpecialFilesAreNeverOpened) {
    ASSERT_EQ(mkfifo(Host(u"C:\\share\\pipe.ini").c_str(), 0666), 0);
    // A call that opened the FIFO for reading or writing would wait for a partner forever: the child
    // is stopped by an alarm if it does.
    EXPECT_TRUE(RunInChildProcess([] {
        alarm(20);
        ScopedHandle read(OpenForTest(u"C:\\share\\pipe.ini", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
        const bool refused = !read.Valid() && GetLastError() == ERROR_ACCESS_DENIED;
        ScopedHandle write(OpenForTest(u"C:\\share\\pipe.ini", GENERIC_WRITE, 0, OPEN_ALWAYS));
        return refused && !write.Valid() && ReadIniValueOrDefault(u"C:\\share\\pipe.ini") == "default" &&
               !WritePrivateProfileStringW(u"s", u"k", u"v", u"C:\\share\\pipe.ini") &&
               !CopyFileW(u"C:\\share\\pipe.ini", u"C:\\share\\copy.ini", FALSE) &&
               !SetFileAttributesW(u"C:\\share\\pipe.ini", FILE_ATTRIBUTE_HIDDEN) &&
               LoadLibraryW(u"C:\\share\\pipe.ini") == nullptr;
    }));
    EXPECT_EQ(Listed(u"C:\\share\\pipe*"), std::vector<std::string>{"pipe.ini"});
    EXPECT_TRUE(DeleteFileW(u"C:\\share\\pipe.ini"));
}

TEST_F(PathAttacks, TrailingDotsAndBlanksOfTheLastNameAreDropped) {
    struct Row {
        const char16_t* given;
        const char16_t* full;
    } rows[] = {
        {u"C:\\share\\a. .", u"C:\\share\\a"},
        {u"C:\\share\\a.ini.", u"C:\\share\\a.ini"},
        {u"C:\\share\\b.ini  ", u"C:\\share\\b.ini"},
        {u"C:\\share.\\c.ini", u"C:\\share\\c.ini"},  // a name ending in one dot loses it
        {u"C:\\share\\...", u"C:\\share"},
        {u"C:\\share\\d..\\", u"C:\\share\\d..\\"},  // not the last name: two dots stay
        // Paths already in normal form keep every character but the drive letter's case.
        {u"c:\\share\\x.ini", u"C:\\share\\x.ini"},
        {u"C:\\share \\ y", u"C:\\share \\ y"},
        {u"C:\\share/z", u"C:\\share\\z"},
        {u"C:\\share\\\\z", u"C:\\share\\z"},
        {u"C:\\share\\.\\z", u"C:\\share\\z"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Utf8FromWide(row.given));
        WCHAR full[MAX_PATH];
        ASSERT_NE(GetFullPathNameW(row.given, MAX_PATH, full, nullptr), 0u);
        EXPECT_EQ(std::u16string(full), row.full);
    }
    ASSERT_TRUE(WriteWholeFile(u"C:\\share\\a. .", "a"));
    EXPECT_EQ(HostFileText(Host(u"C:\\share") + "/a"), "a");
    ASSERT_TRUE(WritePrivateProfileStringW(u"s", u"k", u"v", u"C:\\share\\a.ini."));
    EXPECT_EQ(ReadIniValueOrDefault(u"C:\\share\\A.INI"), "v");
    EXPECT_EQ(Listed(u"C:\\share\\*"), (std::vector<std::string>{".", "..", "a", "a.ini"}));
}

// A name looked for in a folder that has none like it is found at the next call once another process
// made it in another spelling, also when the folder was old enough for the missing name to be
// remembered; and missing again once it is gone.
TEST_F(PathAttacks, AMissingNameIsFoundOnceAnotherProcessMadeIt) {
    ASSERT_TRUE(CreateDirectoryW(u"C:\\share\\sub", nullptr));
    const std::string folder = Host(u"C:\\share\\sub");
    // Until the clock has passed the folder's last change, no look-up in it is remembered.
    const auto waitUntilFolderIsOld = [&] {
        struct stat info {};
        ASSERT_EQ(stat(folder.c_str(), &info), 0);
        timespec now{};
        do {
            std::this_thread::yield();
            clock_gettime(CLOCK_REALTIME_COARSE, &now);
        } while (now.tv_sec < info.st_ctim.tv_sec ||
                 (now.tv_sec == info.st_ctim.tv_sec && now.tv_nsec <= info.st_ctim.tv_nsec));
    };
    for (const char* spelling : {"probe.ini", "PROBE.INI", "Probe.Ini"}) {
        SCOPED_TRACE(spelling);
        waitUntilFolderIsOld();
        EXPECT_EQ(ReadIniValueOrDefault(u"C:\\share\\sub\\probe.ini"), "default");
        EXPECT_EQ(ReadIniValueOrDefault(u"C:\\share\\sub\\PROBE.ini"), "default");
        const std::string made = folder + "/" + spelling;
        std::FILE* file = std::fopen(made.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("[s]\r\nk=made\r\n", file);
        std::fclose(file);
        EXPECT_EQ(ReadIniValueOrDefault(u"C:\\share\\sub\\probe.ini"), "made");
        waitUntilFolderIsOld();
        ASSERT_EQ(unlink(made.c_str()), 0);
        EXPECT_EQ(ReadIniValueOrDefault(u"C:\\share\\sub\\probe.ini"), "default");
    }
}

// Two processes create one name in two spellings at once, many times over, each round starting at
// the same instant in both (both wait at the round's start line): each time one host file results
// and no key is lost.
TEST(CaseRaces, OneNameInTwoSpellingsMakesOneFile) {
    TestMachine machine;
    constexpr int kRounds = 40;
    ASSERT_TRUE(CreateDirectoryW(u"C:\\race", nullptr));
    SharedCounters startLines(kRounds);
    ASSERT_TRUE(startLines.Valid());
    const bool children = RunInChildProcesses(2, [&](int index) {
        bool ok = true;
        for (int round = 0; round < kRounds; ++round) {
            const std::u16string number = WideFromUtf8(std::to_string(round));
            const std::u16string ini = u"C:\\race\\" + std::u16string(index ? u"T" : u"t") + number + (index ? u".INI" : u".ini");
            const std::u16string file = u"C:\\race\\" + std::u16string(index ? u"F" : u"f") + number;
            if (!startLines.Meet(round, 2)) return false;
            ok = WritePrivateProfileStringW(u"s", index ? u"upper" : u"lower", u"1", ini.c_str()) && ok;
            ScopedHandle handle(OpenForTest(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS));
            ok = handle.Valid() && ok;
        }
        return ok;
    });
    EXPECT_TRUE(children);
    EXPECT_EQ(std::distance(fs::directory_iterator(machine.HostPath(u"C:\\race")), fs::directory_iterator()), 2 * kRounds);
    for (int round = 0; round < kRounds; ++round) {
        const std::u16string ini = u"C:\\race\\t" + WideFromUtf8(std::to_string(round)) + u".ini";
        WCHAR buffer[64];
        EXPECT_EQ(GetPrivateProfileStringW(u"s", u"lower", u"", buffer, 64, ini.c_str()), 1u);
        EXPECT_EQ(GetPrivateProfileStringW(u"s", u"upper", u"", buffer, 64, ini.c_str()), 1u);
    }
}

}  // namespace
}  // namespace tavl
