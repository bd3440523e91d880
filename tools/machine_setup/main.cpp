// tavl-machine-setup: creates an emulated machine root with the sample printer installed.
#include <cstdio>
#include <string>

#include "machine_setup.h"
#include "package_sources.h"
#include "tool_command_line.h"

namespace {

const tavl::tools::ToolDescription kTool = {
    "tavl-machine-setup", "MACHINE_ROOT",
    "Creates an emulated Windows machine in the folder MACHINE_ROOT (a new or empty folder), copies the\n"
    "driver package into its printer-driver folder and installs the sample printer \"TAVL Office 5000\".\n"
    "Run on a machine root set up before, it refreshes it: the printer and its stored settings stay,\n"
    "and so does what was changed in machine.ini; the files the package changed since are replaced and\n"
    "the driver is registered again, which upgrades its printers. Any other folder that is not empty is\n"
    "refused.\n"
    "\n"
    "The package files are taken from beside the program: PREFIX/lib and PREFIX/share/tavl when it is\n"
    "installed in PREFIX/bin, or the build's bin/ folder. TAVL_PREFIX=PREFIX names another install\n"
    "prefix. docs/getting_started.md says what the machine root holds.\n"};

}  // namespace

int main(int argc, char** argv) {
    std::string folder;
    if (const auto exitCode = tavl::tools::ReadToolCommandLine(argc, argv, kTool, folder)) return *exitCode;
    std::string report;
    if (!tavl::setup::SetUpSampleMachine(folder, report)) {
        std::fprintf(stderr, "%s%s: failed\n", report.c_str(), kTool.name);
        return 1;
    }
    std::printf("%s", report.c_str());
    return 0;
}
