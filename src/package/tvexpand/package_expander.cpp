// The package's expander program, installed into the printer-driver folder under its Windows name
// and started by the driver at each install with that folder as its working folder. It unpacks the
// packed files of the folder: a file whose extension ends in '_' and whose first line is
// "TAVL-PACKED <name>" holds the file <name>, whose bytes are the rest of the packed file. An
// unpacked file that is already there with the same bytes is left alone.
//
// It is a program of the emulated machine: it finds, reads and writes files only through the
// machine's own calls, as the user who started it, so the machine's checks hold for it as for any
// caller (owners and access lists, read-only files, links that leave the machine, names Windows
// refuses, special files, which are never opened). Outside bytes are bounded: at most 64 packed
// files of at most 1 MiB each are looked at.
#include <string>
#include <vector>

#include "platform/base/win32.h"
#include "platform/processes/processenv.h"

namespace {

constexpr char kMark[] = "TAVL-PACKED ";
constexpr DWORD kLargestPackedFile = 1u << 20;
constexpr int kMostPackedFiles = 64;

bool IsPackedName(const std::u16string& name) {
    const size_t dot = name.rfind(u'.');
    return dot != std::u16string::npos && name.size() - dot > 2 && name.back() == u'_';
}

// A bare file name: no folder, drive or parent step.
bool IsBareName(const std::u16string& name) {
    return !name.empty() && name.find_first_of(u"/\\:") == std::u16string::npos && name != u"." && name != u"..";
}

// The whole file when it opens for reading and holds at most limit bytes; nothing otherwise.
bool ReadWhole(const std::u16string& path, DWORD limit, std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bytes.assign(static_cast<size_t>(limit) + 1, '\0');
    DWORD total = 0;
    DWORD got = 0;
    while (total <= limit && ReadFile(file, bytes.data() + total, limit + 1 - total, &got, nullptr) && got > 0) {
        total += got;
    }
    CloseHandle(file);
    bytes.resize(total);
    return total <= limit;
}

bool WriteWhole(const std::u16string& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = bytes.empty() || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                                                nullptr) && written == bytes.size());
    CloseHandle(file);
    return ok;
}

// 0 unpacked or already there, 1 not a packed file, 2 the unpacked file could not be written.
int Unpack(const std::u16string& folder, const std::u16string& packed) {
    std::string bytes;
    if (!ReadWhole(folder + packed, kLargestPackedFile, bytes)) return 1;
    const size_t lineEnd = bytes.find('\n');
    if (bytes.compare(0, sizeof kMark - 1, kMark) != 0 || lineEnd == std::string::npos) return 1;
    std::string name = bytes.substr(sizeof kMark - 1, lineEnd - (sizeof kMark - 1));
    if (!name.empty() && name.back() == '\r') name.pop_back();
    const std::u16string target = tavl::WideFromUtf8(name);
    if (!IsBareName(target)) return 1;
    const std::string content = bytes.substr(lineEnd + 1);
    std::string present;
    if (ReadWhole(folder + target, kLargestPackedFile, present) && present == content) return 0;
    return WriteWhole(folder + target, content) ? 0 : 2;
}

// The process's current folder with a trailing backslash; empty when it cannot be had.
std::u16string CurrentFolder() {
    std::u16string folder(MAX_PATH, u'\0');
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
    if (length == 0 || length >= folder.size()) return {};
    folder.resize(length);
    if (folder.back() != u'\\') folder += u'\\';
    return folder;
}

}  // namespace

int main() {
    const std::u16string folder = CurrentFolder();
    if (folder.empty()) return 1;
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((folder + u"*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return 1;
    std::vector<std::u16string> packed;
    do {
        const std::u16string name = entry.cFileName;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsPackedName(name)) continue;
        if (entry.nFileSizeHigh != 0 || entry.nFileSizeLow > kLargestPackedFile) continue;
        packed.push_back(name);
    } while (packed.size() < static_cast<size_t>(kMostPackedFiles) && FindNextFileW(find, &entry));
    FindClose(find);
    int result = 0;
    for (const std::u16string& name : packed) {
        if (Unpack(folder, name) == 2) result = 1;
    }
    return result;
}
