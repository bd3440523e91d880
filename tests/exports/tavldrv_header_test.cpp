// The application header of the TAVLDrv calls is C: compiled by a C compiler, it gives the same
// record layout the library was built with.
#include <gtest/gtest.h>

#include <cstddef>

#include "tavl/tavldrv.h"

extern "C" size_t TavlDrvAllCapsSizeInC(void);
extern "C" size_t TavlDrvSecondHalfInC(void);
extern "C" size_t TavlDrvVersionSizeInC(void);

namespace {

TEST(TavlDrvHeader, CompilesAsCWithTheLibrarysLayout) {
    EXPECT_EQ(TavlDrvAllCapsSizeInC(), sizeof(TAVLDrvAllCaps));
    EXPECT_EQ(TavlDrvSecondHalfInC(), offsetof(TAVLDrvAllCaps, caps66));
    EXPECT_EQ(TavlDrvVersionSizeInC(), 8u);
}

}  // namespace
