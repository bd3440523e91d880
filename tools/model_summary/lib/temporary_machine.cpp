// A temporary machine root (see temporary_machine.h).
#include "temporary_machine.h"

#include <stdlib.h>

#include <filesystem>

#include "platform/machine/machine_control.h"

namespace tavl::summary {

TemporaryMachine::TemporaryMachine() {
    std::string base = std::filesystem::temp_directory_path().string() + "/tavl-summary-XXXXXX";
    if (mkdtemp(base.data()) && machine::Create(base) && machine::SetRoot(base)) root_ = base;
}

TemporaryMachine::~TemporaryMachine() {
    if (root_.empty()) return;
    machine::SetRoot("");
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);  // does not follow symbolic links
}

}  // namespace tavl::summary
