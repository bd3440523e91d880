// The action items for a terminal-server client, through the TAVLDrv exports. The terminal-server
// answer of the machine is kept by the process once asked, so these tests run in a process of
// their own.
#include <gtest/gtest.h>

#include "platform/machine/machine_control.h"
#include "status_reach_fixture.h"
#include "support/os_versions.h"

namespace tavl::test {
namespace {

// For a terminal-server client the action items are refused with error 1002 and rolled back, while
// an item without that restriction is set as before.
TEST_F(StatusReach, ActionItemsRefusedForATerminalServerClient) {
    ASSERT_TRUE(EditModelDescription([](const std::string& text) { return text + kActionItems; }));
    InstallJobBindingAddOn();
    ASSERT_FALSE(HasFatalFailure());
    machine::SetOsVersion(WindowsVersion(5, 0, VER_SUITE_TERMINAL));
    TAVLDrvHandle* handle = Enable({29, 33});
    ASSERT_NE(handle, nullptr);
    const std::u16string storedBefore = PrinterIniValue(u"tdmAction");
    for (const uint32_t id : {29u, 33u}) {
        SCOPED_TRACE(id);
        ExpectRefused(handle, id, Record{1, 1}, kErrorTerminalServer);
        EXPECT_EQ(GetValue(handle, id), 0u);
    }
    EXPECT_EQ(PrinterIniValue(u"tdmAction"), storedBefore);
    Record copies{1, 4};
    EXPECT_EQ(Set(handle, 9, copies), 0) << LastError(handle);
    EXPECT_EQ(GetValue(handle, 9), 4u);
}

}  // namespace
}  // namespace tavl::test
