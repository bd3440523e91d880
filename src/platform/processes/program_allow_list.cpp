// The list of the machine's host programs (see program_allow_list.h). One line per program:
// the BLAKE2b-256 digest of its bytes in hex, a blank, its normalised Windows path in UTF-8.
#include "processes/program_allow_list.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "files/file_descriptor.h"
#include "machine/file_paths.h"
#include "machine/machine_state.h"
#include "platform/base/wide_string.h"
#include "platform/machine/machine_control.h"

namespace tavl::platform {
namespace {

constexpr char kListName[] = "/programs.allow";
constexpr off_t kLargestProgram = off_t{256} << 20;
// The list is the setup's: a few lines. A larger file is not read.
constexpr std::streamsize kLargestList = 1 << 20;

struct Recorded {
    std::string digest;
    std::u16string windowsPath;
};

std::string ListPath() { return RootFolder() + kListName; }

// The hex digest of the file's bytes, read through fd from its start; nothing when it cannot be read
// or is larger than any program.
std::optional<std::string> DigestOf(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kLargestProgram || sodium_init() < 0) {
        return std::nullopt;
    }
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES);
    std::vector<unsigned char> chunk(1 << 16);
    off_t at = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, chunk.data(), chunk.size(), at);
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        at += got;
        if (at > kLargestProgram) return std::nullopt;
        crypto_generichash_update(&state, chunk.data(), static_cast<unsigned long long>(got));
    }
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash_final(&state, digest, sizeof digest);
    char hex[2 * crypto_generichash_BYTES + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return std::string(hex);
}

std::vector<Recorded> ReadList() {
    std::vector<Recorded> list;
    std::ifstream in(ListPath(), std::ios::binary);
    std::string text(static_cast<size_t>(kLargestList) + 1, '\0');
    in.read(text.data(), kLargestList + 1);
    if (in.gcount() > kLargestList) return list;
    text.resize(static_cast<size_t>(in.gcount()));
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t blank = line.find(' ');
        if (blank != 2 * crypto_generichash_BYTES) continue;
        list.push_back({line.substr(0, blank), WideFromUtf8(line.substr(blank + 1))});
    }
    return list;
}

}  // namespace

bool IsRecordedProgram(const std::u16string& windowsPath, int fd) {
    const std::vector<Recorded> list = ReadList();
    std::optional<std::string> digest;
    for (const Recorded& program : list) {
        if (!WideEqualsNoCase(program.windowsPath, windowsPath)) continue;
        if (!digest) digest = DigestOf(fd);
        if (digest && *digest == program.digest) return true;
    }
    return false;
}

}  // namespace tavl::platform

namespace tavl::machine {

bool AllowProgram(const std::u16string& windowsPath) {
    using namespace platform;
    ResolvedPath resolved;
    if (ResolvePath(windowsPath.c_str(), resolved, FinalLink::Keep) != ERROR_SUCCESS || !resolved.exists) return false;
    UniqueFd file;
    struct stat info {};
    if (OpenRegularFile(resolved, O_RDONLY, file, info) != ERROR_SUCCESS) return false;
    const std::optional<std::string> digest = DigestOf(file.Get());
    if (!digest) return false;
    std::string text;
    for (const Recorded& program : ReadList()) {
        if (!WideEqualsNoCase(program.windowsPath, resolved.windows)) {
            text += program.digest + " " + Utf8FromWide(program.windowsPath) + "\n";
        }
    }
    text += *digest + " " + Utf8FromWide(resolved.windows) + "\n";
    // Written beside the list and renamed over it: a reader sees the old list or the new one.
    const std::string path = ListPath();
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace tavl::machine
