// tavl-print-host: prints the built-in test page, or a document script, on the sample printer of a
// machine root, in raster or vector mode.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "document_script.h"
#include "machine_setup.h"
#include "platform/machine/machine_control.h"
#include "test_page_print.h"
#include "tool_command_line.h"

namespace {

using namespace tavl;

// Command line front end: reads the options, selects the machine root, and prints either the
// built-in test page or a script file to one fixed job file. The root is selected before anything
// else touches the machine, since printer, settings and job path all belong to it. Errors go to
// standard error, and standard output gets the job file's host path, so another program can pick
// it up.
constexpr char16_t kJobFile[] = u"C:\\WINDOWS\\system32\\spool\\PRINTERS\\testpage.tavl";

const tools::ToolDescription kTool = {
    "tavl-print-host", "MACHINE_ROOT",
    "Prints the built-in test page on the sample printer \"TAVL Office 5000\" of a machine root made by\n"
    "tavl-machine-setup, as the graphics engine drives the renderer: start of document, the pages, end of\n"
    "document. The output plug-in writes the job to C:\\WINDOWS\\system32\\spool\\PRINTERS\\testpage.tavl\n"
    "of the machine; the program prints that file's path on the host. tavl-job-decode reads it.\n"
    "\n"
    "Options:\n"
    "  --document FILE   print the document script FILE instead of the test page: one drawing call a\n"
    "                    line (brush, pen, clip, rect, line, polyline, polygon, fill, curve, image, font,\n"
    "                    text, glyphs, page; textmode bitmap prints the text as glyph bitmaps);\n"
    "                    samples/*.tdoc are examples\n"
    "  --vector          print in vector mode (command records) instead of raster mode (band images)\n"
    "\n"
    "Exits 0 when the job was written, 1 when the machine, the printer, the document or the job failed,\n"
    "2 on a wrong command line.\n",
    "[--document FILE] [--vector]"};

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // One byte more than the limit is read, so an oversized file yields a text longer than
    // kMaxScriptBytes instead of one silently cut to an allowed length. A shorter file ends the
    // read early, and gcount gives the true length; an empty file gives an empty text and still
    // succeeds.
    std::vector<char> bytes(printhost::kMaxScriptBytes + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    text.assign(bytes.data(), static_cast<size_t>(in.gcount()));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string document;
    bool vector = false;
    std::string root;
    // A value here means the run is already decided, and it becomes the exit code; otherwise the
    // options and root are filled in.
    if (const auto exitCode = tools::ReadToolCommandLine(
            argc, argv, kTool, {{"--document", &document}, {"--vector", nullptr, &vector}}, root)) {
        return *exitCode;
    }
    if (!setup::SelectMachineRoot(kTool.name, root)) return 1;
    const printhost::OutputMode mode = vector ? printhost::OutputMode::Vector : printhost::OutputMode::Raster;
    std::string report;
    bool printed = false;
    // An empty path means no document was asked for.
    if (document.empty()) {
        printed = printhost::PrintTestPage(setup::kSamplePrinterName, kJobFile, report, mode);
    } else {
        std::string script;
        if (!ReadFile(document, script)) {
            std::fprintf(stderr, "%s: %s: cannot read the document\n", kTool.name, document.c_str());
            return 1;
        }
        printed = printhost::PrintDocument(setup::kSamplePrinterName, kJobFile, script, mode, report);
    }
    if (!printed) {
        // Each report line ends with its own newline, so the tool's name starts a fresh line.
        std::fprintf(stderr, "%s%s: failed\n", report.c_str(), kTool.name);
        return 1;
    }
    std::printf("%s%s\n", report.c_str(), machine::HostPath(kJobFile).c_str());
    return 0;
}
