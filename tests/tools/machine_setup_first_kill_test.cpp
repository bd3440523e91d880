// The first setup of a machine killed at each change it makes to one of its files: the test library
// kills the real program at the n-th call that changes a file of the named kind (a write after half
// of its bytes, a name put in place or removed, a file or folder made, an attribute, mode or time
// set), for every n, so no kill depends on timing. A tool then meets the folder empty or marked
// unfinished, and the next run finishes the machine: it holds what an uncut setup makes, each file's
// bytes, Windows attributes, security and mode, and nothing the killed run left anywhere below the
// root, locks/ included (its temporary files, an in-place write's record). The files are the setup's
// own records, the machine's answers and data-protection key, the driver's compiled model, the
// registry's text, written after the driver initialised the printer, and the application library
// the driver copies into the system folder and gives its attributes in two writes; a whole sweep
// of every change of a first setup takes too long for every test run.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "support/sanitizer_sample.h"
#include "support/test_machine.h"
#include "tools/machine_state.h"
#include "tools/older_package.h"
#include "tools/setup_kills.h"

namespace tavl {
namespace {

namespace fs = std::filesystem;

TEST(MachineSetupFirstKills, TheNextRunMakesTheMachineAnUncutSetupMakes) {
    test::TestMachine scratch;
    const std::string uncut = scratch.Root() + "/uncut";
    const test::ToolRun whole = test::RunTool(test::kSetupProgram, {uncut});
    ASSERT_EQ(whole.exitCode, 0) << whole.output;
    const test::MachineState expected = test::ReadMachineState(uncut);

    // Under the sanitizers, which run a setup several times slower, one kill: the registry's text
    // cut half-way, whose next run initialises the printer again over the first initialisation.
    const struct {
        const char* named;
        const char* kind;
        const char* what;
        bool sampled;
    } files[] = {
        {"setup.unfinished", "", "the record of the unfinished setup, made first and removed last", false},
        {"machine.ini", "", "the machine's answers", false},
        {"key", "", "the machine's data-protection key and its folder", false},
        {"TAVL5000.TIB", "", "the driver's compiled model", false},
        {"HKLM.reg", "", "the registry's text, after the driver's initialisation of the printer", true},
        {"tavlexc.DLL", "metadata", "the application library's attributes, modes and times, in both its folders", false},
    };
    const std::string root = fs::weakly_canonical(scratch.Root() + "/machine").string();
    std::set<std::string> reached;  // the kinds of change the kills cut
    int allKills = 0;
    for (const auto& file : files) {
        if (test::kSanitizedBuild && !file.sampled) continue;
        const int first = test::AllOrSanitizerSample(1, 2);
        const int last = test::AllOrSanitizerSample(std::numeric_limits<int>::max(), 2);
        int kills = 0;
        for (int step = first; step <= last; ++step) {
            SCOPED_TRACE(std::string(file.what) + ", killed at its change " + std::to_string(step));
            test::RemoveHostTree(root);
            const test::ToolRun killed =
                test::RunTool(test::kSetupProgram, {root}, test::KilledAtCall(root, step, file.named, file.kind));
            if (killed.exitCode == 0) break;
            ASSERT_TRUE(test::EndedByKill(killed.exitCode)) << killed.exitCode << "\n" << killed.output;
            ++kills;
            reached.insert(test::KilledAtKind(killed.output));
            const test::ToolRun use = test::RunTool(test::kDriverInfoProgram, {root});
            if (!fs::is_empty(root)) {
                EXPECT_TRUE(fs::exists(root + "/setup.unfinished"));
                EXPECT_NE(use.output.find("the machine's setup did not finish; run tavl-machine-setup on it again"),
                          std::string::npos)
                    << use.output;
            }
            const test::ToolRun next = test::RunTool(test::kSetupProgram, {root});
            ASSERT_EQ(next.exitCode, 0) << next.output;
            EXPECT_EQ(test::Differences(test::ReadMachineState(root), expected), std::vector<std::string>());
            if (HasFailure()) return;
        }
        // Each file is changed: a file the setup no longer writes would leave its row killing nothing.
        EXPECT_GT(kills, 0) << file.what;
        allKills += kills;
    }
    RecordProperty("kill_points", allKills);
    // The kills cut each kind of change the setup makes to these files: a kill library that no
    // longer stopped at one would leave that kind uncut while every machine still compared alike.
    if (!test::kSanitizedBuild && !HasFailure()) {
        EXPECT_EQ(reached, (std::set<std::string>{"a write", "a name put in place", "a removal",
                                                  "a file made or cut by an open", "a folder made", "an attribute",
                                                  "a mode or owner", "a time"}));
    }
}

}  // namespace
}  // namespace tavl
