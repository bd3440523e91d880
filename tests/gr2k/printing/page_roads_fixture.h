// A page an application prints on the sample printer on each of three roads (directly in vector
// mode, through an EMF spool file in vector mode, and as an image), the viewer's picture of it and
// the share of dark dots in a box of that picture.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "gr2k/printing/roads_print_fixture.h"

namespace tavl::gr::test {

enum class Road { Direct, Emf, Image };

inline std::string RoadName(const testing::TestParamInfo<Road>& road) {
    return road.param == Road::Direct ? "Direct" : road.param == Road::Emf ? "Emf" : "Image";
}

class PageRoadsTest : public PrintJobTest, public testing::WithParamInterface<Road> {
protected:
    bool Vector() const { return GetParam() != Road::Image; }

    // One page drawn by draw on the road; the decoded job.
    template <typename Draw>
    std::string Print(Draw draw, const char16_t* documentName = u"Brushes") {
        const bool spooled = GetParam() == Road::Emf;
        EXPECT_TRUE(tavl::test::SetPrinterDatatype(setup::kSamplePrinterName, spooled ? u"NT EMF 1.008" : u"RAW"));
        DriverDevModeBlock devMode = DevModeWith({{tavl::test::kImagePrintSetting, Vector() ? 0 : 1},
                                                  {kSettingSpoolType, spooled ? 3 : 0},
                                                  {kSettingExtOutputEmfSpool, spooled ? 1 : 0}});
        PrintOnePage(AsDevMode(devMode), documentName, draw);
        return DecodedJob().text;
    }
    // The viewer's picture of the page, kept under TAVL_PICTURE_DIR when it is set.
    tavl::test::PngPicture Page(const std::string& name) {
        const std::string copy = name + (GetParam() == Road::Direct ? "_direct" : GetParam() == Road::Emf ? "_emf" : "_image");
        std::vector<tavl::test::PngPicture> pictures = Pictures(copy, 1);
        EXPECT_EQ(pictures.size(), 1u);
        if (const char* keep = std::getenv("TAVL_PICTURE_DIR"); keep && !pictures.empty()) {
            const std::string job = machine_.HostPath(kJobFile);
            std::filesystem::copy_file(job.substr(0, job.rfind('/') + 1) + copy + "-page1.png",
                                       std::string(keep) + "/" + copy + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return pictures.empty() ? tavl::test::PngPicture{} : std::move(pictures[0]);
    }
};

// The share of dark dots in a box of the page.
inline double DarkShare(const tavl::test::PngPicture& page, int left, int top, int width, int height) {
    int dark = 0;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) dark += Dark(page, x, y);
    }
    return static_cast<double>(dark) / (width * height);
}

}  // namespace tavl::gr::test
