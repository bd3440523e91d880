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

// machine.ini holds a dozen short lines; a larger file is not one the setup wrote.
constexpr std::uintmax_t kMaxAnswersFileSize = 64 * 1024;

bool IsMachineRoot(const fs::path& folder) {
    std::error_code error;
    return fs::is_regular_file(folder / "machine.ini", error) && fs::is_directory(folder / "registry", error) &&
           fs::is_directory(folder / "drives", error);
}

bool ReadWhole(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

bool WriteWhole(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

// The key=value lines of machine.ini, in a map by key.
std::map<std::string, std::string> Answers(const std::string& text) {
    std::map<std::string, std::string> answers;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t eq = line.find('=');
        if (eq != std::string::npos) answers[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return answers;
}

// Refreshes a machine root set up before: its folders made again, its own machine.ini put back.
bool RefreshMachineRoot(const fs::path& folder, std::string& report) {
    const fs::path answersFile = folder / "machine.ini";
    std::error_code error;
    const std::uintmax_t size = fs::file_size(answersFile, error);
    std::string userText;
    if (error || size > kMaxAnswersFileSize || !ReadWhole(answersFile, userText)) {
        report = "cannot read " + answersFile.string() + ": " +
                 (error ? error.message() : size > kMaxAnswersFileSize ? "larger than 64 KiB" : std::strerror(errno)) + "\n";
        return false;
    }
    std::string defaultText;
    if (!machine::Create(folder.string()) || !ReadWhole(answersFile, defaultText) || !WriteWhole(answersFile, userText)) {
        report = "cannot refresh the machine root " + folder.string() + "\n";
        return false;
    }
    const auto defaults = Answers(defaultText);
    for (const auto& [key, value] : Answers(userText)) {
        const auto standard = defaults.find(key);
        if (standard == defaults.end() || standard->second != value) {
            report += "machine.ini: kept " + key + "=" + value +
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
        made = machine::Create(hostPath);
    } else if (!fs::is_directory(status)) {
        report = hostPath + ": " + std::strerror(ENOTDIR) + "\n";
        return false;
    } else if (fs::is_empty(folder, error) && !error) {
        made = machine::Create(hostPath);
    } else if (IsMachineRoot(folder)) {
        made = RefreshMachineRoot(folder, report);
        if (!made) return false;
    } else {
        report = hostPath + ": " + (error ? error.message() : "not empty and not a machine root") +
                 " (a machine root holds machine.ini, registry/ and drives/; choose a new or empty folder)\n";
        return false;
    }
    if (!made || !machine::SetRoot(hostPath)) {
        report = "cannot create a machine root at " + hostPath + ": " + std::strerror(errno) + "\n";
        return false;
    }
    report = "machine root: " + machine::Root() + "\n" + report;
    return true;
}

bool SelectMachineRoot(const char* toolName, const std::string& hostPath) {
    if (machine::SetRoot(hostPath)) return true;
    std::fprintf(stderr, "%s: %s: not a machine root\n", toolName, hostPath.c_str());
    return false;
}

}  // namespace tavl::setup
