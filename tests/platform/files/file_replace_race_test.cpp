// A file replaced whole (another file renamed over its name) while another process opens it: the
// open finds the old file or the new one, never no file, as on Windows, where the replacement is
// one step. A writer that reads the file before rewriting it would otherwise take it for missing
// and write its part alone.
#include <gtest/gtest.h>

#include <string>

#include "platform/file_test_helpers.h"
#include "platform/base/kernel32.h"
#include "support/child_processes.h"
#include "support/shared_counters.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using namespace test;  // the file-call helpers

constexpr char16_t kReplacedIni[] = u"C:\\WINDOWS\\temp\\replaced.ini";
constexpr char16_t kNext[] = u"C:\\WINDOWS\\temp\\replaced.new";
constexpr int kReplacements = 2000;

TEST(FileReplaceRace, AnOpenWhileTheFileIsReplacedFindsTheOldOrTheNewFile) {
    TestMachine machine;
    ASSERT_TRUE(WriteWholeFile(kReplacedIni, "[version]\r\nn=0\r\n"));
    SharedCounters counters(3);  // 0: the opener is ready, 1: the replacer is done, 2: opens that found no file
    ASSERT_TRUE(counters.Valid());
    ASSERT_TRUE(RunInChildProcesses(2, [&](int side) {
        if (side == 0) {
            if (!counters.WaitFor(0, 1)) return false;
            for (int i = 1; i <= kReplacements; ++i) {
                const std::string text = "[version]\r\nn=" + std::to_string(i) + "\r\n";
                if (!WriteWholeFile(kNext, text) || !MoveFileExW(kNext, kReplacedIni, MOVEFILE_REPLACE_EXISTING)) return false;
            }
            counters.Add(1);
            return true;
        }
        counters.Add(0);
        // Opens until the replacer is done, and once more after: that open has no race to lose.
        int opens = 0;
        bool replacerDone = false;
        do {
            replacerDone = counters.Value(1) != 0;
            const ScopedHandle file(OpenForTest(kReplacedIni, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING));
            if (file.Valid()) {
                ++opens;
            } else if (GetLastError() == ERROR_FILE_NOT_FOUND) {
                counters.Add(2);
            }
        } while (!replacerDone);
        return opens > 0;
    }));
    EXPECT_EQ(counters.Value(2), 0) << "opens that found no file";
}

}  // namespace
}  // namespace tavl
