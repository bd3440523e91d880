// A machine set up with an older package, for the tests of the setup run over it (an upgrade): the
// older package is the built one with some files changed, laid out as an install prefix
// (TAVL_PREFIX), so one build of the setup installs either.
#pragma once

#include <sodium.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/tool_runner.h"

namespace tavl::test {

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The BLAKE2b-256 digest in hex, as programs.allow records a program.
inline std::string Blake2b(const std::string& bytes) {
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                       nullptr, 0);
    char hex[2 * crypto_generichash_BYTES + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

inline const std::string kSetupProgram = std::string(TAVL_BINARY_DIR) + "/tavl-machine-setup";
inline const std::string kDriverInfoProgram = std::string(TAVL_BINARY_DIR) + "/tavl-drv-info";
inline constexpr char kDriverFolder[] = "/drives/c/WINDOWS/system32/spool/drivers/w32x86/3/";
inline constexpr char kSystemFolder[] = "/drives/c/WINDOWS/system32/";

// A package file that the older package holds in another version: its place in a prefix, the places
// it is installed at in a machine, and both versions' bytes.
struct ChangedFile {
    std::string prefixPath;                 // below the prefix
    std::vector<std::string> installedAt;   // below the machine root
    std::string older;
    std::string newer;
};

// The files of the built package that differ in the older one: the interface DLL (whose
// DrvUpgradePrinter the upgrade reaches), the application library (also copied into the system
// folder for applications), the package's programs (recorded in programs.allow) and a sample
// document. An ELF file keeps working with bytes after its end.
struct OlderPackage {
    std::string prefix;
    std::vector<ChangedFile> changed;

    explicit OlderPackage(const std::string& folder) : prefix(folder) {
        namespace fs = std::filesystem;
        const fs::path bin(TAVL_BINARY_DIR);
        const fs::copy_options options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::create_directories(prefix + "/lib");
        fs::create_directories(prefix + "/share/tavl");
        fs::copy(bin / "package", prefix + "/share/tavl/package", options);
        fs::copy(bin / "samples", prefix + "/share/tavl/samples", options);
        for (const auto& entry : fs::directory_iterator(bin)) {
            const std::string name = entry.path().filename().string();
            const bool library = name.rfind("lib", 0) == 0 && entry.path().extension() == ".so";
            if (entry.is_regular_file() && (library || name == "tavlgr_fonts.dll" || name.rfind("tvutility", 0) == 0 ||
                                            name == "tvexpand")) {
                fs::copy(entry.path(), prefix + "/lib/" + name, options);
            }
        }
        const struct {
            const char* prefixPath;
            std::vector<std::string> installedAt;
        } rows[] = {
            {"lib/libtavlui.so", {std::string(kDriverFolder) + "tavlui.dll"}},
            {"lib/libtavlexc.so", {std::string(kDriverFolder) + "tavlexc.DLL", std::string(kSystemFolder) + "tavlexc.DLL"}},
            {"lib/tvexpand", {std::string(kDriverFolder) + "TVK7XPND.EXE"}},
            {"lib/tvutility0", {std::string(kDriverFolder) + "TVK7K1Z0.exe"}},
            {"lib/tvutility1", {std::string(kDriverFolder) + "TVK7K1Z1.exe"}},
            {"share/tavl/samples/text.tdoc", {std::string(kDriverFolder) + "text.tdoc"}},
        };
        for (const auto& row : rows) {
            const std::string path = prefix + "/" + row.prefixPath;
            ChangedFile file{row.prefixPath, row.installedAt, {}, ReadBytes(path)};
            file.older = file.newer + "\nolder build\n";
            WriteBytes(path, file.older);
            changed.push_back(file);
        }
    }

    // Sets up the machine at root with the older package.
    ToolRun Install(const std::string& root) const { return RunTool(kSetupProgram, {root}, "TAVL_PREFIX=" + prefix); }
};

// programs.allow's digest of each program (by its Windows path) of the machine at root.
inline std::map<std::string, std::string> RecordedPrograms(const std::string& root) {
    std::map<std::string, std::string> programs;
    std::istringstream lines(ReadBytes(root + "/programs.allow"));
    std::string line;
    while (std::getline(lines, line)) {
        const size_t blank = line.find(' ');
        if (blank != std::string::npos) programs[line.substr(blank + 1)] = line.substr(0, blank);
    }
    return programs;
}

// Whether programs.allow records each installed package program by its bytes, so that it starts.
inline bool ProgramsAreRecorded(const std::string& root) {
    const std::map<std::string, std::string> recorded = RecordedPrograms(root);
    for (const char* program : {"TVK7XPND.EXE", "TVK7K1Z0.exe", "TVK7K1Z1.exe"}) {
        const auto found = recorded.find(std::string("C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\") + program);
        if (found == recorded.end() || found->second != Blake2b(ReadBytes(root + kDriverFolder + program))) return false;
    }
    return true;
}

// The temporary files of whole-file writes (".~<name>.<8 hex digits>") below folder.
inline std::vector<std::string> TemporaryFilesBelow(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(".~", 0) == 0) found.push_back(entry.path().string());
    }
    return found;
}

}  // namespace tavl::test
