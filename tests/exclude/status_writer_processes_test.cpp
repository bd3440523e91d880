// Status items set by several application processes on one printer at once, each process loading
// tavlexc as an application does: a set that answered success is never undone by another
// process's set, of another item or of the same one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/system/printer_paths.h"
#include "exclude/exc_library_fixture.h"
#include "support/line_process.h"

namespace tavl::test {
namespace {

constexpr int kRounds = 100;

class StatusWriterProcesses : public ExcLibrary {
protected:
    // An application process on the sample printer, ready for its commands; null when it did not
    // start or could not enable its handle.
    std::unique_ptr<LineProcess> StartWriter() {
        auto writer = std::make_unique<LineProcess>(std::string(TAVL_BINARY_DIR) + "/tavlstatuswriter",
                                                    std::vector<std::string>{machine_.Root(), PrinterName()});
        if (!writer->Started() || writer->Receive() != "ready") return nullptr;
        return writer;
    }
    // Gives each writer its command at once (both wait only for their line) and collects both
    // answers; false when a writer did not answer that its set succeeded.
    static bool RunTogether(LineProcess& first, const std::string& firstCommand, LineProcess& second,
                            const std::string& secondCommand) {
        if (!first.Send(firstCommand) || !second.Send(secondCommand)) return false;
        const std::string firstAnswer = first.Receive();
        const std::string secondAnswer = second.Receive();
        EXPECT_EQ(firstAnswer, "ok") << firstCommand;
        EXPECT_EQ(secondAnswer, "ok") << secondCommand;
        return firstAnswer == "ok" && secondAnswer == "ok";
    }
};

// One process sets the print method while another sets the watermark, both stored in the printer's
// settings INI; once both sets answered, a new handle reads the method as set.
TEST_F(StatusWriterProcesses, NoMethodSetIsLostToAWatermarkProcess) {
    const auto methods = StartWriter();
    const auto watermarks = StartWriter();
    ASSERT_TRUE(methods && watermarks);
    int lost = 0;
    std::string lostRounds;
    for (int round = 1; round <= kRounds; ++round) {
        const std::string method = round % 2 ? "5" : "0";
        ASSERT_TRUE(RunTogether(*methods, "method " + method, *watermarks, "watermark DRAFT 48"));
        ASSERT_TRUE(methods->Send("read-method"));
        if (methods->Receive() != "method " + method) {
            ++lost;
            lostRounds += " " + std::to_string(round);
        }
    }
    EXPECT_EQ(lost, 0) << "of " << kRounds << " method sets; rounds" << lostRounds;
    EXPECT_EQ(methods->Finish(), 0);
    EXPECT_EQ(watermarks->Finish(), 0);
}

// Two processes set the same item, each round with values of its own: a new handle then reads the
// whole record of one of that round's sets, never the round before's nor a mix of both.
TEST_F(StatusWriterProcesses, SameItemFromTwoProcessesKeepsOneWholeSet) {
    const auto first = StartWriter();
    const auto second = StartWriter();
    ASSERT_TRUE(first && second);
    for (int round = 1; round <= kRounds; ++round) {
        const std::string firstMark = "ALPHA" + std::to_string(round) + " 40";
        const std::string secondMark = "BRAVO" + std::to_string(round) + " 60";
        ASSERT_TRUE(RunTogether(*first, "watermark " + firstMark, *second, "watermark " + secondMark));
        ASSERT_TRUE(first->Send("read-watermark"));
        const std::string read = first->Receive();
        ASSERT_TRUE(read == "watermark " + firstMark || read == "watermark " + secondMark)
            << "round " << round << ": " << read;
    }
    EXPECT_EQ(first->Finish(), 0);
    EXPECT_EQ(second->Finish(), 0);
}

// One process sets the application's watermark while another enables a handle, on a printer that
// holds no such watermark yet: the enable creates the empty one only where none is, so once both
// answered a new handle reads the watermark as set.
TEST_F(StatusWriterProcesses, NoWatermarkSetIsLostToAnEnable) {
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer, nullptr));
    WCHAR ini[261] = {};
    const bool built = BuildSettingsIniPath(ini, 261, 0, printer);
    ClosePrinter(printer);
    ASSERT_TRUE(built);
    const auto marks = StartWriter();
    const auto enables = StartWriter();
    ASSERT_TRUE(marks && enables);
    // The sections of the application's watermark (one per language code).
    std::vector<std::u16string> sections;
    std::vector<WCHAR> names(1 << 16);
    const DWORD length = GetPrivateProfileSectionNamesW(names.data(), static_cast<DWORD>(names.size()), ini);
    for (const WCHAR* name = names.data(); name < names.data() + length && *name; name += std::u16string(name).size() + 1) {
        if (std::u16string(name).rfind(u"Stamp256", 0) == 0) sections.emplace_back(name);
    }
    ASSERT_FALSE(sections.empty());
    int lost = 0;
    std::string lostRounds;
    for (int round = 1; round <= kRounds; ++round) {
        for (const std::u16string& section : sections) {
            ASSERT_TRUE(WritePrivateProfileStringW(section.c_str(), nullptr, nullptr, ini));
        }
        const std::string mark = "MARK" + std::to_string(round) + " 40";
        ASSERT_TRUE(RunTogether(*marks, "watermark " + mark, *enables, "enable"));
        ASSERT_TRUE(marks->Send("read-watermark"));
        if (marks->Receive() != "watermark " + mark) {
            ++lost;
            lostRounds += " " + std::to_string(round);
        }
    }
    EXPECT_EQ(lost, 0) << "of " << kRounds << " watermark sets; rounds" << lostRounds;
    EXPECT_EQ(marks->Finish(), 0);
    EXPECT_EQ(enables->Finish(), 0);
}

// One process sets item 10 to method 7 with a path of its own, then to method 0, round after round,
// each set made while another process has a new handle enabled and not yet read: the read then finds
// the set's method with that set's path, never method 7 with the path of the set before.
TEST_F(StatusWriterProcesses, AReaderSeesTheMethodWithItsOwnSetsOverlayPath) {
    constexpr int kOverlayRounds = 10;
    const auto writer = StartWriter();
    const auto reader = StartWriter();
    ASSERT_TRUE(writer && reader);
    // The set made between the reader's enable and its read; what the read finds.
    const auto readAcross = [&](const std::string& set) {
        if (!reader->Send("enable-reader") || reader->Receive() != "ok") return std::string("no reader");
        if (!writer->Send(set) || writer->Receive() != "ok") return "refused: " + set;
        return reader->Send("read-overlay") ? reader->Receive() : std::string("no read");
    };
    for (int round = 1; round <= kOverlayRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string path = "C:\\TAVLOVL\\" + std::to_string(round) + ".tpo";
        EXPECT_EQ(readAcross("overlay " + path), "method 7 " + path);
        EXPECT_EQ(readAcross("method 0"), "method 0 " + path);
    }
    EXPECT_EQ(writer->Finish(), 0);
    EXPECT_EQ(reader->Finish(), 0);
}

}  // namespace
}  // namespace tavl::test
