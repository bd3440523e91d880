// Preparing the folder of a machine (see machine_folder.h).
#include "machine_folder.h"
#include "machine_setup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/machine/machine_control.h"

namespace tavl::setup {
namespace {

namespace fs = std::filesystem;

// Written into the machine root before anything else of a setup that makes a machine or a printer,
// removed once the printer is installed and initialised: a setup that was stopped half-way leaves
// it, and the next run finishes the work.
constexpr char kUnfinishedMarker[] = "setup.unfinished";
constexpr char kUnfinishedText[] =
    "tavl-machine-setup has not finished setting this machine up; run it again on this folder.\n";
constexpr char kUnfinishedUpgradeText[] =
    "tavl-machine-setup has not finished upgrading this machine's driver; run it again on this folder.\n";

// The file's bytes; false when it cannot be read.
bool ReadWhole(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

bool HasUnfinishedMarker(const fs::path& folder) {
    std::error_code error;
    return fs::is_regular_file(folder / kUnfinishedMarker, error);
}

bool IsMachineRoot(const fs::path& folder) {
    std::error_code error;
    return (fs::is_regular_file(folder / "machine.ini", error) && fs::is_directory(folder / "registry", error) &&
            fs::is_directory(folder / "drives", error)) ||
           HasUnfinishedMarker(folder);
}

// A folder holding nothing but a machine.ini: the answers of a machine still to be made.
bool HoldsOnlyAnswers(const fs::path& folder) {
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error || entries == fs::directory_iterator()) return false;
    const bool answers = entries->path().filename() == "machine.ini" && entries->is_regular_file(error);
    entries.increment(error);
    return answers && !error && entries == fs::directory_iterator();
}

// The record of a setup that makes a machine or a printer is written in place: it marks the folder
// from its file's creation on and any part of it reads as that record, so a run killed meanwhile
// leaves a folder the next run takes for a machine of its own (a temporary file beside it left one
// the next run refused as the user's). The upgrade's record, a part of which would read as the other
// kind, is put in place whole: it is only written into a whole machine root.
bool WriteUnfinishedMarker(const fs::path& folder, Unfinished left = Unfinished::Install) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (left == Unfinished::Upgrade) return PutWholeHostFile(folder / kUnfinishedMarker, kUnfinishedUpgradeText);
    std::ofstream out(folder / kUnfinishedMarker, std::ios::binary | std::ios::trunc);
    out << kUnfinishedText;
    return static_cast<bool>(out.flush());
}

// Why the folder's machine.ini cannot be taken, one line per fault naming the file and the line
// (empty when it can: the same reader as every process of the machine).
std::string RefusedAnswers(const fs::path& folder) {
    const std::string file = (folder / "machine.ini").string();
    return machine::DescribeAnswerFaults(file, machine::ReadAnswersFile(file));
}

// Refreshes a machine root set up before (or makes one from a folder holding only its machine.ini):
// its folders made again, its own machine.ini kept as it is (never written over, so a run killed
// meanwhile leaves it whole). A root whose first setup stopped before it wrote machine.ini gets the
// default one.
bool RefreshMachineRoot(const fs::path& folder, std::string& report) {
    const fs::path answersFile = folder / "machine.ini";
    std::error_code error;
    if (!fs::exists(answersFile, error) && HasUnfinishedMarker(folder)) {
        if (machine::Create(folder.string())) return true;
        report = "cannot refresh the machine root " + folder.string() + "\n";
        return false;
    }
    const machine::AnswersReading reading = machine::ReadAnswersFile(answersFile.string());
    if (!reading.faults.empty()) {
        report = machine::DescribeAnswerFaults(answersFile.string(), reading);
        return false;
    }
    if (!machine::Create(folder.string())) {
        report = "cannot refresh the machine root " + folder.string() + "\n";
        return false;
    }
    std::map<std::string, std::string> defaults;
    for (const machine::AnswerLine& line : machine::ReadAnswers(machine::DefaultAnswers()).answers) {
        defaults[line.key] = line.value;
    }
    for (const machine::AnswerLine& line : reading.answers) {
        const auto standard = defaults.find(line.key);
        if (standard == defaults.end() || standard->second != line.value) {
            report += "machine.ini: kept " + line.key + "=" + line.value +
                      (standard == defaults.end() ? "" : " (default " + standard->second + ")") + "\n";
        }
    }
    return true;
}

}  // namespace

bool PrepareMachineFolder(const std::string& hostPath, std::string& report) {
    const fs::path folder(hostPath);
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    bool made = false;
    if (!fs::exists(status)) {
        made = WriteUnfinishedMarker(folder) && machine::Create(hostPath);
    } else if (!fs::is_directory(status)) {
        report = hostPath + ": " + std::strerror(ENOTDIR) + "\n";
        return false;
    } else if (fs::is_empty(folder, error) && !error) {
        made = WriteUnfinishedMarker(folder) && machine::Create(hostPath);
    } else if (HoldsOnlyAnswers(folder)) {
        // The user's answers for a machine still to be made: it is made with them from the start.
        // Answers it cannot take leave the folder as it was, before anything is written.
        report = RefusedAnswers(folder);
        if (!report.empty()) return false;
        made = WriteUnfinishedMarker(folder) && RefreshMachineRoot(folder, report);
        if (!made) {
            // Refused answers leave the folder as it was.
            fs::remove(folder / kUnfinishedMarker, error);
            if (report.empty()) report = "cannot create a machine root at " + hostPath + "\n";
            return false;
        }
    } else if (IsMachineRoot(folder)) {
        made = RefreshMachineRoot(folder, report);
        if (!made) return false;
    } else {
        report = hostPath + ": " + (error ? error.message() : "not empty and not a machine root") +
                 " (a machine root holds machine.ini, registry/ and drives/; choose a new or empty folder, or one "
                 "holding only a machine.ini)\n";
        return false;
    }
    // The user's profile where the machine's Windows version keeps it (its answers are read now).
    if (!made || !machine::SetRoot(hostPath) || !machine::MakeUserProfile()) {
        report = "cannot create a machine root at " + hostPath + ": " + std::strerror(errno) + "\n";
        return false;
    }
    report = "machine root: " + machine::Root() + "\n" + report;
    return true;
}

bool SelectMachineRoot(const char* toolName, const std::string& hostPath) {
    std::error_code error;
    if (!fs::exists(hostPath, error)) {
        std::fprintf(stderr, "%s: %s: not a machine root (no such folder)\n", toolName, hostPath.c_str());
        return false;
    }
    if (!IsMachineRoot(hostPath)) {
        std::fprintf(stderr,
                     "%s: %s: not a machine root (a machine root holds machine.ini, registry/ and drives/; "
                     "tavl-machine-setup makes one)\n",
                     toolName, hostPath.c_str());
        return false;
    }
    if (HasUnfinishedMarker(hostPath)) {
        std::fprintf(stderr, "%s: %s: the machine's setup did not finish; run tavl-machine-setup on it again\n",
                     toolName, hostPath.c_str());
        return false;
    }
    if (machine::SetRoot(hostPath)) return true;
    // A machine.ini it cannot read: each fault on a line of its own, naming the file and the line.
    if (const std::string refusal = machine::AnswersRefusal(); !refusal.empty()) {
        std::istringstream faults(refusal);
        for (std::string fault; std::getline(faults, fault);) std::fprintf(stderr, "%s: %s\n", toolName, fault.c_str());
        return false;
    }
    std::fprintf(stderr, "%s: %s: not a machine root\n", toolName, hostPath.c_str());
    return false;
}

Unfinished SetupUnfinished() {
    const fs::path folder = machine::Root();
    if (!HasUnfinishedMarker(folder)) return Unfinished::No;
    // Only a record of the upgrade's own size is read to compare.
    std::error_code error;
    std::string text;
    const bool upgrade = fs::file_size(folder / kUnfinishedMarker, error) == sizeof kUnfinishedUpgradeText - 1 &&
                         !error && ReadWhole(folder / kUnfinishedMarker, text) && text == kUnfinishedUpgradeText;
    return upgrade ? Unfinished::Upgrade : Unfinished::Install;
}

bool MarkSetupUnfinished(Unfinished left) {
    // A record that says so already stays as it is.
    if (SetupUnfinished() == left) return true;
    return WriteUnfinishedMarker(machine::Root(), left);
}

bool PutWholeHostFile(const fs::path& path, const std::string& text) {
    fs::path temporary = path;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return false;
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    return !error;
}

bool MarkSetupFinished() {
    std::error_code error;
    fs::remove(fs::path(machine::Root()) / kUnfinishedMarker, error);
    return !error;
}

}  // namespace tavl::setup
