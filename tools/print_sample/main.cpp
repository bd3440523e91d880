// tavl-print-sample: an application printing a small three-page document on the sample printer
// through GDI, with the options of its command line set in the device mode it passes to CreateDCW.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "machine_setup.h"
#include "platform/machine/machine_control.h"
#include "platform/spooler/devmode.h"
#include "sample_document.h"
#include "tool_command_line.h"

namespace {

using namespace tavl;

const tools::ToolDescription kTool = {
    "tavl-print-sample", "MACHINE_ROOT",
    "Prints a three-page sample document (headings, lines and shapes; a picture; a table) on the\n"
    "sample printer \"TAVL Office 5000\" of a machine root made by tavl-machine-setup, as an application\n"
    "does: CreateDCW with a device mode, StartDocW, the pages' GDI drawing calls, EndDoc. The output\n"
    "plug-in writes the job to C:\\WINDOWS\\system32\\spool\\PRINTERS\\sample.tavl of the machine; the\n"
    "program prints that file's path on the host.\n"
    "\n"
    "Options:\n"
    "  --paper a4|letter|a3        paper size (default: the printer's)\n"
    "  --orientation portrait|landscape\n"
    "  --copies N                  1 to 999\n"
    "  --colour colour|mono\n"
    "  --duplex off|long|short     two-sided printing, bound on the long or the short edge\n"
    "\n"
    "Exits 0 when the job was written, 1 when the machine, the printer or the job failed, 2 on a wrong\n"
    "command line.\n",
    "[--paper P] [--orientation O] [--copies N] [--colour C] [--duplex D]"};

// Reads "--name value" pairs into the options; false (reason on standard error) for a bad value.
bool ReadOption(const std::string& name, const std::string& value, sample::SampleOptions& options) {
    auto pick = [&](std::initializer_list<std::pair<const char*, short>> choices, short& field) {
        for (const auto& [text, code] : choices) {
            if (value == text) {
                field = code;
                return true;
            }
        }
        std::fprintf(stderr, "%s: %s: unknown value %s\n", kTool.name, name.c_str(), value.c_str());
        return false;
    };
    if (name == "--paper") return pick({{"a4", DMPAPER_A4}, {"letter", DMPAPER_LETTER}, {"a3", DMPAPER_A3}}, options.paper);
    if (name == "--orientation") return pick({{"portrait", DMORIENT_PORTRAIT}, {"landscape", DMORIENT_LANDSCAPE}}, options.orientation);
    if (name == "--colour") return pick({{"colour", DMCOLOR_COLOR}, {"mono", DMCOLOR_MONOCHROME}}, options.colour);
    if (name == "--duplex") {
        return pick({{"off", DMDUP_SIMPLEX}, {"long", DMDUP_VERTICAL}, {"short", DMDUP_HORIZONTAL}}, options.duplex);
    }
    if (name == "--copies") {
        char* end = nullptr;
        const long copies = std::strtol(value.c_str(), &end, 10);
        if (value.empty() || *end != 0 || copies < 1 || copies > 999) {
            std::fprintf(stderr, "%s: --copies: not a count from 1 to 999: %s\n", kTool.name, value.c_str());
            return false;
        }
        options.copies = static_cast<short>(copies);
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // The options' values, read into the device mode's fields once the command line is whole.
    struct Named {
        const char* name;
        std::string value;
        bool given = false;
    };
    Named named[] = {{"--paper", {}}, {"--orientation", {}}, {"--copies", {}}, {"--colour", {}}, {"--duplex", {}}};
    std::string root;
    if (const auto exitCode = tools::ReadToolCommandLine(argc, argv, kTool,
                                                         {{named[0].name, &named[0].value, &named[0].given},
                                                          {named[1].name, &named[1].value, &named[1].given},
                                                          {named[2].name, &named[2].value, &named[2].given},
                                                          {named[3].name, &named[3].value, &named[3].given},
                                                          {named[4].name, &named[4].value, &named[4].given}},
                                                         root)) {
        return *exitCode;
    }
    sample::SampleOptions options;
    for (const Named& option : named) {
        if (option.given && !ReadOption(option.name, option.value, options)) return 2;
    }
    if (!setup::SelectMachineRoot(kTool.name, root)) return 1;
    std::string report;
    if (!sample::PrintSampleDocument(options, report)) {
        std::fprintf(stderr, "%s: %s\n", kTool.name, report.c_str());
        return 1;
    }
    std::printf("%s\n", machine::HostPath(sample::kSampleJobFile).c_str());
    return 0;
}
