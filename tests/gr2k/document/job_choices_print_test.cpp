// Each choice an application makes through the application library reaches the printer: the
// application makes it as a status item, prints a page through a printer device context with the
// handle's device mode, and the decoded job's header says it, on a printer installed in English and
// on one installed in Japanese.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "gr2k/document/api_print_fixture.h"
#include "machine_setup.h"
#include "printer_initialize.h"

namespace tavl::gr::test {
namespace {

enum class Language { English, Japanese };

// ページ as the decoder shows the Japanese printer's header (UTF-8, from its Shift-JIS bytes).
constexpr char kPageWord[] = "\xE3\x83\x9A\xE3\x83\xBC\xE3\x82\xB8";

// The settings of a page-number form: the header and footer's page number in the top right.
TAVLDrvHeaderFooterRecord PageNumberForm(uint32_t form) {
    constexpr uint32_t kTopRight = 1;
    TAVLDrvHeaderFooterRecord record{};
    record.version = 1;
    record.flags = TAVLDRV_HEADER_PAGE_NUMBER;
    std::strcpy(record.fontName, "Liberation Sans");
    record.fontSize = 10;
    record.pagePosition = kTopRight;
    record.pageForm = form;
    return record;
}

// A status item and the bytes of the record the application sets.
struct Step {
    uint32_t item;
    std::vector<BYTE> record;
};

// The lines of the job header in the job-command form ("@PJL SET NAME = VALUE ", a value of one
// word), as an application that builds its own header writes them, each ended by CR LF.
std::string JobCommandLines(const std::string& job) {
    constexpr std::string_view kEquals = " = ";
    std::string lines;
    const std::string header = job.substr(0, job.find("packet F4"));
    for (size_t at = header.find("@PJL SET "); at != std::string::npos; at = header.find("@PJL SET ", at + 1)) {
        const std::string line = header.substr(at, header.find('\n', at) - at);
        const size_t equals = line.find(kEquals);
        if (equals == std::string::npos || line.back() != ' ') continue;
        const std::string value = line.substr(equals + kEquals.size(), line.size() - 1 - equals - kEquals.size());
        if (!value.empty() && value.find(' ') == std::string::npos) lines += line + "\r\n";
    }
    return lines;
}

struct Case {
    const char* name;
    Language language;
    std::vector<Step> steps;
    // What the header must say, and what it must not.
    std::vector<std::string> lines;
    std::vector<std::string> absent;
    // The sheet the job viewer prints the page on, in dots, when the choice sets it.
    int sheetWidth = 0, sheetHeight = 0;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

template <typename Record>
std::vector<BYTE> Bytes(const Record& record) {
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&record);
    return std::vector<BYTE>(bytes, bytes + sizeof record);
}

class JobChoicesPrintTest : public ApiPrintTest, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        // A Japanese Windows installs the printer in Japanese.
        if (GetParam().language == Language::Japanese) {
            ASSERT_TRUE(setup::SetMachineLanguage(setup::MachineLanguage::Japanese));
        }
        ApiPrintTest::SetUp();
        // Initialised by its driver, as the spooler does once it added the printer: the printer
        // takes the machine's language.
        std::string report;
        ASSERT_TRUE(setup::InitializePrinter(setup::kSamplePrinterName, report)) << report;
    }
    void TearDown() override {
        ApiPrintTest::TearDown();
        setup::SetMachineLanguage(setup::MachineLanguage::English);
    }
};

TEST_P(JobChoicesPrintTest, TheChoiceReachesTheJobHeader) {
    const Case& c = GetParam();
    ASSERT_TRUE(EnableApi());
    for (const Step& step : c.steps) {
        std::vector<BYTE> record = step.record;
        ASSERT_EQ(SetStatus(step.item, record.data()), 0) << "item " << step.item << ": " << LastError();
    }
    const std::vector<BYTE> devMode = CurrentDevMode();
    PrintOnePage(reinterpret_cast<const DEVMODEW*>(devMode.data()));
    const std::string job = DecodedJob().text;
    const std::string locale = c.language == Language::Japanese ? "@PJL SET LOCALE = JP \n" : "@PJL SET LOCALE = US \n";
    EXPECT_NE(job.find(locale), std::string::npos) << HeaderLines(job);
    for (const std::string& line : c.lines) EXPECT_NE(job.find(line), std::string::npos) << line << " in\n" << HeaderLines(job);
    for (const std::string& line : c.absent) EXPECT_EQ(job.find(line), std::string::npos) << line << " in\n" << HeaderLines(job);

    if (c.sheetWidth != 0) {
        // The page printed on the paper the header names.
        const std::vector<tavl::test::PngPicture> pictures = Pictures(c.name, 1);
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures.front().width, c.sheetWidth);
        EXPECT_EQ(pictures.front().height, c.sheetHeight);
    }

    // The header's job-command lines are ones the application library takes back as they are.
    std::string base;
    const int taken = SetCommandBase(JobCommandLines(job), base);
    EXPECT_TRUE(taken == 0 || taken == 1) << taken << " for\n" << JobCommandLines(job);
    for (const std::string& line : c.lines) {
        if (line.find("APLPAGESIZE") == std::string::npos) continue;
        std::string kept = line;
        kept.insert(kept.size() - 1, "\r");
        EXPECT_NE(base.find(kept), std::string::npos) << base;
    }
}

// A custom paper of 150 x 200 mm, and the first of the user's custom sizes ("Postcard 4x6").
const TAVLDrvPaperRecord kCustomPaper{1, 256, 1500, 0, 2000, 0, 0, {}};
const TAVLDrvPaperRecord kUserSize{1, 384, 0, 0, 0, 0, 0, {}};
// A custom output paper of 5.91 x 7.87 inches (150 x 200 mm), in the display units of the English
// printer: hundredths of an inch. The job gives it in 0.1 mm (150.1 x 199.9 mm: 3545 x 4722 dots).
const TAVLDrvOutputPaperRecord kCustomOutput{2, 448, 591, 787, 0, {}};
// The largest custom paper (capability 13's 216.0 x 1295.4 mm), and the same custom output paper in
// millimetres.
const TAVLDrvPaperRecord kLargestCustomPaper{2, 256, 2160, 0, 12954, 0, TAVLDRV_ORIENT_PORTRAIT, {}};
const TAVLDrvOutputPaperRecord kLargestCustomOutput{2, 448, 2160, 12954, 0, {}};
// Four pages a sheet in the order the table calls P2, with the frame line; two-sided bound left.
const TAVLDrvSwitchedRecord kFourUp{2, 37, 1, 0, {}, 1};
const TAVLDrvSwitchedRecord kTwoSidedLeft{1, 3, 0, 0, {}, 1};
const TAVLDrvColorPlaneRecord kNoMagenta{1, {1, 0, 1, 1}, {}};
// The application's own watermark (stored as number 256) printed.
const TAVLDrvSwitchedRecord kApplicationStamp{1, 256, 0, 0, {}, 1};
const TAVLDrvObjectValueRecord kBrighter{1, 0, 20, 0, 0, 0, {}};

TAVLDrvHeaderFooterRecord AllThreeParts() {
    TAVLDrvHeaderFooterRecord record = PageNumberForm(4);
    record.flags = TAVLDRV_HEADER_DATE | TAVLDRV_HEADER_PAGE_NUMBER | TAVLDRV_HEADER_TEXT;
    record.fontSize = 12;
    record.datePosition = 2;  // top left
    record.dateForm = 2;      // day, month and year
    record.pagePosition = 6;  // bottom centre
    record.textPosition = 4;  // bottom right
    record.textForm = 2;      // the text of the record
    std::strcpy(record.text, "Draft copy");
    return record;
}

TAVLDrvWatermarkRecord TextStamp() {
    TAVLDrvWatermarkRecord record{};
    record.version = 1;
    record.kind = 1;
    record.size = 48;
    record.density = 50;
    record.angle = 45;
    std::strcpy(record.text, "SAMPLE");
    std::strcpy(record.fontName, "Liberation Sans");
    return record;
}

const Case kCases[] = {
    {"CustomPaper", Language::English, {{TAVLDRV_STATUS_PAPER, Bytes(kCustomPaper)}},
     {"@PJL SET APLPAGESIZE = CUSTOM \n", "page 3543 x 4724 dots at 600 x 600 dpi"}, {}},
    {"CustomPaperJapanese", Language::Japanese, {{TAVLDRV_STATUS_PAPER, Bytes(kCustomPaper)}},
     {"@PJL SET APLPAGESIZE = CUSTOM \n", "page 3543 x 4724 dots at 600 x 600 dpi"}, {"LOCALE = US"}},
    {"UserSize", Language::English, {{TAVLDRV_STATUS_PAPER, Bytes(kUserSize)}},
     {"@PJL SET APLPAGESIZE = CUSTOM \n", "page 2400 x 3600 dots at 600 x 600 dpi"}, {}},
    {"CustomOutputPaper", Language::English, {{TAVLDRV_STATUS_OUTPUT_PAPER, Bytes(kCustomOutput)}},
     {"@PJL SET APLPAGESIZE = A4 \n", "@PJL SET PAPER = CUSTOM \n", "@PJL SET CUSTOMWIDTH = 1501 \n",
      "@PJL SET CUSTOMLENGTH = 1999 \n"},
     {},
     3545,
     4722},
    // The largest custom paper capability 13 advertises (216.0 x 1295.4 mm) is printed at that size on
    // a printer showing inches (whose largest width shown is 8.50 inch) as on one showing millimetres.
    {"LargestCustomPaper", Language::English, {{TAVLDRV_STATUS_PAPER, Bytes(kLargestCustomPaper)}},
     {"@PJL SET APLPAGESIZE = CUSTOM \n", "page 5102 x 30600 dots at 600 x 600 dpi"}, {}},
    {"LargestCustomPaperJapanese", Language::Japanese, {{TAVLDRV_STATUS_PAPER, Bytes(kLargestCustomPaper)}},
     {"@PJL SET APLPAGESIZE = CUSTOM \n", "page 5102 x 30600 dots at 600 x 600 dpi"}, {}},
    // The largest custom output paper given in millimetres reaches the printer as given.
    {"LargestCustomOutputPaperJapanese", Language::Japanese, {{TAVLDRV_STATUS_OUTPUT_PAPER, Bytes(kLargestCustomOutput)}},
     {"@PJL SET PAPER = CUSTOM \n", "@PJL SET CUSTOMWIDTH = 2160 \n", "@PJL SET CUSTOMLENGTH = 12954 \n"},
     {}},
    {"FourUpOrderAndFrame", Language::English, {{TAVLDRV_STATUS_NUP, Bytes(kFourUp)}},
     {"@PJL SET NUP = 4IN1P2 \n", "@PJL SET NUPENCLOSURE = CHAINSTITCH \n", "@PJL SET DUPLEX = OFF \n"},
     {"NUP=", "BINDING"}},
    {"TwoSidedBoundLeft", Language::English, {{TAVLDRV_STATUS_DUPLEX, Bytes(kTwoSidedLeft)}},
     {"@PJL SET DUPLEX = ON \n", "@PJL SET BINDING = LEFT \n"}, {"DUPLEX=", "BINDING="}},
    {"HeaderAndFooter", Language::English, {{TAVLDRV_STATUS_HEADER_FOOTER, Bytes(AllThreeParts())}},
     {"@PJL SET DATEFORM=\"DD/MM/YYYY\"\n", "@PJL SET DATEPOSITION = TOPLEFT \n",
      "@PJL SET PAGENUMBERFORM=\"%d / %d\"\n", "@PJL SET PAGENUMBERPOSITION = BOTTOMCENTER \n",
      "@PJL SET HFTEXTFORM = STRING \n", "@PJL SET HFTEXT = \"Draft copy\" \n",
      "@PJL SET HFTEXTPOSITION = BOTTOMRIGHT \n", "@PJL SET HFPOINT = 12 \n"},
     {}},
    {"Watermark", Language::English,
     {{TAVLDRV_STATUS_WATERMARK, Bytes(TextStamp())}, {TAVLDRV_STATUS_WATERMARK_SELECT, Bytes(kApplicationStamp)}},
     {"@PJL SET WATERMARK = ON \n", "@PJL SET WMKCHAR = \"SAMPLE\" \n", "@PJL SET WMKPOINT = 48 \n",
      "@PJL SET WMKANGLE = 45 \n", "@PJL SET WMKDENSITY = 50 \n", "@PJL SET WMKPOSITION = CENTER \n"},
     {"WMKIMAGE"}},
    {"ColourPlanes", Language::English, {{TAVLDRV_STATUS_COLOR_PLANES, Bytes(kNoMagenta)}},
     {"@PJL SET PLANECYAN = ON \n", "@PJL SET PLANEMAGENTA = OFF \n", "@PJL SET PLANEYELLOW = ON \n",
      "@PJL SET PLANEBLACK = ON \n"},
     {}},
    {"Brightness", Language::English, {{TAVLDRV_STATUS_BRIGHTNESS, Bytes(kBrighter)}}, {"@PJL SET BRIGHTNESS = 20 \n"}, {}},
    // Each page-number form sends its own form, in the printer's language.
    {"PageNumberDigits", Language::English, {{TAVLDRV_STATUS_HEADER_FOOTER, Bytes(PageNumberForm(0))}},
     {"@PJL SET PAGENUMBERFORM=\"%d\"\n"}, {}},
    {"PageNumberWord", Language::English, {{TAVLDRV_STATUS_HEADER_FOOTER, Bytes(PageNumberForm(1))}},
     {"@PJL SET PAGENUMBERFORM=\"Page %d\"\n"}, {}},
    {"PageNumberDashes", Language::English, {{TAVLDRV_STATUS_HEADER_FOOTER, Bytes(PageNumberForm(2))}},
     {"@PJL SET PAGENUMBERFORM=\"- %d -\"\n"}, {}},
    {"PageNumberOfPages", Language::English, {{TAVLDRV_STATUS_HEADER_FOOTER, Bytes(PageNumberForm(3))}},
     {"@PJL SET PAGENUMBERFORM=\"Page %d of %d\"\n"}, {}},
    {"PageNumberSlashed", Language::English, {{TAVLDRV_STATUS_HEADER_FOOTER, Bytes(PageNumberForm(4))}},
     {"@PJL SET PAGENUMBERFORM=\"%d / %d\"\n"}, {}},
    {"PageNumberWordJapanese", Language::Japanese, {{TAVLDRV_STATUS_HEADER_FOOTER, Bytes(PageNumberForm(1))}},
     {std::string("@PJL SET PAGENUMBERFORM=\"%d ") + kPageWord + "\"\n"}, {"Page"}},
    {"PageNumberOfPagesJapanese", Language::Japanese, {{TAVLDRV_STATUS_HEADER_FOOTER, Bytes(PageNumberForm(3))}},
     {std::string("@PJL SET PAGENUMBERFORM=\"%d/%d ") + kPageWord + "\"\n"}, {"Page"}},
    {"PageNumberSlashedJapanese", Language::Japanese, {{TAVLDRV_STATUS_HEADER_FOOTER, Bytes(PageNumberForm(4))}},
     {"@PJL SET PAGENUMBERFORM=\"%d / %d\"\n"}, {}},
    {"PageNumberDashesJapanese", Language::Japanese, {{TAVLDRV_STATUS_HEADER_FOOTER, Bytes(PageNumberForm(2))}},
     {"@PJL SET PAGENUMBERFORM=\"- %d -\"\n"}, {}},
};

INSTANTIATE_TEST_SUITE_P(Choices, JobChoicesPrintTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavl::gr::test
