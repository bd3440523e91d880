// The first setup of a machine killed at each change it makes to one of its files: the test library
// kills the real program at the n-th call that changes a file of the named kind (a write after half
// of its bytes, a name put in place or removed, a file made), for every n, so no kill depends on
// timing. A tool then meets the folder empty or marked unfinished, and the next run finishes the
// machine: it holds what an uncut setup makes, file for file, and nothing the killed run left (its
// temporary files). The files are the setup's own records, the machine's answers and data-protection
// key, the driver's compiled model, and the registry's text, written after the driver initialised the
// printer; a whole sweep of every change of a first setup takes too long for every test run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/sanitizer_sample.h"
#include "support/test_machine.h"
#include "tools/older_package.h"
#include "tools/setup_kills.h"

namespace tavl {
namespace {

namespace fs = std::filesystem;

// The registry's text as a comparable record: each key's lines sorted (a value rewritten since moves
// to its key's end), without the change log's generation and the time of the driver's install.
std::string ComparableRegistry(const std::string& text) {
    std::map<std::string, std::vector<std::string>> keys;
    std::string key;
    std::istringstream lines(text);
    std::string line;
    std::string value;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        value += line;
        if (!value.empty() && value.back() == '\\') continue;  // the value goes on in the next line
        if (value.rfind("; change log generation", 0) == 0 || value.rfind("\"DrvInstMark\"=", 0) == 0) {
        } else if (!value.empty() && value[0] == '[') {
            key = value;
        } else if (!value.empty()) {
            keys[key].push_back(value);
        }
        value.clear();
    }
    std::string comparable;
    for (auto& [name, values] : keys) {
        std::sort(values.begin(), values.end());
        comparable += name + "\n";
        for (const std::string& each : values) comparable += each + "\n";
    }
    return comparable;
}

// The machine's files below root and what each must hold alike in two machines set up alike. Lock
// files are named for their folder's identity, the key is random, the job-control library's values
// are sealed with it (only their names compare) and the registry's change log is folded into its text.
std::map<std::string, std::string> MachineFiles(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string path = entry.path().string().substr(root.size());
        if (path.rfind("/locks/", 0) == 0 || !entry.is_regular_file()) continue;
        std::string bytes = test::ReadBytes(entry.path().string());
        if (path == "/keys/machine.key" || path == "/registry/HKLM.log") {
            bytes.clear();
        } else if (path == "/registry/HKLM.reg") {
            bytes = ComparableRegistry(bytes);
        } else if (entry.path().filename() == "ZORJC32.ini") {
            std::istringstream lines(bytes);
            bytes.clear();
            for (std::string line; std::getline(lines, line);) bytes += line.substr(0, line.find('=')) + "\n";
        }
        files[path] = bytes;
    }
    return files;
}

// The names of the files that differ between two machines' files, or that only one has.
std::vector<std::string> Differences(const std::map<std::string, std::string>& one,
                                     const std::map<std::string, std::string>& other) {
    std::vector<std::string> differ;
    for (const auto& [path, bytes] : one) {
        const auto found = other.find(path);
        if (found == other.end()) differ.push_back("only after the kill: " + path);
        else if (found->second != bytes) differ.push_back("differs: " + path);
    }
    for (const auto& [path, bytes] : other) {
        if (!one.count(path)) differ.push_back("missing after the kill: " + path);
    }
    return differ;
}

TEST(MachineSetupFirstKills, TheNextRunMakesTheMachineAnUncutSetupMakes) {
    test::TestMachine scratch;
    const std::string uncut = scratch.Root() + "/uncut";
    const test::ToolRun whole = test::RunTool(test::kSetupProgram, {uncut});
    ASSERT_EQ(whole.exitCode, 0) << whole.output;
    const std::map<std::string, std::string> expected = MachineFiles(uncut);

    // Under the sanitizers, which run a setup several times slower, one kill: the registry's text
    // cut half-way, whose next run initialises the printer again over the first initialisation.
    const struct {
        const char* named;
        const char* what;
        bool sampled;
    } files[] = {
        {"setup.unfinished", "the record of the unfinished setup, made first and removed last", false},
        {"machine.ini", "the machine's answers", false},
        {"machine.key", "the machine's data-protection key", false},
        {"TAVL5000.TIB", "the driver's compiled model", false},
        {"HKLM.reg", "the registry's text, after the driver's initialisation of the printer", true},
    };
    const std::string root = fs::weakly_canonical(scratch.Root() + "/machine").string();
    for (const auto& file : files) {
        if (test::kSanitizedBuild && !file.sampled) continue;
        const int first = test::AllOrSanitizerSample(1, 2);
        const int last = test::AllOrSanitizerSample(std::numeric_limits<int>::max(), 2);
        int kills = 0;
        for (int step = first; step <= last; ++step) {
            SCOPED_TRACE(std::string(file.what) + ", killed at its change " + std::to_string(step));
            test::RemoveHostTree(root);
            const test::ToolRun killed =
                test::RunTool(test::kSetupProgram, {root}, test::KilledAtCall(root, step, file.named));
            if (killed.exitCode == 0) break;
            ASSERT_TRUE(test::EndedByKill(killed.exitCode)) << killed.exitCode << "\n" << killed.output;
            ++kills;
            const test::ToolRun use = test::RunTool(test::kDriverInfoProgram, {root});
            if (!fs::is_empty(root)) {
                EXPECT_TRUE(fs::exists(root + "/setup.unfinished"));
                EXPECT_NE(use.output.find("the machine's setup did not finish; run tavl-machine-setup on it again"),
                          std::string::npos)
                    << use.output;
            }
            const test::ToolRun next = test::RunTool(test::kSetupProgram, {root});
            ASSERT_EQ(next.exitCode, 0) << next.output;
            EXPECT_EQ(Differences(MachineFiles(root), expected), std::vector<std::string>());
            if (HasFailure()) return;
        }
        // Each file is changed: a file the setup no longer writes would leave its row killing nothing.
        EXPECT_GT(kills, 0) << file.what;
    }
}

}  // namespace
}  // namespace tavl
