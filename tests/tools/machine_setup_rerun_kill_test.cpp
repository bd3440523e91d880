// The setup run again on a machine an older package was installed on (an upgrade), killed at each of
// its changes to the machine: the test library kills the real program at its n-th call that writes a
// file's bytes (after half of them), puts a name in place or removes one, cuts a file, makes a file
// or a folder, or sets an attribute, mode or time, so no kill depends on timing. A tool then never
// meets a machine mixing the versions: the root is either whole (old or new) or marked unfinished
// and refused with the message of a first setup that was stopped; the next run finishes the upgrade
// into the machine an uncut upgrade makes (each file's bytes, Windows attributes, security and mode)
// and leaves nothing the killed run left anywhere below the root, locks/ included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "support/sanitizer_sample.h"
#include "support/test_machine.h"
#include "tools/machine_state.h"
#include "tools/older_package.h"
#include "tools/setup_kills.h"

namespace tavl {
namespace {

namespace fs = std::filesystem;

// The sanitizers' build takes a fixed sample of the kill points (every kSampleStride-th from the
// first, four or so), which keeps its run within CI's time; the other builds take every one.
constexpr int kSampleStride = test::AllOrSanitizerSample(1, 20);

// The version every changed file holds: "old", "new", "mixed", or "part" for a file that is neither.
std::string VersionOf(const std::string& root, const test::OlderPackage& older) {
    std::string version;
    for (const test::ChangedFile& file : older.changed) {
        for (const std::string& place : file.installedAt) {
            const std::string now = test::ReadBytes(root + place);
            const std::string is = now == file.older ? "old" : now == file.newer ? "new" : "part";
            if (is == "part") return "part: " + place;
            version = version.empty() || version == is ? is : "mixed";
        }
    }
    return version;
}

void Restore(const std::string& snapshot, const std::string& root) {
    test::RemoveHostTree(root);
    ASSERT_EQ(std::system(("cp -a '" + snapshot + "' '" + root + "'").c_str()), 0);
}

TEST(MachineSetupRerunKills, AToolNeverMeetsAMixAndTheNextRunFinishesTheUpgrade) {
    test::TestMachine scratch;
    const test::OlderPackage older(scratch.Root() + "/older");
    const std::string snapshot = scratch.Root() + "/older-machine";
    const test::ToolRun first = older.Install(snapshot);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(VersionOf(snapshot, older), "old");
    // An answer its user changed, which every run keeps.
    std::string answers = test::ReadBytes(snapshot + "/machine.ini");
    const size_t build = answers.find("OsBuild=19045");
    ASSERT_NE(build, std::string::npos) << answers;
    answers.replace(build, 13, "OsBuild=22631");
    test::WriteBytes(snapshot + "/machine.ini", answers);

    const std::string root = fs::weakly_canonical(scratch.Root() + "/machine").string();
    const std::string inUse = scratch.Root() + "/machine-in-use";
    Restore(snapshot, root);
    const test::ToolRun uncut = test::RunTool(test::kSetupProgram, {root});
    ASSERT_EQ(uncut.exitCode, 0) << uncut.output;
    ASSERT_EQ(test::ReadBytes(root + "/machine.ini"), answers);
    const test::MachineState expected = test::ReadMachineState(root);
    int kills = 0;
    std::set<std::string> reached;  // the kinds of change the kills cut
    for (int step = 1;; step += kSampleStride) {
        SCOPED_TRACE("killed at call " + std::to_string(step));
        Restore(snapshot, root);
        const test::ToolRun killed = test::RunTool(test::kSetupProgram, {root}, test::KilledAtCall(root, step));
        if (killed.exitCode == 0) break;
        ASSERT_TRUE(test::EndedByKill(killed.exitCode)) << killed.exitCode << "\n" << killed.output;
        ++kills;
        reached.insert(test::KilledAtKind(killed.output));
        const std::string version = VersionOf(root, older);
        EXPECT_TRUE(version == "old" || version == "new" || version == "mixed") << version;
        EXPECT_EQ(test::ReadBytes(root + "/machine.ini"), answers);
        if (fs::exists(root + "/setup.unfinished")) {
            // Refused before the tool writes anything.
            const test::ToolRun use = test::RunTool(test::kDriverInfoProgram, {root});
            EXPECT_NE(use.exitCode, 0);
            EXPECT_NE(use.output.find("the machine's setup did not finish; run tavl-machine-setup on it again"),
                      std::string::npos)
                << use.output;
        } else {
            // Whole: one version throughout, its programs recorded, and the tools load the driver. A
            // tool's use writes (the printer's settings of the user, the spooler's record), so it uses
            // a copy: the next run finishes what the kill left, for the uncut upgrade to compare.
            EXPECT_TRUE(version == "old" || version == "new") << version;
            EXPECT_TRUE(test::ProgramsAreRecorded(root));
            Restore(root, inUse);
            const test::ToolRun use = test::RunTool(test::kDriverInfoProgram, {inUse});
            EXPECT_EQ(use.exitCode, 0) << use.output;
        }

        const test::ToolRun next = test::RunTool(test::kSetupProgram, {root});
        ASSERT_EQ(next.exitCode, 0) << next.output;
        EXPECT_EQ(VersionOf(root, older), "new");
        EXPECT_TRUE(test::ProgramsAreRecorded(root));
        EXPECT_FALSE(fs::exists(root + "/setup.unfinished"));
        EXPECT_EQ(test::Differences(test::ReadMachineState(root), expected), std::vector<std::string>());
        if (HasFailure()) break;
    }
    // Every call that changes the machine was a kill point: at least two for each changed file.
    EXPECT_GT(kills * kSampleStride, 2 * static_cast<int>(older.changed.size()));
    RecordProperty("kill_points", kills);
    // The kills cut each kind of change an upgrade makes (it makes no folder and sets no Windows
    // attribute): a kill library that no longer stopped at one would leave that kind uncut while
    // every machine still compared alike.
    if (!test::kSanitizedBuild && !HasFailure()) {
        EXPECT_EQ(reached, (std::set<std::string>{"a write", "a name put in place", "a removal",
                                                  "a file made or cut by an open", "a mode or owner", "a time"}));
    }
}

}  // namespace
}  // namespace tavl
