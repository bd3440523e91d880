// tavl-job-decode: reads a job file written by the output plug-in and prints its packets, the PJL
// lines of its headers and trailers and the command records of its pages, as it reads them.
#include <cstdio>
#include <string>

#include "job_file.h"
#include "job_stream_decoder.h"
#include "tool_command_line.h"

namespace {

using namespace tavl;

// Prints a job file as readable text and turns the outcome into an exit code. main passes each
// piece of the file to a printer, which writes through StandardOutput to stdout; problems go
// through Fail to stderr. The printer's Finish has to come after the last piece and before the
// totals, since it decides whether the job was whole.
const tools::ToolDescription kTool = {
    "tavl-job-decode", "JOB_FILE",
    "Reads a job file packet by packet and record by record and prints it readably: each packet with\n"
    "its offset, type and length, the PJL lines of job headers, page headers and page trailers as text,\n"
    "and the command records of each page with their fields (image data summarised), each record\n"
    "after the packet header of the command block it starts in.\n"
    "\n"
    "The file is read once, in pieces, and printed as it is read, so a job of any size is read with\n"
    "little memory. Only a regular file is read: devices and FIFOs are refused.\n"
    "\n"
    "Exits 0 when the whole file was read, 1 when it is malformed (the offset of the fault is printed)\n"
    "or cannot be read, 2 on a wrong command line. A job that stops inside a packet, a page without its\n"
    "page trailer (a job cut short, or one whose printing failed) and an empty file are no whole job.\n"};

int Fail(const std::string& path, const std::string& why) {
    // Flushing first puts the records printed before a fault ahead of the message when both
    // streams go to the same place.
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s: %s\n", kTool.name, path.c_str(), why.c_str());
    return 1;
}

class StandardOutput : public decoder::TextSink {
public:
    void Write(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), stdout); }
};

}  // namespace

int main(int argc, char** argv) {
    std::string path;
    if (const auto exitCode = tools::ReadToolCommandLine(argc, argv, kTool, path)) return *exitCode;
    StandardOutput output;
    // With Whole, a job that stops inside a packet or lacks a page trailer is a fault rather than
    // a cut.
    decoder::JobStreamPrinter printer(output, decoder::Ending::Whole);
    std::string why;
    uint64_t total = 0;
    const decoder::JobFileResult read =
        decoder::ReadJobFile(path, [&](std::string_view piece) { return printer.Read(piece); }, why, total);
    // These two results carry their reason in why; after any other, the printer's Finish gives the
    // verdict, and the reason comes from the reader's fault.
    if (read == decoder::JobFileResult::Refused || read == decoder::JobFileResult::Failed) return Fail(path, why);
    if (!printer.Finish()) {
        const decoder::JobStreamReader& reader = printer.Reader();
        char where[48];
        // The longest text is 9 characters, 16 hex digits, 2 more characters and the terminator,
        // 28 bytes of the 48.
        std::snprintf(where, sizeof where, "offset 0x%llX: ", static_cast<unsigned long long>(reader.FaultOffset()));
        return Fail(path, where + std::string(reader.Fault()));
    }
    const decoder::JobStreamReader& reader = printer.Reader();
    std::printf("%llu packets, %llu pages, %llu records, %llu bytes\n", static_cast<unsigned long long>(reader.Packets()),
                static_cast<unsigned long long>(reader.Pages()), static_cast<unsigned long long>(reader.Records()),
                static_cast<unsigned long long>(total));
    // Output may still sit in the buffer here, so a failed flush has to change the exit code to 1.
    return std::fflush(stdout) == 0 ? 0 : Fail(path, "cannot write the output");
}
