// Documents printed end to end through the print host, in raster and in vector mode: a document
// script, or pages drawn through the engine host's drawing calls, each job decoded and drawn by the
// job viewer as the printer would print it.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gr2k/document/print_job_fixture.h"
#include "tools/grey_blocks.h"

namespace tavl::gr::test {

// A sample document script of the repository.
inline std::string Sample(const std::string& name) {
    std::ifstream in(std::string(TAVL_SOURCE_DIR) + "/samples/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DocumentPrintTest : public PrintJobTest {
protected:
    void SetUp() override {
        PrintJobTest::SetUp();
        host_.Unload();  // the print host loads the renderer itself
    }
    decoder::DecodeResult Print(const std::string& script, printhost::OutputMode mode) {
        std::string report;
        EXPECT_TRUE(printhost::PrintDocument(setup::kSamplePrinterName, kJobFile, script, mode, report)) << report;
        return DecodedJob();
    }
    // Pages drawn by draw as an application's drawing calls reach the engine; printed tells whether
    // the print host printed them all and their drawing calls succeeded.
    decoder::DecodeResult PrintDrawing(printhost::OutputMode mode, size_t pages, const printhost::DrawPage& draw,
                                       bool& printed) {
        std::string report;
        printed = printhost::PrintPages(setup::kSamplePrinterName, kJobFile, printhost::kDocumentName, mode, pages, draw,
                                        report);
        return decoder::DecodeJobStream(JobBytes());
    }
    // The viewer's pictures of a document printed in raster mode and in vector mode, and the
    // vector job.
    struct Prints {
        std::vector<tavl::test::PngPicture> raster, vector;
        decoder::DecodeResult vectorJob;
    };
    Prints PrintInBothModes(const std::string& script, size_t pages = 1) {
        Prints prints;
        EXPECT_EQ(Print(script, printhost::OutputMode::Raster).pages, pages);
        prints.raster = Pictures("raster", pages);
        prints.vectorJob = Print(script, printhost::OutputMode::Vector);
        EXPECT_EQ(prints.vectorJob.pages, pages);
        prints.vector = Pictures("vector", pages);
        return prints;
    }
    // One page drawn by draw in each mode; both jobs must print and decode.
    Prints PrintInBothModes(const printhost::DrawPage& draw) {
        Prints prints;
        bool printed = false;
        EXPECT_TRUE(PrintDrawing(printhost::OutputMode::Raster, 1, draw, printed).ok);
        EXPECT_TRUE(printed) << "raster";
        prints.raster = Pictures("raster", 1);
        prints.vectorJob = PrintDrawing(printhost::OutputMode::Vector, 1, draw, printed);
        EXPECT_TRUE(prints.vectorJob.ok) << prints.vectorJob.fault;
        EXPECT_TRUE(printed) << "vector";
        prints.vector = Pictures("vector", 1);
        return prints;
    }
};

// At 600 dots an inch: the printable area of A4 (the page the application draws) and the A5 paper.
inline constexpr int kA4Width = 4761, kA4Height = 6816, kA5Width = 3496, kA5Height = 4960;

}  // namespace tavl::gr::test
