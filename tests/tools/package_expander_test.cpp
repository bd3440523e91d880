// The package's expander program as the driver starts it (CreateProcessW in the folder to unpack):
// it unpacks only into its own folder, through the machine's calls, as the user who started it. A
// user's packed file rewrites nobody else's file; links, special files and names Windows refuses
// neither block it nor take it out of the machine.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/win32.h"
#include "platform/machine/machine_control.h"
#include "platform/processes/processes.h"
#include "support/emulated_users.h"
#include "support/event_waits.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

namespace fs = std::filesystem;

using test::kAdministrator;
using test::kAlice;
using test::kBob;

constexpr char16_t kExpander[] = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\TVK7XPND.EXE";

class PackageExpander : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(std::string(TAVL_BINARY_DIR) + "/tvexpand", machine_.HostPath(kExpander));
        ASSERT_TRUE(machine::AllowProgram(kExpander));
        ASSERT_TRUE(test::CreateProfiles({kAlice, kBob}));
    }

    // The host path of a file in a Windows folder.
    std::string Host(const std::u16string& folder, const std::string& name) const {
        return machine_.HostPath(folder) + "/" + name;
    }
    void Pack(const std::u16string& folder, const std::string& packed, const std::string& name,
              const std::string& content = "content\n") const {
        std::ofstream(Host(folder, packed), std::ios::binary) << "TAVL-PACKED " << name << "\r\n" << content;
    }

    // Runs the expander in the folder as the process's user and waits for its end (at most the
    // safety bound); its exit code.
    static DWORD Expand(const char16_t* folder) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        WCHAR commandLine[1] = {};
        if (!CreateProcessW(kExpander, commandLine, nullptr, nullptr, FALSE, 0, nullptr, folder, &startup, &info)) {
            return 0xFFFFFFFF;
        }
        EXPECT_EQ(WaitForSingleObject(info.hProcess, static_cast<DWORD>(std::chrono::milliseconds(test::kSafetyBound).count())),
                  WAIT_OBJECT_0) << "the expander did not end";
        DWORD code = 0;
        GetExitCodeProcess(info.hProcess, &code);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
        return code;
    }

    test::TestMachine machine_;
};

TEST_F(PackageExpander, UnpacksOnlyBareNamesIntoItsFolder) {
    const std::u16string folder = u"C:\\WINDOWS\\temp\\package";
    fs::create_directories(Host(folder, "inner"));
    const struct {
        const char* packed;
        const char* name;
    } cases[] = {{"good.tx_", "good.txt"}, {"up.tx_", "../escaped.txt"}, {"deep.tx_", "inner/deep.txt"},
                 {"root.tx_", "/tmp/tavl-expander-root.txt"}, {"plain.tx_", ""}};
    for (const auto& c : cases) Pack(folder, c.packed, c.name);
    test::ActAs(kAdministrator);
    EXPECT_EQ(Expand(folder.c_str()), 0u);
    EXPECT_EQ(machine_.ReadHostFile(folder + u"\\good.txt"), "content\n");
    EXPECT_FALSE(fs::exists(machine_.HostPath(u"C:\\WINDOWS\\temp\\escaped.txt")));
    EXPECT_FALSE(fs::exists(Host(folder, "inner/deep.txt")));
    EXPECT_FALSE(fs::exists("/tmp/tavl-expander-root.txt"));
}

// Alice's packed files in a folder she may add to name the administrators' files there: none is
// rewritten, and no file she may not make appears.
TEST_F(PackageExpander, AUsersPackedFileRewritesNobodyElsesFile) {
    const std::u16string folder = u"C:\\WINDOWS\\temp";
    ASSERT_TRUE(machine_.WriteHostFile(folder + u"\\TAVL.ini", "administrators'"));  // the setup's
    test::ActAs(kBob);
    HANDLE bobs = CreateFileW(u"C:\\WINDOWS\\temp\\bob.ini", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(bobs, INVALID_HANDLE_VALUE);
    CloseHandle(bobs);
    Pack(folder, "a.in_", "TAVL.ini", "alice's\n");
    Pack(folder, "b.in_", "bob.ini", "alice's\n");
    Pack(folder, "c.in_", "mine.txt", "alice's\n");
    test::ActAs(kAlice);
    EXPECT_EQ(Expand(folder.c_str()), 1u);  // some files could not be written
    EXPECT_EQ(machine_.ReadHostFile(folder + u"\\TAVL.ini"), "administrators'");
    EXPECT_EQ(machine_.ReadHostFile(folder + u"\\bob.ini"), "");
    // What she may make, she makes, and it is hers: bob cannot change it.
    EXPECT_EQ(machine_.ReadHostFile(folder + u"\\mine.txt"), "alice's\n");
    test::ActAs(kBob);
    EXPECT_EQ(CreateFileW(u"C:\\WINDOWS\\temp\\mine.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
}

// Links out of the machine, a FIFO and names Windows refuses: the expander neither waits, nor reads
// or writes a host file outside the machine, nor makes such names.
TEST_F(PackageExpander, LinksSpecialFilesAndRefusedNamesChangeNothing) {
    const std::u16string folder = u"C:\\WINDOWS\\temp";
    const std::string outside = machine_.Root() + "/../tavl-expander-outside-" + std::to_string(getpid());
    std::ofstream(outside, std::ios::binary) << "TAVL-PACKED stolen.txt\r\nhost secret\n";
    fs::create_symlink(outside, Host(folder, "link.tx_"));           // a packed file outside
    fs::create_symlink(outside + ".new", Host(folder, "out.txt"));   // a target outside
    Pack(folder, "out.tx_", "out.txt");
    ASSERT_EQ(mkfifo(Host(folder, "fifo.tx_").c_str(), 0666), 0);
    Pack(folder, "con.tx_", "CON");
    Pack(folder, "angle.tx_", "a<b>");
    test::ActAs(kAlice);
    Expand(folder.c_str());  // which fails the test when the expander does not end by itself
    EXPECT_FALSE(fs::exists(Host(folder, "stolen.txt")));
    EXPECT_FALSE(fs::exists(outside + ".new"));
    EXPECT_FALSE(fs::exists(Host(folder, "CON")));
    EXPECT_FALSE(fs::exists(Host(folder, "a<b>")));
    fs::remove(outside);
}

}  // namespace
}  // namespace tavl
