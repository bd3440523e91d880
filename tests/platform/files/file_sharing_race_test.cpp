// Share modes between processes acting on one file at the same instant, round after round: of two
// conflicting opens (or an open and a delete, or a creation and an open) exactly one succeeds, as
// on Windows; and the handles of a killed process go with it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/file_test_helpers.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "support/child_processes.h"
#include "support/shared_counters.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using namespace test;  // the file-call helpers

constexpr int kRounds = 40;

std::u16string RoundFile(int round) { return u"C:\\WINDOWS\\temp\\race" + WideFromUtf8(std::to_string(round)) + u".dat"; }

// One side's action on a round's file: the handle it opened, or INVALID_HANDLE_VALUE when it
// failed; null when it opens nothing and succeeded.
using Action = std::function<HANDLE(const std::u16string& file)>;

Action Open(DWORD access, DWORD share, DWORD creation) {
    return [=](const std::u16string& file) { return OpenForTest(file.c_str(), access, share, creation); };
}

Action Delete() {
    return [](const std::u16string& file) { return DeleteFileW(file.c_str()) ? nullptr : INVALID_HANDLE_VALUE; };
}

// Runs the rounds in two child processes, side 0 doing first and side 1 second at the same instant;
// a handle that succeeded is held until both sides acted, so the loser never finds the file free.
// The number of successes of each round.
std::vector<int> Race(const Action& first, const Action& second) {
    // What the two processes share per round: the start line, the line both reach once they acted,
    // and the number of successes.
    SharedCounters ready(kRounds);
    SharedCounters acted(kRounds);
    SharedCounters succeeded(kRounds);
    if (!ready.Valid() || !acted.Valid() || !succeeded.Valid()) return {};
    const bool children = RunInChildProcesses(2, [&](int side) {
        const Action& act = side == 0 ? first : second;
        for (int round = 0; round < kRounds; ++round) {
            if (!ready.Meet(round, 2)) return false;
            const HANDLE result = act(RoundFile(round));
            const ScopedHandle held(result);
            if (result != INVALID_HANDLE_VALUE) succeeded.Add(round);
            if (!acted.Meet(round, 2)) return false;
        }
        return true;
    });
    std::vector<int> successes;
    for (int round = 0; children && round < kRounds; ++round) successes.push_back(succeeded.Value(round));
    return successes;
}

TEST(FileSharingRaces, OfTwoConflictingActionsAtOnceExactlyOneSucceeds) {
    struct Row {
        const char* what;
        Action first;
        Action second;
        bool filesExist;
    };
    const Row rows[] = {
        {"two exclusive opens", Open(R | W, 0, OPEN_EXISTING), Open(R | W, 0, OPEN_EXISTING), true},
        {"reading without sharing writing, writing", Open(R, SR, OPEN_EXISTING), Open(W, SR | SW, OPEN_EXISTING), true},
        {"an open refusing deletion, a delete", Open(R, SR | SW, OPEN_EXISTING), Delete(), true},
        {"an exclusive creation, an open", Open(R | W, 0, CREATE_NEW), Open(R, SR | SW | SD, OPEN_EXISTING), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TestMachine machine;
        for (int round = 0; row.filesExist && round < kRounds; ++round) {
            ASSERT_TRUE(WriteWholeFile(RoundFile(round).c_str(), "data"));
        }
        const std::vector<int> successes = Race(row.first, row.second);
        ASSERT_EQ(successes.size(), static_cast<size_t>(kRounds));
        for (int round = 0; round < kRounds; ++round) EXPECT_EQ(successes[round], 1) << "round " << round;
    }
}

TEST(FileSharingRaces, AKilledProcessLeavesNoHandleBehind) {
    TestMachine machine;
    const std::u16string file = RoundFile(0);
    ASSERT_TRUE(WriteWholeFile(file.c_str(), "data"));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = StartChildProcess([&] {
        ScopedHandle held(OpenForTest(file.c_str(), R | W, 0, OPEN_EXISTING));
        const char opened = held.Valid() ? 1 : 0;
        if (::write(ready[1], &opened, 1) != 1) return 2;
        for (;;) pause();  // until killed
    });
    ASSERT_GE(child, 0);
    char opened = 0;
    ASSERT_EQ(::read(ready[0], &opened, 1), 1);
    ASSERT_EQ(opened, 1);
    EXPECT_FALSE(ScopedHandle(OpenForTest(file.c_str(), R, SR | SW | SD, OPEN_EXISTING)).Valid());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    WaitChildProcess(child);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(ScopedHandle(OpenForTest(file.c_str(), R | W, 0, OPEN_EXISTING)).Valid());
    EXPECT_TRUE(DeleteFileW(file.c_str()));
}

}  // namespace
}  // namespace tavl
