// A plug-in that takes fewer bytes than asked, once, anywhere in the test page's job: the job stops
// there, the plug-in's job is a clean prefix of the whole job, and the page reports its failure.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gr2k/document/print_job_fixture.h"
#include "gr2k/stream/output_stream.h"
#include "test_page_devmode.h"
#include "test_page_drawing.h"

namespace tavl::gr::test {
namespace {

// The plug-in's write entry, wrapped: the write that reaches shortAt takes only the bytes before
// it; every later write is taken whole again, as a plug-in that recovered would.
struct ShortOnce {
    PluginWriteEntry plugin = nullptr;
    uint64_t shortAt = 0;
    uint64_t offset = 0;
    bool cameShort = false;
    int writesAfterShort = 0;
};
ShortOnce gShortOnce;

BOOL WriteShortOnce(HANDLE job, LPVOID bytes, DWORD count, LPDWORD written) {
    ShortOnce& plugin = gShortOnce;
    if (plugin.cameShort) plugin.writesAfterShort += 1;
    DWORD take = count;
    if (!plugin.cameShort && plugin.offset + count > plugin.shortAt) {
        take = static_cast<DWORD>(plugin.shortAt - plugin.offset);
        plugin.cameShort = true;
    }
    DWORD stored = 0;
    if (take > 0 && !plugin.plugin(job, bytes, take, &stored)) return FALSE;
    plugin.offset += stored;
    *written = stored;
    return TRUE;
}

class ShortPluginWrite : public PrintJobTest {
protected:
    // Prints the test page as the print host does; with a short-write offset the plug-in's write
    // entry comes up short there. The result is the page's.
    bool PrintTestPage(const uint64_t* shortAt) {
        const std::vector<BYTE> devMode = printhost::TestPageDevMode(printer_);
        EXPECT_FALSE(devMode.empty());
        if (!host_.EnablePDEV(reinterpret_cast<const DEVMODEW*>(devMode.data()), printer_, setup::kSamplePrinterName) ||
            !host_.EnableSurface() || !host_.StartDoc(printhost::kTestPageDocumentName, 1)) {
            ADD_FAILURE() << "the test page's document did not start";
            return false;
        }
        if (shortAt) {
            gShortOnce = ShortOnce{Record()->stream.writeEntry, *shortAt};
            Record()->stream.writeEntry = WriteShortOnce;
        }
        const auto width = static_cast<LONG>(host_.GdiInfo().ulHorzRes);
        const auto height = static_cast<LONG>(host_.GdiInfo().ulVertRes);
        const bool printed = host_.PrintPage([&](SURFOBJ* band, POINTL origin) {
            printhost::DrawTestPageBand(band, origin, width, height);
        });
        host_.EndDoc();
        host_.DisablePDEV();
        return printed;
    }
};

TEST_F(ShortPluginWrite, TheJobEndsCleanlyWhereThePluginCameShort) {
    ASSERT_TRUE(PrintTestPage(nullptr));
    const std::string whole = JobBytes();
    ASSERT_GT(whole.size(), 1500000u);  // several flushes of band images

    // Inside each packet kind, at piece and block boundaries, inside the first and later flushes,
    // and in the page trailer.
    const uint64_t offsets[] = {0,       3,       8,       200,     560,     4096,
                                4097,    65536,   300001,  1048576, 1048580, 1200000,
                                whole.size() - 900, whole.size() - 9, whole.size() - 1};
    for (const uint64_t shortAt : offsets) {
        SCOPED_TRACE(shortAt);
        EXPECT_FALSE(PrintTestPage(&shortAt));
        EXPECT_TRUE(gShortOnce.cameShort);
        EXPECT_EQ(gShortOnce.writesAfterShort, 0);
        const std::string job = JobBytes();
        if (shortAt == 0) {
            // A job the plug-in took no byte of leaves the job before it (here the whole one).
            EXPECT_TRUE(job == whole);
            continue;
        }
        ASSERT_EQ(job.size(), shortAt);
        EXPECT_TRUE(job == whole.substr(0, job.size())) << "the job is not a prefix of the whole job";
        const decoder::DecodeResult decoded = decoder::DecodeJobPrefix(job);
        EXPECT_TRUE(decoded.ok) << decoded.fault << " at " << decoded.faultOffset;
    }
}

}  // namespace
}  // namespace tavl::gr::test
