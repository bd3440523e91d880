// The exported entry points of the renderer and the hook table DrvEnableDriver hands out.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "gr2k/driver_exports.h"
#include "gr2k/driver_hooks.h"
#include "gr2k/renderer_module.h"
#include "platform/base/kernel32.h"

namespace tavl::gr {
namespace {

// Checks the renderer's exported entry points against fixed expectations. A table of index and
// address pairs, built through one cast helper, is compared row by row with what DrvEnableDriver
// hands out, and a second test looks at the same answer as a set of indexes. The other tests cover
// refused calls, the user-mode query and the module handle kept at process attach. That handle
// outlives a test, so the test that sets it also clears it.
template <typename Hook>
PFN AsPfn(Hook hook) {
    // The hooks have differing signatures; void (*)() is the intermediate type that GCC's
    // function-cast warning accepts for any of them. The resulting PFN values serve for comparison
    // here and are not called.
    return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(hook));
}

struct HookRow {
    ULONG index;
    PFN hook;
};

// The table in the order the engine receives it.
const HookRow kExpectedRows[] = {
    {INDEX_DrvEnablePDEV, AsPfn(&DrvEnablePDEV)},
    {INDEX_DrvDisablePDEV, AsPfn(&DrvDisablePDEV)},
    {INDEX_DrvCompletePDEV, AsPfn(&DrvCompletePDEV)},
    {INDEX_DrvResetPDEV, AsPfn(&DrvResetPDEV)},
    {INDEX_DrvEnableSurface, AsPfn(&DrvEnableSurface)},
    {INDEX_DrvDisableSurface, AsPfn(&DrvDisableSurface)},
    {INDEX_DrvStartPage, AsPfn(&DrvStartPage)},
    {INDEX_DrvSendPage, AsPfn(&DrvSendPage)},
    {INDEX_DrvStartDoc, AsPfn(&DrvStartDoc)},
    {INDEX_DrvEndDoc, AsPfn(&DrvEndDoc)},
    {INDEX_DrvStartBanding, AsPfn(&DrvStartBanding)},
    {INDEX_DrvNextBand, AsPfn(&DrvNextBand)},
    {INDEX_DrvBitBlt, AsPfn(&DrvBitBlt)},
    {INDEX_DrvStretchBlt, AsPfn(&DrvStretchBlt)},
    {INDEX_DrvStrokePath, AsPfn(&DrvStrokePath)},
    {INDEX_DrvFillPath, AsPfn(&DrvFillPath)},
    {INDEX_DrvStrokeAndFillPath, AsPfn(&DrvStrokeAndFillPath)},
    {INDEX_DrvRealizeBrush, AsPfn(&DrvRealizeBrush)},
    {INDEX_DrvEscape, AsPfn(&DrvEscape)},
    {INDEX_DrvGetGlyphMode, AsPfn(&DrvGetGlyphMode)},
    {INDEX_DrvDitherColor, AsPfn(&DrvDitherColor)},
    {INDEX_DrvCopyBits, AsPfn(&DrvCopyBits)},
    {INDEX_DrvQueryFont, AsPfn(&DrvQueryFont)},
    {INDEX_DrvQueryFontData, AsPfn(&DrvQueryFontData)},
    {INDEX_DrvQueryFontTree, AsPfn(&DrvQueryFontTree)},
    {INDEX_DrvIcmCreateColorTransform, AsPfn(&DrvIcmCreateColorTransform)},
    {INDEX_DrvIcmDeleteColorTransform, AsPfn(&DrvIcmDeleteColorTransform)},
    {INDEX_DrvStretchBltROP, AsPfn(&DrvStretchBltROP)},
    {INDEX_DrvQueryAdvanceWidths, AsPfn(&DrvQueryAdvanceWidths)},
    {INDEX_DrvTextOut, AsPfn(&DrvTextOut)},
};

TEST(DriverEntry, EnableDriverHandsOutTheThirtyHooksInOrder) {
    DRVENABLEDATA data{};
    ASSERT_TRUE(DrvEnableDriver(DDI_DRIVER_VERSION_NT5, sizeof data, &data));
    EXPECT_EQ(data.iDriverVersion, 0x20000u);
    // Count and pointer are asserted, not just expected, because the loop below indexes pdrvfn up
    // to the length of the expected table and would read past a shorter one.
    ASSERT_EQ(data.c, 30u);
    ASSERT_NE(data.pdrvfn, nullptr);
    for (size_t row = 0; row < std::size(kExpectedRows); ++row) {
        SCOPED_TRACE(row + 1);
        EXPECT_EQ(data.pdrvfn[row].iFunc, kExpectedRows[row].index);
        EXPECT_EQ(data.pdrvfn[row].pfn, kExpectedRows[row].hook);
    }
}

TEST(DriverEntry, IndexesOutsideTheTableAreNeverHooked) {
    DRVENABLEDATA data{};
    ASSERT_TRUE(DrvEnableDriver(DDI_DRIVER_VERSION_NT5, sizeof data, &data));
    std::set<ULONG> indexes;
    for (ULONG row = 0; row < data.c; ++row) indexes.insert(data.pdrvfn[row].iFunc);
    // A set drops duplicates, so 30 distinct indexes from 30 rows show that no hook is listed
    // twice; one repeated index would leave 29.
    EXPECT_EQ(indexes.size(), 30u);
    for (ULONG absent : {INDEX_DrvPaint, INDEX_DrvLineTo, INDEX_DrvPlgBlt, INDEX_DrvAlphaBlend, INDEX_DrvDisableDriver})
        EXPECT_EQ(indexes.count(absent), 0u) << absent;
}

TEST(DriverEntry, EnableDriverRefusesAnOlderEngineAndAShortRecord) {
    DRVENABLEDATA data{};
    // The nonzero fill makes even a write of zeros visible in the comparison that ends the test.
    std::memset(&data, 0xAB, sizeof data);
    DRVENABLEDATA untouched = data;
    SetLastError(0);
    // 0x1FFFF is one below 0x20000, the version the driver reports for itself.
    EXPECT_FALSE(DrvEnableDriver(0x1FFFF, sizeof data, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_DRIVER_LEVEL));
    SetLastError(0);
    EXPECT_FALSE(DrvEnableDriver(DDI_DRIVER_VERSION_NT5, sizeof data - 1, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(std::memcmp(&data, &untouched, sizeof data), 0);
}

TEST(DriverEntry, QueryDriverInfoReportsAUserModeDriver) {
    DWORD answer = 0;
    DWORD needed = 0;
    ASSERT_TRUE(DrvQueryDriverInfo(DRVQUERY_USERMODE, &answer, sizeof answer, &needed));
    EXPECT_EQ(answer, 1u);
    EXPECT_EQ(needed, 4u);

    // Three bytes are one too few for the DWORD answer. The needed size is still reported as 4, so
    // a caller can retry with a larger buffer.
    BYTE small[3] = {};
    needed = 0;
    SetLastError(0);
    EXPECT_FALSE(DrvQueryDriverInfo(DRVQUERY_USERMODE, small, sizeof small, &needed));
    EXPECT_EQ(needed, 4u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    SetLastError(0);
    EXPECT_FALSE(DrvQueryDriverInfo(2, &answer, sizeof answer, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(DriverEntry, ProcessAttachKeepsTheModuleHandle) {
    // The address of a local gives a distinct non-null handle, used for comparison alone.
    int module = 0;
    const auto handle = reinterpret_cast<HMODULE>(&module);
    EXPECT_TRUE(DllEntryPoint(handle, DLL_PROCESS_ATTACH, nullptr));
    EXPECT_EQ(GetRendererModule(), handle);
    // A null handle goes in with this reason, so storing it by mistake would show in the next
    // check.
    EXPECT_TRUE(DllEntryPoint(nullptr, 2, nullptr));  // thread attach: nothing changes
    EXPECT_EQ(GetRendererModule(), handle);
    // The stored handle points at a local of this test and would dangle after it.
    SetRendererModule(nullptr);
}

}  // namespace
}  // namespace tavl::gr
