// A throwaway machine with the sample printer (see scratch_machine.h).
#include "scratch_machine.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "machine_setup.h"
#include "platform/machine/machine_control.h"

namespace tavl::setup {
namespace {

std::string& ScratchRoot() {
    static std::string* root = new std::string();  // still there when exit runs the removal
    return *root;
}

void RemoveScratchRoot() {
    std::error_code error;
    if (!ScratchRoot().empty()) std::filesystem::remove_all(ScratchRoot(), error);
}

}  // namespace

bool UseScratchSampleMachine(std::string_view name) {
    std::error_code error;
    const std::string root =
        (std::filesystem::temp_directory_path(error) / (std::string(name) + "-" + std::to_string(getpid()))).string();
    if (error) return false;
    ScratchRoot() = root;
    std::atexit(RemoveScratchRoot);
    std::string report;
    if (!machine::Create(root) || !machine::SetRoot(root) || !InstallSamplePrinter(report)) {
        RemoveScratchRoot();
        ScratchRoot().clear();
        return false;
    }
    return true;
}

}  // namespace tavl::setup
