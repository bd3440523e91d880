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

#include "common/job_control/job_control_items.h"
#include "gr2k/document/api_print_fixture.h"
#include "gr2k/stream/stream_packet.h"
#include "machine_setup.h"
#include "printer_initialize.h"
#include "support/job_control_values.h"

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
    std::strcpy(record.fontName, "Arial");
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

// Every "@PJL SET" line of the job's header packets (the job header and the job name, which open
// the job), byte for byte with its CR LF: the header as an application takes it from a job.
std::string HeaderSetLines(const std::string& job) {
    constexpr std::string_view kSet = "@PJL SET ";
    std::string lines;
    for (size_t at = 0; at + kPacketHeaderBytes <= job.size();) {
        const auto* header = reinterpret_cast<const uint8_t*>(job.data() + at);
        if (header[0] != static_cast<uint8_t>(PacketType::JobHeader)) break;
        const size_t length = header[4] | header[5] << 8 | header[6] << 16 | static_cast<size_t>(header[7]) << 24;
        const std::string_view body = std::string_view(job).substr(at + kPacketHeaderBytes, length);
        for (size_t line = body.find(kSet); line != std::string_view::npos; line = body.find(kSet, line + 1)) {
            const size_t end = body.find('\n', line);
            lines += body.substr(line, end == std::string_view::npos ? std::string_view::npos : end + 1 - line);
        }
        at += kPacketHeaderBytes + length;
    }
    return lines;
}

struct JobChoiceCase {
    const char* name;
    Language language;
    std::vector<Step> steps;
    // What the header must say, and what it must not.
    std::vector<std::string> lines;
    std::vector<std::string> absent;
    // The sheet the job viewer prints the page on, in dots, when the choice sets it.
    int sheetWidth = 0, sheetHeight = 0;
    // The owner and document names the job-control library keeps, the second also the document's
    // own name; none when empty.
    std::u16string owner{}, document{};
};

void PrintTo(const JobChoiceCase& c, std::ostream* out) { *out << c.name; }

template <typename Record>
std::vector<BYTE> Bytes(const Record& record) {
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&record);
    return std::vector<BYTE>(bytes, bytes + sizeof record);
}

class JobChoicesPrintTest : public ApiPrintTest, public testing::WithParamInterface<JobChoiceCase> {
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
    const JobChoiceCase& c = GetParam();
    ASSERT_TRUE(EnableApi());
    for (const Step& step : c.steps) {
        std::vector<BYTE> record = step.record;
        ASSERT_EQ(SetStatus(step.item, record.data()), 0) << "item " << step.item << ": " << LastError();
    }
    if (!c.document.empty()) {
        ASSERT_NO_FATAL_FAILURE((tavl::test::KeepJobControlValues(
            setup::kSamplePrinterName, {{kJobItemOwnerName, c.owner}, {kJobItemDocumentName, c.document}})));
    }
    const std::vector<BYTE> devMode = CurrentDevMode();
    const std::string bytes = c.document.empty() ? PrintOnePage(reinterpret_cast<const DEVMODEW*>(devMode.data()))
                                                 : PrintOnePage(reinterpret_cast<const DEVMODEW*>(devMode.data()),
                                                                c.document.c_str());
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

    // The whole header the driver wrote is one the application library takes back: no line is
    // refused, and the library settles every job command of it as the job says (no change), keeping
    // each as the header has it.
    const std::string header = HeaderSetLines(bytes);
    std::string base, change;
    EXPECT_EQ(SetCommandBase(header, base, change), 0) << change << "for\n" << header;
    EXPECT_NE(base.find("@PJL SET TRAY = "), std::string::npos) << base;
    for (size_t at = 0, end = 0; (end = base.find('\n', at)) != std::string::npos; at = end + 1) {
        EXPECT_NE(header.find(base.substr(at, end + 1 - at)), std::string::npos) << base.substr(at, end + 1 - at);
    }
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
// printer: hundredths of an inch. The job gives it in 0.1 mm, the scale's quotient truncated
// (150.1 x 199.8 mm: 3545 x 4719 dots).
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

TAVLDrvWatermarkRecord TextStamp(const char* text = "SAMPLE", uint32_t color = 3) {
    TAVLDrvWatermarkRecord record{};
    record.version = 1;
    record.kind = 1;
    record.color = color;
    record.size = 48;
    record.density = 50;
    record.angle = 45;
    std::strcpy(record.text, text);
    std::strcpy(record.fontName, "Arial");
    return record;
}

// The header and footer's own text, as an application on an English machine gives it: in its code
// page, 1252.
TAVLDrvHeaderFooterRecord OwnText(const char* text) {
    TAVLDrvHeaderFooterRecord record = PageNumberForm(0);
    record.flags = TAVLDRV_HEADER_TEXT;
    record.textPosition = 4;  // bottom right
    record.textForm = 2;      // the text of the record
    std::strcpy(record.text, text);
    return record;
}

// A document name of count characters, piece after piece.
std::u16string LongName(const std::u16string& piece, size_t count) {
    std::u16string name;
    while (name.size() < count) name += piece;
    return name.substr(0, count);
}
std::string LongUtf8Name(const std::string& piece, size_t count) {
    std::string name;
    for (size_t i = 0; i < count; ++i) name += piece;
    return name;
}

const JobChoiceCase kJobChoiceCases[] = {
    {"CustomPaper", Language::English, {{TAVLDRV_STATUS_PAPER, Bytes(kCustomPaper)}},
     {"@PJL SET APLPAGESIZE = CUSTOM \n", "page 3543 x 4724 dots at 600 x 600 dpi"}, {}},
    {"CustomPaperJapanese", Language::Japanese, {{TAVLDRV_STATUS_PAPER, Bytes(kCustomPaper)}},
     {"@PJL SET APLPAGESIZE = CUSTOM \n", "page 3543 x 4724 dots at 600 x 600 dpi"}, {"LOCALE = US"}},
    {"UserSize", Language::English, {{TAVLDRV_STATUS_PAPER, Bytes(kUserSize)}},
     {"@PJL SET APLPAGESIZE = CUSTOM \n", "page 2400 x 3600 dots at 600 x 600 dpi"}, {}},
    {"CustomOutputPaper", Language::English, {{TAVLDRV_STATUS_OUTPUT_PAPER, Bytes(kCustomOutput)}},
     {"@PJL SET APLPAGESIZE = A4 \n", "@PJL SET PAPER = CUSTOM \n", "@PJL SET CUSTOMWIDTH = 1501 \n",
      "@PJL SET CUSTOMLENGTH = 1998 \n"},
     {},
     3545,
     4719},
    // The largest custom paper capability 13 advertises (216.0 x 1295.4 mm) is printed at that size on
    // a printer showing inches (whose largest width shown is 8.50 inch) as on one showing millimetres.
    {"LargestCustomPaper", Language::English, {{TAVLDRV_STATUS_PAPER, Bytes(kLargestCustomPaper)}},
     {"@PJL SET APLPAGESIZE = CUSTOM \n", "page 5102 x 30600 dots at 600 x 600 dpi"}, {}},
    {"LargestCustomPaperJapanese", Language::Japanese, {{TAVLDRV_STATUS_PAPER, Bytes(kLargestCustomPaper)}},
     {"@PJL SET APLPAGESIZE = CUSTOM \n", "page 5102 x 30600 dots at 600 x 600 dpi"}, {}},
    // The largest custom output paper given in millimetres reaches the printer as the device mode keeps
    // it: 216.0 mm is 10204/1200 inch, which the header's truncating scale writes as 215.9 mm.
    {"LargestCustomOutputPaperJapanese", Language::Japanese, {{TAVLDRV_STATUS_OUTPUT_PAPER, Bytes(kLargestCustomOutput)}},
     {"@PJL SET PAPER = CUSTOM \n", "@PJL SET CUSTOMWIDTH = 2159 \n", "@PJL SET CUSTOMLENGTH = 12954 \n"},
     {}},
    {"FourUpOrderAndFrame", Language::English, {{TAVLDRV_STATUS_NUP, Bytes(kFourUp)}},
     {"@PJL SET NUP = 4IN1P2 \n", "@PJL SET NUPENCLOSURE = CHAINSTITCH \n", "@PJL SET DUPLEX = OFF \n"},
     {"NUP=", "BINDING"}},
    {"TwoSidedBoundLeft", Language::English, {{TAVLDRV_STATUS_DUPLEX, Bytes(kTwoSidedLeft)}},
     {"@PJL SET DUPLEX = ON \n", "@PJL SET BINDING = LEFT \n"}, {"DUPLEX=", "BINDING="}},
    {"HeaderAndFooter", Language::English, {{TAVLDRV_STATUS_HEADER_FOOTER, Bytes(AllThreeParts())}},
     {"@PJL SET DATEFORM = \"DD/MM/YYYY\" \n", "@PJL SET DATEPOSITION = TOPLEFT \n",
      "@PJL SET PAGENUMBERFORM = \"%d / %d\" \n", "@PJL SET PAGENUMBERPOSITION = BOTTOMCENTER \n",
      "@PJL SET HFTEXTFORM = STRING \n", "@PJL SET HFTEXT = \"Draft copy\" \n",
      "@PJL SET HFTEXTPOSITION = BOTTOMRIGHT \n", "@PJL SET HFPOINT = 12 \n",
      "@PJL SET HFFONT = \"Arial\" \n"},
     {}},
    // A Latin text goes out in the header's encoding, the job name's (Shift-JIS, where "\u00a7" is
    // 0x8198), never in the machine's code page (0xA7) beside names in Shift-JIS.
    {"LatinHeaderText", Language::English, {{TAVLDRV_STATUS_HEADER_FOOTER, Bytes(OwnText("Kap. \xA7 3"))}},
     {"@PJL SET HFTEXT = \"Kap. \u00a7 3\" \n"},
     {}},
    {"Watermark", Language::English,
     {{TAVLDRV_STATUS_WATERMARK, Bytes(TextStamp())}, {TAVLDRV_STATUS_WATERMARK_SELECT, Bytes(kApplicationStamp)}},
     {"@PJL SET WATERMARK = ON \n", "@PJL SET WMKCHAR = \"SAMPLE\" \n", "@PJL SET WMKPOINT = 48 \n",
      "@PJL SET WMKANGLE = 45 \n", "@PJL SET WMKDENSITY = 50 \n", "@PJL SET WMKPOSITION = CENTER \n",
      "@PJL SET WMKFONT = \"Arial\" \n", "@PJL SET WMKCOLORR = 0 \n", "@PJL SET WMKCOLORG = 0 \n",
      "@PJL SET WMKCOLORB = 255 \n"},
     {"WMKIMAGE"}},
    {"RedWatermarkJapanese", Language::Japanese,
     {{TAVLDRV_STATUS_WATERMARK, Bytes(TextStamp("\x8E\xD0\x8A\x4F\x94\xE9", 1))},
      {TAVLDRV_STATUS_WATERMARK_SELECT, Bytes(kApplicationStamp)}},
     {"@PJL SET WMKCHAR = \"\u793e\u5916\u79d8\" \n", "@PJL SET WMKCOLORR = 255 \n", "@PJL SET WMKCOLORG = 0 \n",
      "@PJL SET WMKCOLORB = 0 \n", "@PJL SET WMKFONT = \"Arial\" \n"},
     {}},
    {"ColourPlanes", Language::English, {{TAVLDRV_STATUS_COLOR_PLANES, Bytes(kNoMagenta)}},
     {"@PJL SET PLANECYAN = ON \n", "@PJL SET PLANEMAGENTA = OFF \n", "@PJL SET PLANEYELLOW = ON \n",
      "@PJL SET PLANEBLACK = ON \n"},
     {}},
    {"Brightness", Language::English, {{TAVLDRV_STATUS_BRIGHTNESS, Bytes(kBrighter)}}, {"@PJL SET BRIGHTNESS = 20 \n"}, {}},
    // Each page-number form sends its own form, in the printer's language.
    {"PageNumberDigits", Language::English, {{TAVLDRV_STATUS_HEADER_FOOTER, Bytes(PageNumberForm(0))}},
     {"@PJL SET PAGENUMBERFORM = \"%d\" \n"}, {}},
    {"PageNumberWord", Language::English, {{TAVLDRV_STATUS_HEADER_FOOTER, Bytes(PageNumberForm(1))}},
     {"@PJL SET PAGENUMBERFORM = \"Page %d\" \n"}, {}},
    {"PageNumberDashes", Language::English, {{TAVLDRV_STATUS_HEADER_FOOTER, Bytes(PageNumberForm(2))}},
     {"@PJL SET PAGENUMBERFORM = \"- %d -\" \n"}, {}},
    {"PageNumberOfPages", Language::English, {{TAVLDRV_STATUS_HEADER_FOOTER, Bytes(PageNumberForm(3))}},
     {"@PJL SET PAGENUMBERFORM = \"Page %d of %d\" \n"}, {}},
    {"PageNumberSlashed", Language::English, {{TAVLDRV_STATUS_HEADER_FOOTER, Bytes(PageNumberForm(4))}},
     {"@PJL SET PAGENUMBERFORM = \"%d / %d\" \n"}, {}},
    {"PageNumberWordJapanese", Language::Japanese, {{TAVLDRV_STATUS_HEADER_FOOTER, Bytes(PageNumberForm(1))}},
     {std::string("@PJL SET PAGENUMBERFORM = \"%d ") + kPageWord + "\" \n"}, {"Page"}},
    {"PageNumberOfPagesJapanese", Language::Japanese, {{TAVLDRV_STATUS_HEADER_FOOTER, Bytes(PageNumberForm(3))}},
     {std::string("@PJL SET PAGENUMBERFORM = \"%d/%d ") + kPageWord + "\" \n"}, {"Page"}},
    {"PageNumberSlashedJapanese", Language::Japanese, {{TAVLDRV_STATUS_HEADER_FOOTER, Bytes(PageNumberForm(4))}},
     {"@PJL SET PAGENUMBERFORM = \"%d / %d\" \n"}, {}},
    {"PageNumberDashesJapanese", Language::Japanese, {{TAVLDRV_STATUS_HEADER_FOOTER, Bytes(PageNumberForm(2))}},
     {"@PJL SET PAGENUMBERFORM = \"- %d -\" \n"}, {}},
    // Names with blanks from the job-control library and the document's own name reach the job
    // whole (in Shift-JIS on the Japanese printer, shown here in UTF-8).
    {"NamesWithBlanks", Language::English, {},
     {"@PJL SET OWNERNAME = \"Hanna Bauer\" \n", "@PJL SET DOCUMENTNAME = \"Q3 report\" \n",
      "@PJL SET JOBNAME = \"Q3 report\"\n"},
     {}, 0, 0, u"Hanna Bauer", u"Q3 report"},
    {"NamesWithBlanksJapanese", Language::Japanese, {},
     {"@PJL SET OWNERNAME = \"山田 花子\" \n", "@PJL SET DOCUMENTNAME = \"週報 第2版\" \n",
      "@PJL SET JOBNAME = \"週報 第2版\"\n"},
     {}, 0, 0, u"\u5c71\u7530 \u82b1\u5b50", u"\u9031\u5831 \u7b2c2\u7248"},
    // Names with characters Shift-JIS lacks: each such character is sent as "?", the rest as it is.
    {"NamesWithAccents", Language::English, {},
     {"@PJL SET OWNERNAME = \"Zo? M?ller\" \n", "@PJL SET DOCUMENTNAME = \"Caf? menu\" \n",
      "@PJL SET JOBNAME = \"Caf? menu\"\n"},
     {}, 0, 0, u"Zo\u00eb M\u00fcller", u"Caf\u00e9 menu"},
    // A document name of 258 letters, or of 129 double-byte characters, makes a JOBNAME line longer
    // than a job command's value may be; the header is still one the library takes back.
    {"LongDocumentName", Language::English, {},
     {"@PJL SET JOBNAME = \"Minutes of the board Minutes of the board"}, {}, 0, 0, u"Hanna Bauer",
     LongName(u"Minutes of the board ", 258)},
    {"LongDocumentNameJapanese", Language::Japanese, {},
     {"@PJL SET JOBNAME = \"" + LongUtf8Name("\u9031", 100)}, {}, 0, 0, u"\u5c71\u7530 \u82b1\u5b50",
     LongName(u"\u9031", 129)},
};

INSTANTIATE_TEST_SUITE_P(Choices, JobChoicesPrintTest, testing::ValuesIn(kJobChoiceCases),
                         [](const testing::TestParamInfo<JobChoiceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavl::gr::test
