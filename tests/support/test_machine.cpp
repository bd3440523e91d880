// A fresh emulated machine in a temporary folder for one test.
#include "support/test_machine.h"

#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/machine/machine_control.h"

namespace tavl::test {

namespace {
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }
}  // namespace

void RemoveHostTree(const std::string& path) {
    if (!path.empty()) nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

TestMachine::TestMachine() {
    std::string base = std::filesystem::temp_directory_path().string() + "/tavl-test-XXXXXX";
    if (!mkdtemp(base.data())) throw std::runtime_error("cannot create a temporary folder");
    root_ = base;
    if (!machine::Create(root_) || !machine::SetRoot(root_)) throw std::runtime_error("cannot create a machine");
}

TestMachine::~TestMachine() {
    machine::SetRoot("");
    RemoveHostTree(root_);
}

std::string TestMachine::HostPath(const std::u16string& windowsPath) const {
    return machine::HostPath(windowsPath);
}

bool TestMachine::WriteHostFile(const std::u16string& windowsPath, const std::string& bytes) const {
    std::filesystem::path host = HostPath(windowsPath);
    if (host.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(host.parent_path(), error);
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

std::string TestMachine::ReadHostFile(const std::u16string& windowsPath) const {
    // Read in one piece at the file's size: a raster job runs to hundreds of megabytes, which a
    // growing string stream copies several times over.
    std::ifstream in(HostPath(windowsPath), std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::string content(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    content.resize(static_cast<size_t>(in.gcount()));
    return content;
}

}  // namespace tavl::test
