// The package's expander program, installed into the printer-driver folder under its Windows name
// and started by the driver at each install with that folder as its working folder. It unpacks the
// packed files of the folder: a file whose extension ends in '_' and whose first line is
// "TAVL-PACKED <name>" holds the file <name>, whose bytes are the rest of the packed file. An
// unpacked file that is already there with the same bytes is left alone. Outside bytes are bounded:
// at most 64 packed files of at most 1 MiB each are looked at.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr char kMark[] = "TAVL-PACKED ";
constexpr std::uintmax_t kLargestPackedFile = 1u << 20;
constexpr int kMostPackedFiles = 64;

bool IsPackedName(const fs::path& path) {
    const std::string extension = path.extension().string();
    return extension.size() > 1 && extension.back() == '_';
}

// A bare file name: no folder, drive or parent step.
bool IsBareName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\:") == std::string::npos && name != "." && name != "..";
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// 0 unpacked or already there, 1 not a packed file, 2 the unpacked file could not be written.
int Unpack(const fs::path& packed) {
    const std::string bytes = ReadAll(packed);
    const size_t lineEnd = bytes.find('\n');
    if (bytes.compare(0, sizeof kMark - 1, kMark) != 0 || lineEnd == std::string::npos) return 1;
    std::string name = bytes.substr(sizeof kMark - 1, lineEnd - (sizeof kMark - 1));
    if (!name.empty() && name.back() == '\r') name.pop_back();
    if (!IsBareName(name)) return 1;
    const std::string content = bytes.substr(lineEnd + 1);
    const fs::path target = packed.parent_path() / name;
    if (ReadAll(target) == content) return 0;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << content;
    return out.flush() ? 0 : 2;
}

}  // namespace

int main() {
    std::error_code error;
    int result = 0;
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(fs::current_path(), error)) {
        if (seen == kMostPackedFiles) break;
        if (!entry.is_regular_file(error) || !IsPackedName(entry.path())) continue;
        ++seen;
        if (entry.file_size(error) > kLargestPackedFile) continue;
        if (Unpack(entry.path()) == 2) result = 1;
    }
    return result;
}
