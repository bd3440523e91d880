// tavl-print-sample: an application printing a small three-page document on the sample printer
// through GDI, with the options of its command line set in the device mode it passes to CreateDCW.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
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
    "  --paper a4|letter|a3        paper size (default: the printer's); values in any case (A4)\n"
    "  --orientation portrait|landscape\n"
    "  --copies N                  1 to 999\n"
    "  --colour colour|mono\n"
    "  --duplex off|long|short     two-sided printing, bound on the long or the short edge\n"
    "\n"
    "Exits 0 when the job was written, 1 when the machine, the printer or the job failed, 2 on a wrong\n"
    "command line.\n",
    "[--paper P] [--orientation O] [--copies N] [--colour C] [--duplex D]"};

// A value of a choice option, compared without regard to case ("A4" is "a4").
struct Choice {
    const char* text;
    short code;
};

bool SameNoCase(const std::string& a, const char* b) {
    return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

const Choice* FindChoice(const std::vector<Choice>& choices, const std::string& value) {
    for (const Choice& choice : choices) {
        if (SameNoCase(value, choice.text)) return &choice;
    }
    return nullptr;
}

const std::vector<Choice> kPapers = {{"a4", DMPAPER_A4}, {"letter", DMPAPER_LETTER}, {"a3", DMPAPER_A3}};
const std::vector<Choice> kOrientations = {{"portrait", DMORIENT_PORTRAIT}, {"landscape", DMORIENT_LANDSCAPE}};
const std::vector<Choice> kColours = {{"colour", DMCOLOR_COLOR}, {"mono", DMCOLOR_MONOCHROME}};
const std::vector<Choice> kDuplexes = {{"off", DMDUP_SIMPLEX}, {"long", DMDUP_VERTICAL}, {"short", DMDUP_HORIZONTAL}};

// Why a choice's value is refused (empty when it is one of the choices).
std::function<std::string(const std::string&)> CheckChoice(const std::vector<Choice>& choices) {
    return [&choices](const std::string& value) {
        if (FindChoice(choices, value)) return std::string();
        std::string names;
        for (const Choice& choice : choices) names += std::string(names.empty() ? "" : ", ") + choice.text;
        return "unknown value " + value + " (one of " + names + ")";
    };
}

// The count of copies, or 0 when the text is none from 1 to 999.
short CopiesOf(const std::string& value) {
    char* end = nullptr;
    const long copies = std::strtol(value.c_str(), &end, 10);
    const bool digits = !value.empty() && std::isdigit(static_cast<unsigned char>(value.front()));
    return digits && *end == 0 && copies >= 1 && copies <= 999 ? static_cast<short>(copies) : short{0};
}

std::string CheckCopies(const std::string& value) {
    return CopiesOf(value) ? std::string() : "not a count from 1 to 999: " + value;
}

}  // namespace

int main(int argc, char** argv) {
    struct Named {
        const char* name;
        const std::vector<Choice>* choices;
        short sample::SampleOptions::*field;
        std::string value = {};
        bool given = false;
    };
    Named named[] = {{"--paper", &kPapers, &sample::SampleOptions::paper},
                     {"--orientation", &kOrientations, &sample::SampleOptions::orientation},
                     {"--copies", nullptr, &sample::SampleOptions::copies},
                     {"--colour", &kColours, &sample::SampleOptions::colour},
                     {"--duplex", &kDuplexes, &sample::SampleOptions::duplex}};
    const auto option = [](Named& n) {
        return tools::ToolOption{n.name, &n.value, &n.given, n.choices ? CheckChoice(*n.choices) : CheckCopies};
    };
    std::string root;
    if (const auto exitCode = tools::ReadToolCommandLine(
            argc, argv, kTool, {option(named[0]), option(named[1]), option(named[2]), option(named[3]), option(named[4])},
            root)) {
        return *exitCode;
    }
    // The options' values, checked as they were read, go into the device mode's fields.
    sample::SampleOptions options;
    for (const Named& n : named) {
        if (!n.given) continue;
        options.*n.field = n.choices ? FindChoice(*n.choices, n.value)->code : CopiesOf(n.value);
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
