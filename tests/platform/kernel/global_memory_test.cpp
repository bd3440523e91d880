// Global memory on a machine short of memory: blocks above the largest the machine gives fail as
// Windows fails them, and smaller ones are still given.
#include <gtest/gtest.h>

#include "platform/base/kernel32.h"
#include "platform/machine/machine_control.h"

namespace tavl {
namespace {

TEST(GlobalMemory, BlocksAboveTheLargestTheMachineGivesFail) {
    machine::SetLargestGlobalBlock(4096);
    SetLastError(0);
    EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 4097), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 1 << 20), nullptr);
    HGLOBAL fits = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 4096);
    ASSERT_NE(fits, nullptr);
    EXPECT_EQ(static_cast<const char*>(fits)[4095], 0);
    GlobalFree(fits);
    machine::SetLargestGlobalBlock(0);  // no limit again
    HGLOBAL large = GlobalAlloc(GMEM_FIXED, 1 << 20);
    EXPECT_NE(large, nullptr);
    GlobalFree(large);
}

}  // namespace
}  // namespace tavl
