// tavl-job-decode: reads a job file written by the output plug-in and prints its packets, the PJL
// lines of its headers and trailers and the command records of its pages.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "job_stream_decoder.h"
#include "tool_command_line.h"

namespace {

using namespace tavl;

const tools::ToolDescription kTool = {
    "tavl-job-decode", "JOB_FILE",
    "Reads a job file packet by packet and record by record and prints it readably: each packet with\n"
    "its offset, type and length, the PJL lines of job headers, page headers and page trailers as text,\n"
    "and the command records of each page with their fields (image data summarised).\n"
    "\n"
    "Exits 0 when the whole file was read, 1 when it is malformed (the offset of the fault is printed)\n"
    "or cannot be read, 2 on a wrong command line. Files over 256 MiB are refused unread.\n"};

int Fail(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "%s: %s: %s\n", kTool.name, path.c_str(), why.c_str());
    return 1;
}

// Reads the whole file, refusing one larger than the decoder reads before reading it.
bool ReadJobFile(const std::string& path, std::string& bytes, std::string& why) {
    // A FIFO or device would block the open or never end: only regular files are opened.
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        why = "not a regular file of at most 256 MiB";
        return false;
    }
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        why = "cannot open the file";
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<unsigned long long>(size) > decoder::kMaxJobBytes) {
        why = "not a regular file of at most 256 MiB";
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(bytes.data(), size)) {
        why = "cannot read the file";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string path;
    if (const auto exitCode = tools::ReadToolCommandLine(argc, argv, kTool, path)) return *exitCode;
    std::string bytes, why;
    if (!ReadJobFile(path, bytes, why)) return Fail(path, why);
    const decoder::DecodeResult result = decoder::DecodeJobStream(bytes);
    std::fwrite(result.text.data(), 1, result.text.size(), stdout);
    if (!result.ok) {
        char where[48];
        std::snprintf(where, sizeof where, "offset 0x%zX: ", result.faultOffset);
        return Fail(path, where + result.fault);
    }
    std::printf("%zu packets, %zu pages, %zu records, %zu bytes\n", result.packets, result.pages, result.records,
                bytes.size());
    return 0;
}
