// A temporary machine root with the sample printer installed, made for one benchmark program and
// removed with the object (after its owner has closed what it opened on it).
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "machine_setup.h"
#include "platform/machine/machine_control.h"

class SampleMachineRoot {
public:
    SampleMachineRoot() {
        std::string base = std::filesystem::temp_directory_path().string() + "/tavl-bench-XXXXXX";
        if (!mkdtemp(base.data())) return;
        root_ = base;
        std::string report;
        if (!tavl::setup::SetUpSampleMachine(root_, report)) {
            std::fprintf(stderr, "sample machine: %s\n", report.c_str());
            ready_ = false;
            return;
        }
        ready_ = true;
    }
    ~SampleMachineRoot() {
        tavl::machine::SetRoot("");
        std::error_code error;
        if (!root_.empty()) std::filesystem::remove_all(root_, error);
    }
    SampleMachineRoot(const SampleMachineRoot&) = delete;
    SampleMachineRoot& operator=(const SampleMachineRoot&) = delete;

    bool Ready() const { return ready_; }

private:
    std::string root_;
    bool ready_ = false;
};
