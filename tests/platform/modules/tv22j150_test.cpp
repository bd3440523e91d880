// The terminal-server test library, loaded under its Windows name as the driver loads it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/machine/machine_control.h"
#include "platform/base/win32.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

// The test copies the built library into the machine under its Windows path, loads it from there
// and calls its one entry under a series of simulated system versions. The entry has to answer 1
// only when the terminal suite bit is set, the single-user bit is not, and the version can be
// read. The library stays loaded throughout, so each answer must come from a fresh version query.
constexpr char16_t kLibraryPath[] = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\TV22J150.dll";
typedef BOOL (*TerminalServerTest)();

TEST(TerminalServerTestLibrary, AnswersOneOnlyForMultiUserTerminalServices) {
    test::TestMachine machine;
    std::ifstream in(std::string(TAVL_BINARY_DIR) + "/libtv22j150.so", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A file that could not be opened also reads as empty, so a library that was not built stops
    // the test here and not at the load.
    ASSERT_FALSE(bytes.str().empty());
    ASSERT_TRUE(machine.WriteHostFile(kLibraryPath, bytes.str()));

    HMODULE library = LoadLibraryW(kLibraryPath);
    ASSERT_NE(library, nullptr) << GetLastError();
    auto entry = reinterpret_cast<TerminalServerTest>(
        reinterpret_cast<void*>(GetProcAddress(library, "_IsTSE_WMICOM_TAVL_Printer_Driver")));
    ASSERT_NE(entry, nullptr);

    struct Case {
        WORD suiteMask;
        bool failQueries;
        BOOL expected;
    };
    const Case cases[] = {
        {0x0000, false, 0},
        {VER_SUITE_TERMINAL, false, 1},
        {VER_SUITE_TERMINAL | 0x0002, false, 1},                 // with another suite bit
        {VER_SUITE_TERMINAL | VER_SUITE_SINGLEUSERTS, false, 0},  // remote desktop for one user
        {VER_SUITE_SINGLEUSERTS, false, 0},
        {VER_SUITE_TERMINAL, true, 0},                           // the version cannot be read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "suite 0x" << std::hex << c.suiteMask << " fail " << c.failQueries);
        // A new object for each case, so no field carries over from the one before.
        machine::OsVersion os;
        os.suiteMask = c.suiteMask;
        os.failQueries = c.failQueries;
        machine::SetOsVersion(os);
        EXPECT_EQ(entry(), c.expected);
    }
    EXPECT_TRUE(FreeLibrary(library));
}

}  // namespace
}  // namespace tavl
