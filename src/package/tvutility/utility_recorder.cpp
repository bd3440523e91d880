// Stand-in for the package's two utility programs (the maintenance and the status utility). The
// real programs talk to the printer; this one records how it was started: its own name and the
// arguments it received, appended as one run to "tavl_utility_runs.txt" in the user's temporary
// folder, so that what the driver starts can be read back. It is a program of the emulated
// machine and writes only through the machine's calls. At most 64 arguments of at most 4 KiB each
// are recorded.
#include <string>

#include "platform/base/win32.h"

#ifndef TAVL_UTILITY_NAME
#error "TAVL_UTILITY_NAME names the program"
#endif

namespace {

constexpr int kMostArguments = 64;
constexpr size_t kLongestArgument = 4096;

// Backslashes and line ends escaped so that each argument stays on its line.
std::string Escaped(const char* text) {
    std::string out;
    for (size_t i = 0; text[i] && i < kLongestArgument; ++i) {
        if (text[i] == '\\') {
            out += "\\\\";
        } else if (text[i] == '\n') {
            out += "\\n";
        } else if (text[i] == '\r') {
            out += "\\r";
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    WCHAR folder[MAX_PATH] = {};
    const DWORD length = GetTempPathW(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH) return 1;
    const std::u16string path = std::u16string(folder) + u"tavl_utility_runs.txt";
    std::string run = std::string("program ") + TAVL_UTILITY_NAME + "\n";
    for (int i = 1; i < argc && i <= kMostArguments; ++i) run += "arg " + Escaped(argv[i]) + "\n";
    run += "end\n";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 2;
    SetFilePointer(file, 0, nullptr, FILE_END);
    DWORD written = 0;
    const bool ok = WriteFile(file, run.data(), static_cast<DWORD>(run.size()), &written, nullptr) && written == run.size();
    CloseHandle(file);
    return ok ? 0 : 3;
}
