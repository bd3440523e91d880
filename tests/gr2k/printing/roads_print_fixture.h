// A page an application prints through GDI on the sample printer, directly or through an EMF
// spool file (the test's parameter), in vector mode, with the decoded job and how often a hook of
// the renderer was called meanwhile; and a memory context's picture to blit from.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gr2k/document/print_job_fixture.h"
#include "platform/gdi/wingdi_printing.h"
#include "platform/printing/printer_datatype.h"

namespace tavl::gr::test {

class RoadsPrintTest : public PrintJobTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        PrintJobTest::SetUp();
        ASSERT_TRUE(tavl::test::SetPrinterDatatype(setup::kSamplePrinterName, Spooled() ? u"NT EMF 1.008" : u"RAW"));
    }
    bool Spooled() const { return GetParam(); }

    // One page on which draw runs; the decoded job. hookCalls: how often the hook of the index was
    // called meanwhile.
    template <typename Draw>
    std::string Print(ULONG index, uint64_t* hookCalls, Draw draw) {
        DriverDevModeBlock devMode = DevModeWith({{tavl::test::kImagePrintSetting, 0},
                                                  {kSettingSpoolType, Spooled() ? 3 : 0},
                                                  {kSettingExtOutputEmfSpool, Spooled() ? 1 : 0}});
        const uint64_t before = engine::HookCallCount(index);
        PrintOnePage(AsDevMode(devMode), u"GDI roads", draw);
        *hookCalls = engine::HookCallCount(index) - before;
        return DecodedJob().text;
    }
};

// How often the part stands in the text.
inline size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// A memory context holding a 40 x 30 picture: blue on the left half, red on the right.
struct MemoryPicture {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 40, 30);
    HGDIOBJ old = SelectObject(dc, bitmap);
    MemoryPicture() {
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        const RECT left{0, 0, 20, 30}, right{20, 0, 40, 30};
        FillRect(dc, &left, blue);
        FillRect(dc, &right, red);
        DeleteObject(blue);
        DeleteObject(red);
    }
    ~MemoryPicture() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

}  // namespace tavl::gr::test
