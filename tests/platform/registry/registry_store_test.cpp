// The hive store: writes go to the change log beside the REGEDIT4 text and are folded into it, each
// process keeps a parsed copy that follows both files, several writers lose nothing, a killed
// writer leaves a readable hive, and leftovers of a killed writer do not stay.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "platform/machine/machine_control.h"
#include "platform/base/win32.h"
#include "../registry_test_helpers.h"
#include "support/child_processes.h"
#include "support/event_waits.h"
#include "support/shared_counters.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using namespace test::registry;

constexpr size_t kLogHeaderSize = 16;

std::u16string Numbered(const char* prefix, int n) { return WideFromUtf8(prefix + std::to_string(n)); }

Bytes Dword(DWORD n) { return Bytes{BYTE(n), BYTE(n >> 8), BYTE(n >> 16), BYTE(n >> 24)}; }

void Append(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Copies the hive's files into a fresh machine, so that what they hold is read afresh.
void CopyHive(const std::string& from, const std::string& to) {
    for (const char* name : {"HKLM.reg", "HKLM.log"}) {
        std::string text = ReadText(from + "/registry/" + name);
        if (!text.empty()) std::ofstream(to + "/registry/" + name, std::ios::binary) << text;
    }
}

// Whether the key holds a whole prefix of a writer's values prefix0, prefix1, ... (value v is `size`
// bytes of v): once value v is seen, every value before it is there too. Every step-th value is
// asked, from the last to the first, so that values written meanwhile cannot mislead.
bool HoldsAWholePrefix(HKEY key, const std::string& prefix, int count, int step, size_t size) {
    bool seen = false;
    for (int v = count - 1; v >= 0; v -= step) {
        DWORD type = 0;
        Bytes data;
        const bool present = Query(key, Numbered(prefix.c_str(), v).c_str(), type, data) == ERROR_SUCCESS;
        if ((seen && !present) || (present && data != Bytes(size, BYTE(v)))) return false;
        seen = seen || present;
    }
    return true;
}

// A reader's passes, from the writers' start until after the last of them finished (as counted in
// counter 0): false as soon as a pass fails or the safety bound has passed.
bool ReadUntilWritersFinish(const test::SharedCounters& finished, int writers, const std::function<bool()>& pass) {
    const auto giveUp = std::chrono::steady_clock::now() + test::kSafetyBound;
    for (bool last = false; !last;) {
        last = finished.Value(0) == writers;
        if (std::chrono::steady_clock::now() > giveUp || !pass()) return false;
    }
    return true;
}

TEST(RegistryStore, SetAppendsToTheLogAndFlushFoldsIt) {
    test::TestMachine machine;
    const std::string text = machine.Root() + "/registry/HKLM.reg";
    const std::string log = machine.Root() + "/registry/HKLM.log";
    Key key;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Store", key), ERROR_SUCCESS);
    ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    const std::string before = ReadText(text);
    EXPECT_EQ(ReadText(log).size(), kLogHeaderSize);

    ASSERT_EQ(Set(key.Get(), u"Value", REG_DWORD, Dword(7)), ERROR_SUCCESS);
    EXPECT_EQ(ReadText(text), before);  // a set leaves the text alone
    EXPECT_GT(ReadText(log).size(), kLogHeaderSize);

    // Text and log together hold the value for a process that reads them afresh.
    {
        test::TestMachine copy;
        CopyHive(machine.Root(), copy.Root());
        Key copied;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Store", 0, KEY_READ, copied.Out()), ERROR_SUCCESS);
        DWORD type = 0;
        Bytes data;
        ASSERT_EQ(Query(copied.Get(), u"Value", type, data), ERROR_SUCCESS);
        EXPECT_EQ(data, Dword(7));
    }
    tavl::machine::SetRoot(machine.Root());
    ASSERT_EQ(RegFlushKey(key.Get()), ERROR_SUCCESS);
    EXPECT_NE(ReadText(text).find("\"Value\"=dword:00000007"), std::string::npos);
    EXPECT_EQ(ReadText(log).size(), kLogHeaderSize);
}

// A process learns of other processes' changes from a watch on the registry folder, read before
// every use of its copy: a change by another process is seen by the very next read, whether the
// write appended a record or folded the log into a new text, also while this process has forked
// children that read the registry themselves (a child watches on its own and takes none of this
// process's notices).
TEST(RegistryStore, AChangeByAnotherProcessIsSeenByTheNextRead) {
    test::TestMachine machine;
    Key key;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Watched", key), ERROR_SUCCESS);
    ASSERT_EQ(Set(key.Get(), u"Value", REG_DWORD, Dword(0)), ERROR_SUCCESS);
    DWORD type = 0;
    Bytes data;
    for (DWORD round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(Query(key.Get(), u"Value", type, data), ERROR_SUCCESS);
        ASSERT_EQ(data, Dword(round - 1));
        const bool fold = round % 2 == 0;
        ASSERT_TRUE(test::RunInChildProcess([&] {
            DWORD childType = 0;
            Bytes childData;
            if (Set(key.Get(), u"Value", REG_DWORD, Dword(round)) != ERROR_SUCCESS) return false;
            if (fold && RegFlushKey(key.Get()) != ERROR_SUCCESS) return false;
            return Query(key.Get(), u"Value", childType, childData) == ERROR_SUCCESS && childData == Dword(round);
        }));
        ASSERT_EQ(Query(key.Get(), u"Value", type, data), ERROR_SUCCESS);
        EXPECT_EQ(data, Dword(round));
    }
}

TEST(RegistryStore, TornRecordAtTheEndOfTheLogIsIgnoredAndRepaired) {
    test::TestMachine machine;
    const std::string log = machine.Root() + "/registry/HKLM.log";
    Key key;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Store", key), ERROR_SUCCESS);
    ASSERT_EQ(Set(key.Get(), u"Before", REG_DWORD, Dword(1)), ERROR_SUCCESS);
    // What a writer killed in the middle of its record leaves: a record header and part of a payload.
    Append(log, std::string("\x40\x00\x00\x00\x12\x34\x56\x78\x01\x00", 10));

    DWORD type = 0;
    Bytes data;
    ASSERT_EQ(Query(key.Get(), u"Before", type, data), ERROR_SUCCESS);
    ASSERT_TRUE(test::RunInChildProcess([&] {
        // Another process reads the hive as whole records, then writes after them.
        DWORD childType = 0;
        Bytes childData;
        return Query(key.Get(), u"Before", childType, childData) == ERROR_SUCCESS &&
               Set(key.Get(), u"After", REG_DWORD, Dword(2)) == ERROR_SUCCESS;
    }));
    for (const char16_t* name : {u"Before", u"After"}) {
        SCOPED_TRACE(Utf8FromWide(name));
        ASSERT_EQ(Query(key.Get(), name, type, data), ERROR_SUCCESS);
    }
    test::TestMachine copy;
    CopyHive(machine.Root(), copy.Root());
    Key copied;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Store", 0, KEY_READ, copied.Out()), ERROR_SUCCESS);
    EXPECT_EQ(Query(copied.Get(), u"After", type, data), ERROR_SUCCESS);
    EXPECT_EQ(data, Dword(2));
}

// An edit of the text in place, with the same size, is seen by a process that read it before.
TEST(RegistryStore, ParsedCopyFollowsAnEditOfTheText) {
    test::TestMachine machine;
    const std::string text = machine.Root() + "/registry/HKLM.reg";
    std::ofstream(text, std::ios::binary) << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:00000001\n";
    Key key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"A", 0, KEY_READ, key.Out()), ERROR_SUCCESS);
    DWORD type = 0;
    Bytes data;
    ASSERT_EQ(Query(key.Get(), u"v", type, data), ERROR_SUCCESS);
    struct stat before {};
    ASSERT_EQ(stat(text.c_str(), &before), 0);
    {
        std::fstream file(text, std::ios::binary | std::ios::in | std::ios::out);
        file << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:00000002\n";
    }
    timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000L;
    ASSERT_EQ(utimensat(AT_FDCWD, text.c_str(), times, 0), 0);
    ASSERT_EQ(Query(key.Get(), u"v", type, data), ERROR_SUCCESS);
    EXPECT_EQ(data, Dword(2));
}

// A key's values are read from the text only when first asked for. What decides where a section
// ends is the same as for a whole read: a line continuing long hex data is never a section
// header, a section may come twice, and a line longer than the text's read blocks is whole.
TEST(RegistryStore, ValuesAreReadFromTheTextWhenFirstAsked) {
    test::TestMachine machine;
    const std::string text = machine.Root() + "/registry/HKLM.reg";
    std::string longHex = "hex:";
    for (int i = 0; i < 120000; ++i) longHex += i == 0 ? "5a" : ",5a";
    std::ofstream(text, std::ios::binary)
        << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A]\n\"first\"=dword:00000001\n\"broken\"=hex:01,\\\n"
           "  [HKEY_LOCAL_MACHINE\\NotAKey]\n\"after\"=\"text\"\n\n[HKEY_LOCAL_MACHINE\\B\\Long]\n\"long\"="
        << longHex << "\n\"end\"=dword:00000003\n\n[HKEY_LOCAL_MACHINE\\A]\n\"first\"=dword:00000002\n\"second\"=\"two\"\n";
    Key notAKey;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"NotAKey", 0, KEY_READ, notAKey.Out()), ERROR_FILE_NOT_FOUND);
    Key a;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"A", 0, KEY_READ, a.Out()), ERROR_SUCCESS);
    DWORD type = 0;
    Bytes data;
    ASSERT_EQ(Query(a.Get(), u"first", type, data), ERROR_SUCCESS);
    EXPECT_EQ(data, Dword(2));  // the later section sets it again
    EXPECT_EQ(Query(a.Get(), u"broken", type, data), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(Query(a.Get(), u"after", type, data), ERROR_SUCCESS);
    EXPECT_EQ(data, Utf16(u"text"));
    ASSERT_EQ(Query(a.Get(), u"second", type, data), ERROR_SUCCESS);
    // Values keep the order of their first setting, across both sections.
    std::vector<std::u16string> names;
    WCHAR name[32];
    for (DWORD i = 0;; ++i) {
        DWORD chars = 32;
        if (RegEnumValueW(a.Get(), i, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"first", u"after", u"second"}));
    Key long_;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"B\\Long", 0, KEY_READ, long_.Out()), ERROR_SUCCESS);
    ASSERT_EQ(Query(long_.Get(), u"long", type, data), ERROR_SUCCESS);
    EXPECT_EQ(data, Bytes(120000, 0x5a));
    ASSERT_EQ(Query(long_.Get(), u"end", type, data), ERROR_SUCCESS);
    EXPECT_EQ(data, Dword(3));
}

// Keys whose values were never asked for keep them through a fold by this process and through a
// new text written by another one.
TEST(RegistryStore, UnreadValuesSurviveFolds) {
    test::TestMachine machine;
    for (const char16_t* path : {u"SOFTWARE\\Read", u"SOFTWARE\\Unread", u"SOFTWARE\\Other"}) {
        Key key;
        ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, path, key), ERROR_SUCCESS);
        ASSERT_EQ(Set(key.Get(), u"v", REG_DWORD, Dword(1)), ERROR_SUCCESS);
    }
    ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    // A process that reads the text afresh, asks one key and folds a change to it.
    ASSERT_TRUE(test::RunInChildProcess([] {
        Key read;
        DWORD type = 0;
        Bytes data;
        return RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Read", 0, KEY_ALL_ACCESS, read.Out()) == ERROR_SUCCESS &&
               Query(read.Get(), u"v", type, data) == ERROR_SUCCESS && Set(read.Get(), u"v", REG_DWORD, Dword(2)) == ERROR_SUCCESS &&
               RegFlushKey(HKEY_LOCAL_MACHINE) == ERROR_SUCCESS;
    }));
    // Another process changes a key this one has not read, and folds.
    Key unread;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Unread", 0, KEY_ALL_ACCESS, unread.Out()), ERROR_SUCCESS);
    ASSERT_TRUE(test::RunInChildProcess([] {
        Key other;
        return RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Other", 0, KEY_ALL_ACCESS, other.Out()) == ERROR_SUCCESS &&
               Set(other.Get(), u"v", REG_DWORD, Dword(3)) == ERROR_SUCCESS && RegFlushKey(HKEY_LOCAL_MACHINE) == ERROR_SUCCESS;
    }));
    test::TestMachine copy;
    CopyHive(machine.Root(), copy.Root());
    for (auto [path, expected] : {std::pair{u"SOFTWARE\\Read", 2}, {u"SOFTWARE\\Unread", 1}, {u"SOFTWARE\\Other", 3}}) {
        SCOPED_TRACE(Utf8FromWide(path));
        Key key;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, key.Out()), ERROR_SUCCESS);
        DWORD type = 0;
        Bytes data;
        ASSERT_EQ(Query(key.Get(), u"v", type, data), ERROR_SUCCESS);
        EXPECT_EQ(data, Dword(static_cast<DWORD>(expected)));
    }
    tavl::machine::SetRoot(machine.Root());
    DWORD type = 0;
    Bytes data;
    ASSERT_EQ(Query(unread.Get(), u"v", type, data), ERROR_SUCCESS);
    EXPECT_EQ(data, Dword(1));
}

TEST(RegistryStore, LeftoversOfAKilledWriterAreReused) {
    test::TestMachine machine;
    const std::string folder = machine.Root() + "/registry";
    std::ofstream(folder + "/HKLM.reg.new", std::ios::binary) << "half a hive";
    std::ofstream(folder + "/HKLM.log.new", std::ios::binary) << "half a log";
    Key key;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Store", key), ERROR_SUCCESS);
    ASSERT_EQ(Set(key.Get(), u"Value", REG_DWORD, Dword(1)), ERROR_SUCCESS);
    ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"HKLM.reg", "HKLM.log"}));
}

// Writers in several processes at once lose nothing, across many folds of the log, while a reader
// in another process only ever sees each writer's values as a whole prefix of what it wrote.
TEST(RegistryStore, ConcurrentWritersAndAReader) {
    test::TestMachine machine;
    Key key;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Concurrent", key), ERROR_SUCCESS);
    ASSERT_EQ(Set(key.Get(), u"Padding", REG_BINARY, Bytes(2000, 0xab)), ERROR_SUCCESS);
    constexpr int kWriters = 3;
    constexpr int kValuesEach = 400;  // enough records to fold the log several times
    test::SharedCounters finished(1);
    ASSERT_TRUE(finished.Valid());
    EXPECT_TRUE(test::RunInChildProcesses(kWriters + 1, [&](int index) {
        if (index < kWriters) {
            bool written = true;
            for (int v = 0; v < kValuesEach && written; ++v) {
                Bytes data(200, BYTE(v));
                written = Set(key.Get(), Numbered(("w" + std::to_string(index) + "v").c_str(), v).c_str(), REG_BINARY,
                              data) == ERROR_SUCCESS;
            }
            finished.Add(0);
            return written;
        }
        // The reader: every writer's values it sees are a whole prefix of what the writer wrote.
        return ReadUntilWritersFinish(finished, kWriters, [&] {
            for (int w = 0; w < kWriters; ++w) {
                if (!HoldsAWholePrefix(key.Get(), "w" + std::to_string(w) + "v", kValuesEach, 37, 200)) return false;
            }
            return true;
        });
    }));
    for (int w = 0; w < kWriters; ++w) {
        for (int v = 0; v < kValuesEach; ++v) {
            std::u16string name = Numbered(("w" + std::to_string(w) + "v").c_str(), v);
            SCOPED_TRACE(Utf8FromWide(name));
            DWORD type = 0;
            Bytes data;
            ASSERT_EQ(Query(key.Get(), name.c_str(), type, data), ERROR_SUCCESS);
            EXPECT_EQ(data, Bytes(200, BYTE(v)));
        }
    }
}

// Writers each on a key of their own, folding the log now and then, while a reader opens the keys
// afresh: each key's values are read from whichever text is current, and nothing is lost.
TEST(RegistryStore, ConcurrentWritersOnKeysOfTheirOwn) {
    test::TestMachine machine;
    constexpr int kWriters = 3;
    constexpr int kValuesEach = 200;
    auto keyPath = [](int w) { return u"SOFTWARE\\Own\\W" + Numbered("", w); };
    for (int w = 0; w < kWriters; ++w) {
        Key key;
        ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, keyPath(w).c_str(), key), ERROR_SUCCESS);
    }
    ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    test::SharedCounters finished(1);
    ASSERT_TRUE(finished.Valid());
    EXPECT_TRUE(test::RunInChildProcesses(kWriters + 1, [&](int index) {
        if (index < kWriters) {
            auto write = [&] {
                Key key;
                if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath(index).c_str(), 0, KEY_ALL_ACCESS, key.Out()) != ERROR_SUCCESS) {
                    return false;
                }
                for (int v = 0; v < kValuesEach; ++v) {
                    if (Set(key.Get(), Numbered("v", v).c_str(), REG_BINARY, Bytes(100, BYTE(v))) != ERROR_SUCCESS) return false;
                    if (v % 25 == 24 && RegFlushKey(HKEY_LOCAL_MACHINE) != ERROR_SUCCESS) return false;
                }
                return true;
            };
            const bool written = write();
            finished.Add(0);
            return written;
        }
        // The reader, opening each writer's key afresh at every pass.
        return ReadUntilWritersFinish(finished, kWriters, [&] {
            for (int w = 0; w < kWriters; ++w) {
                Key key;
                if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath(w).c_str(), 0, KEY_READ, key.Out()) != ERROR_SUCCESS) return false;
                if (!HoldsAWholePrefix(key.Get(), "v", kValuesEach, 13, 100)) return false;
            }
            return true;
        });
    }));
    test::TestMachine copy;
    CopyHive(machine.Root(), copy.Root());
    for (int w = 0; w < kWriters; ++w) {
        Key key;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath(w).c_str(), 0, KEY_READ, key.Out()), ERROR_SUCCESS);
        for (int v = 0; v < kValuesEach; ++v) {
            DWORD type = 0;
            Bytes data;
            ASSERT_EQ(Query(key.Get(), Numbered("v", v).c_str(), type, data), ERROR_SUCCESS) << w << " " << v;
            EXPECT_EQ(data, Bytes(100, BYTE(v)));
        }
    }
    tavl::machine::SetRoot(machine.Root());
}

// A writer killed at any moment, folds included, leaves a hive that reads as a whole prefix of its
// writes and takes further writes.
TEST(RegistryStore, KilledWriterLeavesAReadableHive) {
    test::TestMachine machine;
    Key key;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Killed", key), ERROR_SUCCESS);
    constexpr int kAttempts = 3;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        SCOPED_TRACE(attempt);
        std::u16string prefix = Numbered("a", attempt) + u"v";
        // Killed once values 0 to finished are written, while it writes a later one (the log folds
        // into the text every few hundred values) or between two.
        const int finished = 60 + 120 * attempt;
        const test::ForkSignal written;
        pid_t child = test::StartChildProcess([&] {
            for (int v = 0;; ++v) {
                Set(key.Get(), (prefix + Numbered("", v)).c_str(), REG_BINARY, Bytes(300, BYTE(v)));
                if (v == finished) written.Send();
            }
            return 0;
        });
        ASSERT_GT(child, 0);
        const bool started = written.Wait();
        kill(child, SIGKILL);
        test::WaitChildProcess(child);
        ASSERT_TRUE(started);

        int present = 0;
        for (int v = 0;; ++v) {
            DWORD type = 0;
            Bytes data;
            if (Query(key.Get(), (prefix + Numbered("", v)).c_str(), type, data) != ERROR_SUCCESS) break;
            ASSERT_EQ(data, Bytes(300, BYTE(v)));
            ++present;
        }
        EXPECT_GT(present, finished);
        // Nothing after the first missing value: the writes form a whole prefix.
        DWORD type = 0;
        Bytes data;
        EXPECT_EQ(Query(key.Get(), (prefix + Numbered("", present + 1)).c_str(), type, data), ERROR_FILE_NOT_FOUND);
        ASSERT_EQ(Set(key.Get(), (prefix + u"after").c_str(), REG_DWORD, Dword(1)), ERROR_SUCCESS);

        {
            test::TestMachine copy;
            CopyHive(machine.Root(), copy.Root());
            Key copied;
            ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Killed", 0, KEY_READ, copied.Out()), ERROR_SUCCESS);
            EXPECT_EQ(Query(copied.Get(), (prefix + u"after").c_str(), type, data), ERROR_SUCCESS);
            if (present > 0) {
                EXPECT_EQ(Query(copied.Get(), (prefix + Numbered("", present - 1)).c_str(), type, data), ERROR_SUCCESS);
            }
        }
        tavl::machine::SetRoot(machine.Root());
    }
}

// Every key and value below a key, as text: what a process answers for it.
std::string Dump(HKEY key, const std::string& path = "") {
    std::string out;
    WCHAR name[256];
    BYTE data[16384];
    for (DWORD i = 0;; ++i) {
        DWORD chars = 256;
        DWORD size = sizeof data;
        DWORD type = 0;
        if (RegEnumValueW(key, i, name, &chars, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
        out += path + ":" + Utf8FromWide(name) + "=" + std::to_string(type) + "/" + std::to_string(size) + "/" +
               std::to_string(size ? data[0] + 7 * data[size - 1] : 0) + "\n";
    }
    for (DWORD i = 0;; ++i) {
        DWORD chars = 256;
        if (RegEnumKeyExW(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        Key subkey;
        if (RegOpenKeyExW(key, name, 0, KEY_READ, subkey.Out()) != ERROR_SUCCESS) return out + "unopened\n";
        out += Dump(subkey.Get(), path + "\\" + Utf8FromWide(name));
    }
    return out;
}

// A process that reads a large hive afresh saves its key index; the next processes take it up and
// answer exactly as from the files, also after records were appended to the log, with a torn
// record at its end, after a fold, and with a damaged index.
TEST(RegistryStore, ALargeHivesKeyIndexIsSavedForTheNextProcess) {
    test::TestMachine machine;
    const std::string locks = machine.Root() + "/locks";
    const std::string index = locks + "/registry-HKLM.index";
    Key big;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Big", big), ERROR_SUCCESS);
    for (int k = 0; k < 30; ++k) {
        Key key;
        ASSERT_EQ(Create(big.Get(), Numbered("K", k).c_str(), key), ERROR_SUCCESS);
        for (int v = 0; v < 5; ++v) ASSERT_EQ(Set(key.Get(), Numbered("v", v).c_str(), REG_BINARY, Bytes(2000, BYTE(k + v))), ERROR_SUCCESS);
    }
    ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    // Changes in the log: values set again, added and deleted, keys added and deleted.
    auto change = [&](int round) {
        for (int k = round; k < 27; k += 3) {
            Key key;
            if (Create(big.Get(), Numbered("K", k).c_str(), key) != ERROR_SUCCESS) return false;
            if (Set(key.Get(), u"v1", REG_DWORD, Dword(static_cast<DWORD>(round * 100 + k))) != ERROR_SUCCESS) return false;
            if (Set(key.Get(), Numbered("new", round).c_str(), REG_SZ, Utf16(u"added")) != ERROR_SUCCESS) return false;
            if (RegDeleteValueW(key.Get(), u"v3") != ERROR_SUCCESS) return false;
            Key sub;
            if (Create(key.Get(), Numbered("Sub", round).c_str(), sub) != ERROR_SUCCESS) return false;
            if (Set(sub.Get(), u"s", REG_BINARY, Bytes(100, BYTE(round))) != ERROR_SUCCESS) return false;
        }
        return RegDeleteKeyW(big.Get(), Numbered("K", 29 - round).c_str()) == ERROR_SUCCESS;
    };
    ASSERT_TRUE(change(0));
    const std::string text = machine.Root() + "/registry/HKLM.reg";
    ASSERT_TRUE(test::WaitUntilOlderThanTheClock(text));  // so the index is saved
    // A child reads the files afresh through another spelling of the machine root (a forked child
    // would otherwise start with this process's parsed copy).
    const std::string alias = machine.Root() + ".alias";
    std::filesystem::create_directory_symlink(machine.Root(), alias);
    struct RemoveAlias {
        std::string path;
        ~RemoveAlias() { std::filesystem::remove(path); }
    } removeAlias{alias};
    auto sameInChild = [&](const std::string& expected) {
        return test::RunInChildProcess([&] {
            tavl::machine::SetRoot(alias);
            Key key;
            return RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Big", 0, KEY_READ, key.Out()) == ERROR_SUCCESS &&
                   Dump(key.Get()) == expected;
        });
    };
    std::string expected = Dump(big.Get());
    ASSERT_NE(expected.find("K3\\Sub0:s=3/100"), std::string::npos);
    EXPECT_EQ(expected.find("K29"), std::string::npos);
    EXPECT_TRUE(sameInChild(expected));  // reads the files and saves the index
    ASSERT_TRUE(std::filesystem::exists(index));
    EXPECT_TRUE(sameInChild(expected));  // takes the index up
    // Records appended to the log after the index was saved are read after it.
    ASSERT_TRUE(change(1));
    expected = Dump(big.Get());
    EXPECT_TRUE(sameInChild(expected));
    // A torn record at the end of the log is no part of the hive.
    Append(machine.Root() + "/registry/HKLM.log", std::string("\x40\x00\x00\x00\x01\x02\x03\x04half", 12));
    EXPECT_TRUE(sameInChild(expected));
    // A damaged index is ignored.
    {
        std::fstream file(index, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(std::filesystem::file_size(index) / 2));
        file.put('\x7f');
    }
    EXPECT_TRUE(sameInChild(expected));
    EXPECT_TRUE(sameInChild(expected));
    // A new text (the torn record makes the next write fold) makes the index stale.
    ASSERT_TRUE(change(2));
    expected = Dump(big.Get());
    EXPECT_TRUE(sameInChild(expected));
    ASSERT_TRUE(test::WaitUntilOlderThanTheClock(text));
    EXPECT_TRUE(sameInChild(expected));
    EXPECT_TRUE(sameInChild(expected));
}

}  // namespace
}  // namespace tavl
