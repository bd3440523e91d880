// A process remembers names it found missing in folders it keeps open, and folders missing on a
// path's way; whatever another process makes, moves or links there is seen at the very next call.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "support/child_processes.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

namespace fs = std::filesystem;

// The tests here read one ini value through the Windows call, with "none" as the default, so a
// missing file or folder shows up as a plain string. Each case starts on a new machine, reads the
// value until its absence is known, lets a child process change the folders directly on the host,
// and reads once more. That single read has to give "found", the value WriteHostIni puts in the
// file.
std::string ReadIniValueOrNone(const char16_t* file) {
    WCHAR buffer[64];
    const DWORD length = GetPrivateProfileStringW(u"s", u"k", u"none", buffer, 64, file);
    return Utf8FromWide(std::u16string(buffer, length));
}

bool WriteHostIni(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::fputs("[s]\r\nk=found\r\n", file);
    // Buffered text may reach the file only at fclose, so a failed write can first show here.
    return std::fclose(file) == 0;
}

TEST(MissingEntries, WhatAnotherProcessMakesIsSeenAtTheNextCall) {
    struct Case {
        const char* what;
        const char16_t* path;  // read before and after the child's step
        // Runs in the child, with the host paths of C:\Here and C:\Elsewhere; returning false
        // fails the case before the last read.
        std::function<bool(const std::string& here, const std::string& elsewhere)> make;
    };
    const Case cases[] = {
        {"a folder on the way made, in another case", u"C:\\Here\\Gone\\x.ini",
         [](const std::string& here, const std::string&) {
             // The folder is made as gONE but asked for as Gone, so a remembered miss has to give
             // way to a name that differs in case.
             return fs::create_directory(here + "/gONE") && WriteHostIni(here + "/gONE/x.ini");
         }},
        {"a folder on the way moved in", u"C:\\Here\\Gone\\x.ini",
         [](const std::string& here, const std::string& elsewhere) {
             // The whole folder moves, bringing along the x.ini written during the setup. This
             // form of rename throws on failure, so true is returned only after a real move.
             fs::rename(elsewhere, here + "/Gone");
             return true;
         }},
        {"a folder on the way linked", u"C:\\Here\\Gone\\x.ini",
         [](const std::string& here, const std::string&) {
             // A relative link target is resolved from the folder holding the link, so it leads to
             // Elsewhere on the same drive.
             return symlink("../Elsewhere", (here + "/Gone").c_str()) == 0;
         }},
        {"the folder above removed and made again with the rest", u"C:\\Here\\Gone\\x.ini",
         [](const std::string& here, const std::string&) {
             // The new Here is a different directory under the old name. A descriptor kept on the
             // removed one would never show the new Gone.
             fs::remove_all(here);
             return fs::create_directories(here + "/Gone") && WriteHostIni(here + "/Gone/x.ini");
         }},
        {"the file made, in another case", u"C:\\Here\\x.ini",
         [](const std::string& here, const std::string&) { return WriteHostIni(here + "/X.INI"); }},
        {"the file moved in, in another case", u"C:\\Here\\x.ini",
         [](const std::string& here, const std::string& elsewhere) {
             fs::rename(elsewhere + "/x.ini", here + "/X.ini");
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestMachine machine;
        const std::string drive = machine.Root() + "/drives/c";
        ASSERT_TRUE(fs::create_directory(drive + "/Here"));
        ASSERT_TRUE(fs::create_directory(drive + "/Elsewhere"));
        ASSERT_TRUE(WriteHostIni(drive + "/Elsewhere/x.ini"));
        // Enough reads for the folders to be remembered, kept and their missing names known.
        for (int read = 0; read < 3; ++read) ASSERT_EQ(ReadIniValueOrNone(c.path), "none");
        // The change is made in another process so that this one cannot learn of it from its own
        // calls, only from the file system.
        ASSERT_TRUE(test::RunInChildProcess([&] { return c.make(drive + "/Here", drive + "/Elsewhere"); }));
        EXPECT_EQ(ReadIniValueOrNone(c.path), "found");
    }
}

}  // namespace
}  // namespace tavl
