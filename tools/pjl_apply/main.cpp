// tavl-pjl-apply: applies a PJL job header to a printer of a machine root through tavlexc, loaded
// from the printer's driver folder as an application loads it, and prints what the engine settled.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exclude/exc_command_table.h"
#include "failure_reason.h"
#include "machine_setup.h"
#include "printer_driver_files.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/winspool.h"
#include "tool_command_line.h"

namespace {

using tavl::setup::ResolveEntry;

// Control runs straight down main: the command line fills Options, the header is read whole into
// memory and checked, the machine root is selected, and only then is the driver library loaded and
// its entry points put into Exc. One session from getExclusive carries everything after that,
// since the values PrintReport fetches are those settled by the setCommandBase call before it.
// When the header is refused as malformed, the same session is used again to search for the line
// at fault. Results go to standard output, and the messages main writes itself go to standard
// error.
const tavl::tools::ToolDescription kTool = {
    "tavl-pjl-apply", "MACHINE_ROOT",
    "Reads a PJL job header (\"@PJL SET NAME = VALUE\" lines ended by CR LF) from HEADER_FILE, or from\n"
    "standard input when it is missing or '-', and applies it to a printer of a machine root made by\n"
    "tavl-machine-setup (by default the sample printer \"TAVL Office 5000\") through the application\n"
    "library tavlexc, loaded from the printer's driver folder: ExcGetExclusive, ExcSetCommandBase.\n"
    "Nothing is saved to the printer.\n"
    "\n"
    "Prints four sections:\n"
    "  [change]          the lines the printer's model settles differently (empty when none),\n"
    "  [values]          the header as the engine rewrote it with the settled values,\n"
    "  [printer options] each printer-option command with the values the printer offers,\n"
    "  [printer values]  each printer value with its current value.\n"
    "\n"
    "Exits 0 when the header was applied, 1 when it was refused (a NUL byte in it; a malformed line,\n"
    "named by its number, a line not ended by CR LF among them: result -1; a missing APLPAGESIZE,\n"
    "APLPAGELAYOUT, PAPER or TRAY: result -2) or the machine, printer or library failed, 2 on a wrong\n"
    "command line.\n",
    "[--printer NAME]", "HEADER_FILE"};
// A header larger than this is refused unread.
constexpr size_t kMostHeaderBytes = 16u << 20;

struct Options {
    std::string printer;
    std::string root;
    // A lone "-" stands for standard input, so it is the value that holds when no HEADER_FILE is
    // given.
    std::string header = "-";
};

// Entry points of the loaded library, valid only while the module stays loaded. The pointer from
// getExclusive is the session handed to the other calls. The last four members end in the same
// three parameters (buffer size, buffer, size needed), which is the shape Fetch relies on.
struct Exc {
    void* (*getExclusive)(const char*);
    void (*freeExclusive)(void*);
    int (*setCommandBase)(void*, const char*, int*);
    int (*getCommandBase)(void*, int, char*, int*);
    int (*getCommandChange)(void*, int, char*, int*);
    int (*getPrinterOption)(void*, const char*, int, char*, int*);
    int (*getPrinterValue)(void*, const char*, int, char*, int*);
};

// A returned value is an exit code that main must end with at once; an empty optional means the
// options are filled in and work can go on.
std::optional<int> ReadCommandLine(int argc, char** argv, Options& options) {
    return tavl::tools::ReadToolCommandLine(argc, argv, kTool, {{"--printer", &options.printer}}, options.root,
                                      &options.header);
}

// On false, why holds the reason and text may hold part of the input, so the caller must not use
// it. An empty input is no failure here: it returns true with an empty text.
bool ReadHeader(const std::string& file, std::string& text, std::string& why) {
    std::istream* in = &std::cin;
    std::ifstream opened;
    // Set beforehand because two later exits share it: a file that does not open, and a read that
    // stops before the end of the input.
    why = "cannot be read";
    if (file != "-") {
        std::error_code error;
        // Some platforms let a folder be opened as a stream and fail only on reading, so it is
        // told apart here. The error_code form does not throw on a missing path; that case falls
        // through to the failed open below.
        if (std::filesystem::is_directory(file, error)) {
            why = "is a folder, not a header file";
            return false;
        }
        // Binary mode keeps each CR LF as it is in the file; translated line ends would make good
        // lines look as if they ended with a line feed alone.
        opened.open(file, std::ios::binary);
        if (!opened) return false;
        in = &opened;
    }
    std::vector<char> buffer(64 * 1024);
    // The last block is usually short: read then reports failure although bytes arrived, so gcount
    // decides whether there is still something to append. For 100,000 bytes the first pass takes
    // 65,536 and the second 34,464.
    while (in->read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in->gcount() > 0) {
        text.append(buffer.data(), static_cast<size_t>(in->gcount()));
        // Checked after each block, so memory passes the limit by one block at most; exactly 16
        // MiB is still accepted.
        if (text.size() > kMostHeaderBytes) {
            why = "larger than 16 MiB";
            return false;
        }
    }
    // The loop also ends on a read error; only reaching the end of the input counts as success.
    return in->eof();
}

// The number of the first line that a line feed ends without a carriage return before it; 0 when
// every line feed follows one.
size_t FirstLineWithoutCarriageReturn(const std::string& header) {
    size_t line = 1;
    for (size_t at = 0; at < header.size(); ++at) {
        if (header[at] != '\n') continue;
        // Lines count from 1. In "A\r\nB\n" the first line feed follows a carriage return and
        // moves line to 2, the second does not, so 2 is returned. The test for at == 0 keeps the
        // look back inside the string.
        if (at == 0 || header[at - 1] != '\r') return line;
        ++line;
    }
    return 0;
}

// The header's first lines, up to and with line number count.
std::string FirstLines(const std::string& header, size_t count) {
    size_t at = 0;
    for (size_t line = 0; line < count && at != std::string::npos; ++line) {
        at = header.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    // With "A\r\nB\r\n", a count of 1 gives "A\r\n". A count beyond the last line feed gives the
    // whole header, including a last line that has no line feed.
    return at == std::string::npos ? header : header.substr(0, at);
}

// At most this many lines are tried one by one to find the line the engine refuses.
constexpr size_t kMostLinesSearched = 4096;

// A text an export hands out into a buffer of the size it asks for.
template <typename Call>
std::string Fetch(Call call) {
    int needed = 0;
    // The first call passes no buffer and must answer 1 with the size; the second must answer 0.
    // Any other answer gives an empty string, so a failed fetch looks the same as an empty value.
    if (call(0, nullptr, &needed) != 1 || needed <= 0) return {};
    std::string bytes(static_cast<size_t>(needed), '\0');
    if (call(needed, bytes.data(), &needed) != 0) return {};
    return bytes;
}

// A multi-string as "A, B, C".
std::string JoinList(const std::string& bytes) {
    std::string joined;
    // Items end with a NUL and an empty item ends the list: "A\0B\0\0" gives "A", then "A, B", and
    // stops at the NUL at index 4.
    for (size_t at = 0; at < bytes.size() && bytes[at] != '\0';) {
        const size_t end = bytes.find('\0', at);
        if (!joined.empty()) joined += ", ";
        joined += bytes.substr(at, end - at);
        at = end + 1;
    }
    return joined;
}

// Fetched bytes keep the full size asked for, so the text is cut at its first NUL.
std::string CText(const std::string& bytes) { return std::string(bytes.c_str()); }

// Needs a session whose header was accepted. The command table is walked once for each of the last
// two sections, so a command with both access bits is printed in both.
void PrintReport(const Exc& exc, void* session) {
    std::printf("[change]\n%s", CText(Fetch([&](int s, char* b, int* n) { return exc.getCommandChange(session, s, b, n); })).c_str());
    std::printf("[values]\n%s", CText(Fetch([&](int s, char* b, int* n) { return exc.getCommandBase(session, s, b, n); })).c_str());
    std::printf("[printer options]\n");
    for (const tavl::exc::ExcCommand& command : tavl::exc::ExcCommandTable()) {
        if (!(command.access & tavl::exc::kAccessPrinterOption)) continue;
        const std::string list = Fetch([&](int s, char* b, int* n) { return exc.getPrinterOption(session, command.name, s, b, n); });
        std::printf("%s: %s\n", command.name, JoinList(list).c_str());
    }
    std::printf("[printer values]\n");
    for (const tavl::exc::ExcCommand& command : tavl::exc::ExcCommandTable()) {
        if (!(command.access & tavl::exc::kAccessPrinterValue)) continue;
        const std::string value = Fetch([&](int s, char* b, int* n) { return exc.getPrinterValue(session, command.name, s, b, n); });
        std::printf("%s: %s\n", command.name, CText(value).c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const auto exitCode = ReadCommandLine(argc, argv, options)) return *exitCode;
    std::string header;
    std::string why;
    if (!ReadHeader(options.header, header, why)) {
        std::fprintf(stderr, "%s: %s: %s\n", kTool.name, options.header == "-" ? "standard input" : options.header.c_str(),
                     why.c_str());
        return 1;
    }
    // The library takes the header as a C string: a NUL inside it would end the header there.
    if (const size_t nul = header.find('\0'); nul != std::string::npos) {
        std::fprintf(stderr, "%s: %s: the header holds a NUL byte at offset %zu; a header is text\n", kTool.name,
                     options.header.c_str(), nul);
        return 1;
    }
    if (!tavl::setup::SelectMachineRoot(kTool.name, options.root)) return 1;
    const std::string printer = tavl::setup::ChosenPrinterName(options.printer);
    HMODULE module = tavl::setup::LoadDriverFolderLibrary(printer, u"tavlexc.DLL");
    Exc exc{};
    // The chain stops at the first failure, so a null module is not passed to ResolveEntry, and no
    // entry is called unless all were found.
    if (!module || !ResolveEntry(module, "ExcGetExclusive", exc.getExclusive) || !ResolveEntry(module, "ExcFreeExclusive", exc.freeExclusive) ||
        !ResolveEntry(module, "ExcSetCommandBase", exc.setCommandBase) || !ResolveEntry(module, "ExcGetCommandBase", exc.getCommandBase) ||
        !ResolveEntry(module, "ExcGetCommandChange", exc.getCommandChange) ||
        !ResolveEntry(module, "ExcGetPrinterOption", exc.getPrinterOption) ||
        !ResolveEntry(module, "ExcGetPrinterValue", exc.getPrinterValue)) {
        std::fprintf(stderr, "%s: %s: the printer or its tavlexc library cannot be opened\n", kTool.name, printer.c_str());
        return 1;
    }
    void* session = exc.getExclusive(printer.c_str());
    if (!session) {
        // The last error is read before FreeLibrary, which could change it, and the module is
        // released only after FailureReason has used it.
        const std::string reason = tavl::tools::FailureReason(GetLastError(), module, printer);
        std::fprintf(stderr, "%s: %s: ExcGetExclusive failed: %s\n", kTool.name, printer.c_str(), reason.c_str());
        FreeLibrary(module);
        return 1;
    }
    int changeSize = 0;
    const int result = exc.setCommandBase(session, header.c_str(), &changeSize);
    if (result == -1) {
        // The engine does not say which line it refused: the first lines are applied one more at a
        // time until they are refused as malformed.
        size_t line = 0;
        for (size_t count = 1; count <= kMostLinesSearched && line == 0; ++count) {
            const std::string lines = FirstLines(header, count);
            if (exc.setCommandBase(session, lines.c_str(), &changeSize) == -1) line = count;
            // The prefix already is the whole header, so a higher count would only repeat this
            // try.
            if (lines.size() == header.size()) break;
        }
        const size_t lineFeedAlone = FirstLineWithoutCarriageReturn(header);
        std::string what = "a malformed line";
        if (line != 0) what = "line " + std::to_string(line) + " is malformed";
        // The line feed is blamed only when the refused line is also the first one lacking its
        // carriage return; otherwise the general form of a line is shown.
        if (line != 0 && line == lineFeedAlone) what += ": it ends with a line feed alone, and every line must end with CR LF";
        else if (line != 0) what += " (a line is \"@PJL SET NAME = VALUE\" ended by CR LF)";
        std::fprintf(stderr, "%s: the header was refused: %s (result %d)\n", kTool.name, what.c_str(), result);
    } else if (result < 0) {
        std::fprintf(stderr, "%s: the header was refused: no text or a required command missing: APLPAGESIZE, "
                     "APLPAGELAYOUT, PAPER and TRAY are needed (result %d)\n", kTool.name, result);
    } else {
        PrintReport(exc, session);
    }
    // The session goes first, because the function that frees it lies in the library unloaded
    // next.
    exc.freeExclusive(session);
    FreeLibrary(module);
    // Uses the result of the first, full application; the line search does not change it.
    return result < 0 ? 1 : 0;
}
