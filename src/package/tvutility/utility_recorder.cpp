// Stand-in for the package's two utility programs (the maintenance and the status utility). The
// real programs talk to the printer; this one reads its command line as they do and records what
// it read: its own name and the values of the line, appended as one run to "tavl_utility_runs.txt"
// in the temporary folder of the user who runs it (made when missing), so that what the driver
// starts can be read back: each user's runs are her own record, which no other user reads or
// keeps her from writing. The status
// utility's line is /P"printer" /M"model" /R<mode> /L<language>; the maintenance utility's is ten
// values in order (function, "printer", class, region, 0, language, "model", "", window, 0001). A
// part the format does not have is recorded as "unknown". It is a program of the emulated machine
// and writes only through the machine's calls. At most 64 parts of at most 4 KiB each are recorded.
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

// The status utility's switches and the names they are recorded under.
struct Switch {
    char letter;
    const char* name;
};
constexpr Switch kStatusSwitches[] = {{'P', "printer"}, {'M', "model"}, {'R', "mode"}, {'L', "language"}};

// The maintenance utility's values, in the order of its line.
constexpr const char* kMaintenanceValues[] = {"function", "printer", "class", "region", "fixed",
                                              "language", "model",   "empty", "window", "version"};

std::string StatusPart(const char* part) {
    if (part[0] == '/') {
        for (const Switch& s : kStatusSwitches) {
            if (part[1] == s.letter) return std::string(s.name) + " " + Escaped(part + 2);
        }
    }
    return "unknown " + Escaped(part);
}

std::string MaintenancePart(int index, const char* part) {
    const int count = static_cast<int>(sizeof kMaintenanceValues / sizeof kMaintenanceValues[0]);
    if (index >= count) return "unknown " + Escaped(part);
    return std::string(kMaintenanceValues[index]) + " " + Escaped(part);
}

// Makes the folders of path (a full path ending in a backslash) that do not exist yet; a folder that
// cannot be made fails the file's creation after.
void MakeFolders(const std::u16string& path) {
    for (size_t at = path.find(u'\\', 3); at != std::u16string::npos; at = path.find(u'\\', at + 1)) {
        CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    WCHAR folder[MAX_PATH] = {};
    const DWORD length = GetTempPathW(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH) return 1;
    MakeFolders(folder);
    const std::u16string path = std::u16string(folder) + u"tavl_utility_runs.txt";
    std::string run = std::string("program ") + TAVL_UTILITY_NAME + "\n";
    const bool status = std::string(TAVL_UTILITY_NAME) == "TVK7K1Z1.exe";
    for (int i = 1; i < argc && i <= kMostArguments; ++i) {
        run += (status ? StatusPart(argv[i]) : MaintenancePart(i - 1, argv[i])) + "\n";
    }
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
