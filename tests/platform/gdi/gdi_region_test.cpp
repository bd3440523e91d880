// Regions as GDI objects: CombineRgn's modes answer the kind of what they leave, the target may be
// one of the sources, bad handles and modes are refused, and a region's rectangles are bounded.
#include <gtest/gtest.h>

#include "platform/base/kernel32.h"
#include "platform/gdi/wingdi.h"

namespace tavl {
namespace {

TEST(GdiRegion, CombinationsAnswerTheKindOfTheirResult) {
    struct Case {
        RECT first, second;
        int mode;
        int kind;
    };
    const RECT a{0, 0, 100, 100}, overlapping{50, 50, 150, 150}, apart{200, 0, 300, 100}, inside{25, 25, 75, 75};
    const RECT below{0, 100, 100, 200};  // shares a's bottom edge: joined, a single rectangle
    const Case cases[] = {
        {a, overlapping, RGN_AND, SIMPLEREGION}, {a, apart, RGN_AND, NULLREGION},
        {a, overlapping, RGN_OR, COMPLEXREGION}, {a, below, RGN_OR, SIMPLEREGION},
        {a, overlapping, RGN_XOR, COMPLEXREGION}, {a, a, RGN_XOR, NULLREGION},
        {a, inside, RGN_DIFF, COMPLEXREGION}, {a, a, RGN_DIFF, NULLREGION},
        {inside, a, RGN_DIFF, NULLREGION}, {a, apart, RGN_COPY, SIMPLEREGION},
        {a, {100, 0, 200, 100}, RGN_OR, SIMPLEREGION},  // side by side: one span
    };
    for (const Case& c : cases) {
        HRGN first = CreateRectRgnIndirect(&c.first);
        HRGN second = CreateRectRgnIndirect(&c.second);
        HRGN target = CreateRectRgn(0, 0, 0, 0);
        ASSERT_TRUE(first && second && target);
        EXPECT_EQ(CombineRgn(target, first, second, c.mode), c.kind) << c.mode << " " << c.second.left;
        // The same combination written over the first source.
        EXPECT_EQ(CombineRgn(first, first, second, c.mode), c.kind) << c.mode;
        for (HRGN r : {first, second, target}) EXPECT_TRUE(DeleteObject(r));
    }
}

TEST(GdiRegion, RefusesBadHandlesModesAndTooManyRectangles) {
    HRGN region = CreateRectRgn(10, 10, 0, 0);  // sides put in order
    HRGN other = CreateRectRgn(0, 0, 0, 0);      // empty
    EXPECT_EQ(CombineRgn(other, region, other, RGN_OR), SIMPLEREGION);
    EXPECT_EQ(CombineRgn(other, region, other, 6), 0);
    EXPECT_EQ(CombineRgn(other, region, nullptr, RGN_AND), 0);
    EXPECT_EQ(CombineRgn(other, reinterpret_cast<HRGN>(GetStockObject(BLACK_BRUSH)), region, RGN_OR), 0);
    EXPECT_EQ(CreateRectRgnIndirect(nullptr), nullptr);
    // Disjoint squares on one row: 1,024 rectangles are held, the next combination is refused and
    // leaves the region as it was.
    int kind = 0;
    for (int i = 1; i < 1024; ++i) {
        HRGN square = CreateRectRgn(i * 20, 0, i * 20 + 10, 10);
        kind = CombineRgn(region, region, square, RGN_OR);
        DeleteObject(square);
    }
    EXPECT_EQ(kind, COMPLEXREGION);
    HRGN oneMore = CreateRectRgn(-20, 0, -10, 10);
    EXPECT_EQ(CombineRgn(region, region, oneMore, RGN_OR), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(CombineRgn(other, region, nullptr, RGN_COPY), COMPLEXREGION);  // not emptied
    for (HRGN r : {region, other, oneMore}) EXPECT_TRUE(DeleteObject(r));
    EXPECT_FALSE(DeleteObject(oneMore));
}

}  // namespace
}  // namespace tavl
