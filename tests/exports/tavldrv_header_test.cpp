// The application header is C: compiled by a C compiler (C99, pedantic; its record sizes asserted
// there at compile time), it lays out every record and the all-capabilities record as the library,
// compiled as C++, does.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tavl/tavldrv.h"

extern "C" size_t TavlDrvLayoutCountInC(void);
extern "C" size_t TavlDrvLayoutInC(size_t index);

namespace {

struct LayoutFact {
    std::string name;
    size_t value;
};

#define TAVL_SIZE(type) {"sizeof(" #type ")", sizeof(type)},
#define TAVL_OFFSET(type, field) {"offsetof(" #type ", " #field ")", offsetof(type, field)},
const std::vector<LayoutFact> kLayoutInCxx = {
#include "exports/fixtures/tavldrv_layout_list.h"
};
#undef TAVL_SIZE
#undef TAVL_OFFSET

TEST(TavlDrvHeader, CompilesAsCWithTheLibrarysLayout) {
    ASSERT_EQ(TavlDrvLayoutCountInC(), kLayoutInCxx.size());
    for (size_t i = 0; i < kLayoutInCxx.size(); ++i) {
        SCOPED_TRACE(kLayoutInCxx[i].name);
        EXPECT_EQ(TavlDrvLayoutInC(i), kLayoutInCxx[i].value);
    }
}

}  // namespace
