// tavl-machine-setup: creates an emulated machine root with the sample printer installed.
#include <cstdio>
#include <string>

#include "machine_setup.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s MACHINE_ROOT\n", argv[0]);
        return 2;
    }
    std::string report;
    if (!tavl::setup::SetUpSampleMachine(argv[1], report)) {
        std::fprintf(stderr, "%s", report.c_str());
        return 1;
    }
    std::printf("%s", report.c_str());
    return 0;
}
