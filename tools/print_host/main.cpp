// tavl-print-host: prints the built-in test page on the sample printer of a machine root.
#include <cstdio>
#include <string>

#include "machine_setup.h"
#include "platform/machine/machine_control.h"
#include "test_page_print.h"
#include "tool_command_line.h"

namespace {

using namespace tavl;

constexpr char16_t kJobFile[] = u"C:\\WINDOWS\\system32\\spool\\PRINTERS\\testpage.tavl";

const tools::ToolDescription kTool = {
    "tavl-print-host", "MACHINE_ROOT",
    "Prints the built-in test page on the sample printer \"TAVL Office 5000\" of a machine root made by\n"
    "tavl-machine-setup, as the graphics engine drives the renderer: start of document, the page, end of\n"
    "document. The output plug-in writes the job to C:\\WINDOWS\\system32\\spool\\PRINTERS\\testpage.tavl\n"
    "of the machine; the program prints that file's path on the host. tavl-job-decode reads it.\n"
    "\n"
    "Exits 0 when the job was written, 1 when the machine, the printer or the job failed, 2 on a wrong\n"
    "command line.\n"};

}  // namespace

int main(int argc, char** argv) {
    std::string root;
    if (const auto exitCode = tools::ReadToolCommandLine(argc, argv, kTool, root)) return *exitCode;
    if (!machine::SetRoot(root)) {
        std::fprintf(stderr, "%s: %s: not a machine root\n", kTool.name, root.c_str());
        return 1;
    }
    std::string report;
    const bool printed = printhost::PrintTestPage(setup::kSamplePrinterName, kJobFile, report);
    if (!printed) {
        std::fprintf(stderr, "%s%s: failed\n", report.c_str(), kTool.name);
        return 1;
    }
    std::printf("%s%s\n", report.c_str(), machine::HostPath(kJobFile).c_str());
    return 0;
}
