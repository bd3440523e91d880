// TVK7K1Z1.EXE: the package's status utility stands in as a program that records how it was started.
// Each start appends its argument vector to "TVK7K1Z1.txt" in the user's temporary folder of the
// machine: the number of arguments on a line, then each argument (UTF-8) on a line of its own.
#include <string>

#include "platform/base/kernel32.h"

namespace {

// The longest record kept: the arguments beyond it are not written (their count still is).
constexpr size_t kMostRecordBytes = 64 * 1024;

}  // namespace

int main(int argc, char** argv) {
    std::string record = std::to_string(argc) + "\n";
    for (int i = 0; i < argc && record.size() < kMostRecordBytes; ++i) {
        std::string argument = argv[i];
        // An argument's own line ends are written as blanks so that each stays one line.
        for (char& c : argument) {
            if (c == '\n' || c == '\r') c = ' ';
        }
        record += argument + "\n";
    }
    char16_t folder[261] = {};
    const DWORD length = GetTempPathW(261, folder);
    if (length == 0 || length > 260) return 1;
    const std::u16string path = std::u16string(folder, length) + u"TVK7K1Z1.txt";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    const bool ok = SetFilePointer(file, 0, nullptr, FILE_END) != INVALID_SET_FILE_POINTER &&
                    WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr) &&
                    written == record.size();
    CloseHandle(file);
    return ok ? 0 : 1;
}
