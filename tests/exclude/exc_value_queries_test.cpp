// The value, option and watermark queries of the Exc family over the sample printer.
#include <algorithm>
#include <string>
#include <vector>

#include "exclude/exc_library_fixture.h"

namespace tavl::test {
namespace {

using Names = std::vector<std::string>;

TEST_F(ExcLibrary, CommandValuesListTheRowsOptions) {
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    int changeSize = 0;
    ASSERT_EQ(api_.SetCommandBase(handle, kRequiredHeader, &changeSize), 0);
    // Every value of the command's table that is no alternate, whether the printer takes it or not
    // (the allowed values answer that): PAPER names CUSTOM once (its ten alternates are left out)
    // and JISB6 only on a printer that offers it; DSTRESOLUTIONW names all four resolutions.
    EXPECT_EQ(SplitList(Values(handle, "PAPER", 0).bytes),
              (Names{"SAME", "A4", "A5", "A6", "JPOST", "JPOSTD", "JISB5", "LETTER", "LEGAL", "HALFLETTER",
                     "JISENVLONG3", "JISENVLONG4", "CUSTOM"}));
    EXPECT_EQ(SplitList(Values(handle, "DSTRESOLUTIONW", 0).bytes), (Names{"600", "1200", "150", "300"}));
    EXPECT_EQ(SplitList(Values(handle, "FORCEFEED", 0).bytes), (Names{"SEF", "LEF", "ALL"}));
    // No staple or punch calls for a FORCEFEED line: a set keeps none, so none is allowed.
    EXPECT_EQ(Values(handle, "FORCEFEED", 1).size, 0);
    // With allowedOnly a command the base lacks has no values.
    const Answer duplex = Values(handle, "DUPLEX", 1);
    EXPECT_EQ(duplex.result, 0);
    EXPECT_EQ(duplex.size, 0);
    // Names the table lacks, or that are no job command, give nothing.
    EXPECT_EQ(Values(handle, "UNKNOWN", 0).size, 0);
    EXPECT_EQ(Values(handle, "MEMORYSIZE", 0).size, 0);
    int needed = -7;
    EXPECT_EQ(api_.GetCommandValue(nullptr, "PAPER", 0, 0, nullptr, &needed), -1);
}

TEST_F(ExcLibrary, ListsFollowTheBufferContract) {
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    const Answer layout = Values(handle, "APLPAGELAYOUT", 0);
    ASSERT_EQ(layout.bytes, std::string("PORTRAIT\0LANDSCAPE\0\0", 20));
    for (const int bufferSize : {0, layout.size - 1, layout.size}) {
        std::string buffer(static_cast<size_t>(layout.size) + 1, '#');
        int needed = -7;
        EXPECT_EQ(api_.GetCommandValue(handle, "APLPAGELAYOUT", 0, bufferSize, buffer.data(), &needed),
                  bufferSize < layout.size ? 1 : 0);
        EXPECT_EQ(needed, layout.size);
        EXPECT_EQ(buffer.back(), '#');
    }
}

TEST_F(ExcLibrary, PrinterOptionsAndValues) {
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    const auto option = [&](const char* name) {
        return Ask([&](int size, char* buffer, int* needed) { return api_.GetPrinterOption(handle, name, size, buffer, needed); });
    };
    const auto value = [&](const char* name) {
        return Ask([&](int size, char* buffer, int* needed) { return api_.GetPrinterValue(handle, name, size, buffer, needed); });
    };
    EXPECT_EQ(option("OUTBIN").bytes, std::string("UPPER\0\0", 7));
    EXPECT_EQ(option("APLPAGESIZE").size, 0);  // a job command only
    EXPECT_EQ(value("TRAYPAPER1").bytes, std::string("A4\0", 3));  // the model's paper of tray 1
    EXPECT_EQ(value("TRAYPAPERORIENT1").bytes, std::string("PORTRAIT\0", 9));
    EXPECT_EQ(value("PAPER").size, 0);  // no printer value
    int needed = -7;
    EXPECT_EQ(api_.GetPrinterOption(nullptr, "OUTBIN", 0, nullptr, &needed), -1);
    EXPECT_EQ(api_.GetPrinterValue(nullptr, "TRAYPAPER1", 0, nullptr, &needed), -1);
}

TEST_F(ExcLibrary, WatermarkListOfAPrinterWithoutStampsIsEmpty) {
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    for (const int kind : {0, 1}) {
        int needed = -7;
        EXPECT_EQ(api_.GetWaterMarkList(handle, kind, 0, nullptr, &needed), 0);
        EXPECT_EQ(needed, 0);
    }
    int needed = -7;
    EXPECT_EQ(api_.GetWaterMarkList(nullptr, 0, 0, nullptr, &needed), -1);
}

}  // namespace
}  // namespace tavl::test

namespace tavl::test {
namespace {

// With allowedOnly a value is listed only when setting it keeps it and changes no other command of
// the base: with duplex on, an A5 or B5 sheet to print on would make the model switch duplex off,
// while an A5 or B5 page goes onto the base's A4 sheet either way.
TEST_F(ExcLibrary, AllowedValuesAreThoseTheModelKeeps) {
    const auto has = [](const Names& names, const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (const bool duplex : {false, true}) {
        SCOPED_TRACE(duplex);
        ExcHandle* handle = Open();
        ASSERT_NE(handle, nullptr);
        const std::string base = std::string(kRequiredHeader) + (duplex ? "@PJL SET DUPLEX = ON \r\n" : "");
        int changeSize = 0;
        ASSERT_EQ(api_.SetCommandBase(handle, base.c_str(), &changeSize), 0);
        const Names sheets = SplitList(Values(handle, "PAPER", 1).bytes);
        EXPECT_TRUE(has(sheets, "A4"));
        EXPECT_TRUE(has(sheets, "LETTER"));
        EXPECT_EQ(has(sheets, "A5"), !duplex);
        EXPECT_EQ(has(sheets, "JISB5"), !duplex);
        const Names pages = SplitList(Values(handle, "APLPAGESIZE", 1).bytes);
        EXPECT_TRUE(has(pages, "A5"));
        EXPECT_TRUE(has(pages, "JISB5"));
        EXPECT_FALSE(has(pages, "JISB6"));
        // The trials leave the handle as it was: the base's values still stand.
        EXPECT_EQ(api_.UpdateCommand(handle, "@PJL SET APLPAGESIZE = A4 \r\n", &changeSize), 0);
        EXPECT_EQ(Change(handle).size, 0);
        EXPECT_EQ(Base(handle).bytes, base + '\0');
    }
}

}  // namespace
}  // namespace tavl::test
