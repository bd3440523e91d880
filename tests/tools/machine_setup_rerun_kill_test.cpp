// The setup run again on a machine in use and killed half-way: the run kills itself once its n-th
// write into the machine is in place (TAVL_SETUP_KILLED_AT_WRITE), for every write it stores, so no
// kill depends on timing. Every installed file is then the old one or the new one whole, machine.ini
// keeps its user's answers, the machine's tools still load the driver, and the next run finishes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/test_machine.h"
#include "tools/tool_runner.h"

namespace tavl {
namespace {

namespace fs = std::filesystem;

constexpr char kDriverFolder[] = "/drives/c/WINDOWS/system32/spool/drivers/w32x86/3/";
constexpr char kSystemFolder[] = "/drives/c/WINDOWS/system32/";

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// An installed file: what it held before the rerun and what the package holds.
struct Versions {
    std::string old;
    std::string fresh;
};

// The files a setup's report says it copied ("copied: SOURCE -> NAME"), at each place of the machine
// that holds one of that name (the driver folder, the system folder), with the bytes they hold now.
std::map<std::string, Versions> InstalledFiles(const std::string& root, const std::string& report) {
    std::map<std::string, Versions> files;
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line)) {
        constexpr char kCopied[] = "copied: ";
        const size_t arrow = line.find(" -> ");
        if (line.rfind(kCopied, 0) != 0 || arrow == std::string::npos) continue;
        const std::string source = line.substr(sizeof kCopied - 1, arrow - (sizeof kCopied - 1));
        const std::string name = line.substr(arrow + 4);
        for (const char* folder : {kDriverFolder, kSystemFolder}) {
            const std::string installed = root + folder + name;
            if (fs::is_regular_file(installed)) files[installed] = {ReadBytes(installed), ReadBytes(source)};
        }
    }
    return files;
}

// The installed files whose old and new versions differ in the sample documents, so that "old or
// new" is told apart: the documents are not the driver's, which stays usable with either.
void MakeSampleDocumentsOld(std::map<std::string, Versions>& files) {
    for (auto& [path, versions] : files) {
        if (fs::path(path).extension() != ".tdoc") continue;
        versions.old = versions.fresh + "an older version\n";
        WriteBytes(path, versions.old);
    }
}

TEST(MachineSetupRerunKills, EveryInstalledFileIsTheOldOrTheNewOneWholeAndTheNextRunFinishes) {
    test::TestMachine scratch;
    const std::string setup = std::string(TAVL_BINARY_DIR) + "/tavl-machine-setup";
    const std::string driverInfo = std::string(TAVL_BINARY_DIR) + "/tavl-drv-info";
    const std::string root = scratch.Root() + "/machine";
    const test::ToolRun first = test::RunTool(setup, {root});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // An answer its user changed, which every run keeps.
    const std::string answersFile = root + "/machine.ini";
    std::string answers = ReadBytes(answersFile);
    const size_t build = answers.find("OsBuild=19045");
    ASSERT_NE(build, std::string::npos) << answers;
    answers.replace(build, 13, "OsBuild=22631");
    WriteBytes(answersFile, answers);

    std::map<std::string, Versions> files = InstalledFiles(root, first.output);
    ASSERT_GT(files.size(), 30u) << first.output;
    int kills = 0;
    for (int step = 1;; ++step) {
        SCOPED_TRACE("killed at write " + std::to_string(step));
        MakeSampleDocumentsOld(files);
        const test::ToolRun killed =
            test::RunTool(setup, {root}, "TAVL_SETUP_KILLED_AT_WRITE=" + std::to_string(step));
        if (killed.exitCode == 0) break;
        // The shell reports a program SIGKILL ended as 128 + 9, or the run's own end when it ran it.
        ASSERT_TRUE(killed.exitCode == 137 || killed.exitCode == -1) << killed.exitCode << "\n" << killed.output;
        ++kills;
        for (const auto& [path, versions] : files) {
            const std::string now = ReadBytes(path);
            EXPECT_TRUE(now == versions.old || now == versions.fresh)
                << path << ": " << now.size() << " bytes, old " << versions.old.size() << ", new "
                << versions.fresh.size();
        }
        EXPECT_EQ(ReadBytes(answersFile), answers);
        // Nothing needs finishing: the machine's tools take the root and load the driver's libraries.
        EXPECT_FALSE(fs::exists(root + "/setup.unfinished"));
        const test::ToolRun use = test::RunTool(driverInfo, {root});
        EXPECT_EQ(use.exitCode, 0) << use.output;

        const test::ToolRun next = test::RunTool(setup, {root});
        ASSERT_EQ(next.exitCode, 0) << next.output;
        for (const auto& [path, versions] : files) EXPECT_EQ(ReadBytes(path), versions.fresh) << path;
        EXPECT_EQ(ReadBytes(answersFile), answers);
        if (HasFailure()) break;
    }
    // Every write the rerun stores was a kill point: the package's files and the registry's changes.
    EXPECT_GT(kills, static_cast<int>(files.size()));
    RecordProperty("kill_points", kills);
}

}  // namespace
}  // namespace tavl
