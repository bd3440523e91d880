// A fresh emulated machine in a temporary folder for one test; removed when the test ends.
#pragma once

#include <string>

#include "platform/base/win_types.h"

namespace tavl::test {

class TestMachine {
public:
    TestMachine();
    ~TestMachine();
    TestMachine(const TestMachine&) = delete;
    TestMachine& operator=(const TestMachine&) = delete;

    const std::string& Root() const { return root_; }
    // The host path of a Windows path inside this machine.
    std::string HostPath(const std::u16string& windowsPath) const;
    // Writes a file (creating its folders) at a Windows path; true on success.
    bool WriteHostFile(const std::u16string& windowsPath, const std::string& bytes) const;
    // Reads a whole file at a Windows path; empty when missing.
    std::string ReadHostFile(const std::u16string& windowsPath) const;

private:
    std::string root_;
};

// Removes a host folder tree without following symbolic links.
void RemoveHostTree(const std::string& path);

// The spooler's folder of job files on a test machine.
inline constexpr char16_t kSpoolFolder[] = u"C:\\WINDOWS\\system32\\spool\\PRINTERS";

}  // namespace tavl::test
