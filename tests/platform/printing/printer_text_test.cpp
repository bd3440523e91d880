// Text on a printer context reaches the installed renderer's DrvTextOut: the characters within the
// caller's count, in the font selected with a face name read within its field, the machine's faces
// named so that the printer's substitutions meet them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "machine_setup.h"
#include "platform/base/kernel32.h"
#include "platform/gdi/wingdi_printing.h"
#include "platform/windows/owner_draw.h"
#include "printed_page.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

constexpr char16_t kJobFile[] = u"C:\\text.tavl";

class PrinterTextTest : public testing::Test {
protected:
    void SetUp() override { test::InstallSamplePrinterPrintingTo(kJobFile); }

    // Prints one page on which draw runs (vector output, the printer's device mode); the job's bytes.
    template <typename Draw>
    std::string PrintPage(Draw draw) {
        HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, nullptr);
        EXPECT_NE(dc, nullptr) << GetLastError();
        if (!dc) return {};
        DOCINFOW info{sizeof(DOCINFOW), u"Text", nullptr, nullptr, 0};
        EXPECT_GT(StartDocW(dc, &info), 0);
        EXPECT_GT(StartPage(dc), 0);
        draw(dc);
        EXPECT_GT(EndPage(dc), 0);
        EXPECT_GT(EndDoc(dc), 0);
        EXPECT_TRUE(DeleteDC(dc));
        return machine_.ReadHostFile(kJobFile);
    }

    static HFONT MakeFont(const char16_t* face, size_t units) {
        LOGFONTW logfont{};
        logfont.lfHeight = -80;
        logfont.lfWeight = FW_NORMAL;
        for (size_t i = 0; i < units && i < LF_FACESIZE; ++i) logfont.lfFaceName[i] = face[i];
        return CreateFontIndirectW(&logfont);
    }

    // The character codes as the job's string records carry them (16-bit units, either byte order).
    static bool HasCodes(const std::string& job, std::u16string_view text) {
        std::string little, big;
        for (char16_t unit : text) {
            little += static_cast<char>(unit & 0xFF), little += static_cast<char>(unit >> 8);
            big += static_cast<char>(unit >> 8), big += static_cast<char>(unit & 0xFF);
        }
        return job.find(little) != std::string::npos || job.find(big) != std::string::npos;
    }

    test::TestMachine machine_;
};

TEST_F(PrinterTextTest, OnlyTheCountOfCharactersIsPrinted) {
    // The text has no terminator after the counted characters: what follows must not be read.
    const char16_t buffer[] = {u'Q', u'x', u'z', u'W', u'V', u'K', u'J'};
    const std::string job = PrintPage([&](HDC dc) {
        HFONT font = MakeFont(u"Arial", 5);
        HGDIOBJ old = SelectObject(dc, font);
        EXPECT_TRUE(TextOutW(dc, 100, 100, reinterpret_cast<LPCWSTR>(buffer), 3));
        const INT advances[] = {60, 60, 60, 60};
        EXPECT_TRUE(ExtTextOutW(dc, 100, 300, 0, nullptr, reinterpret_cast<LPCWSTR>(buffer + 3), 2, advances));
        EXPECT_FALSE(TextOutW(dc, 100, 500, reinterpret_cast<LPCWSTR>(buffer), -1));
        EXPECT_FALSE(TextOutW(dc, 100, 500, nullptr, 2));
        SelectObject(dc, old);
        DeleteObject(font);
    });
    ASSERT_FALSE(job.empty());
    EXPECT_TRUE(HasCodes(job, u"Qxz"));
    EXPECT_FALSE(HasCodes(job, u"QxzW"));
    EXPECT_TRUE(HasCodes(job, u"WV"));
    EXPECT_FALSE(HasCodes(job, u"WVK"));
}

// A face name that fills its field (32 units, no terminator) is read within it: the font keeps its
// first 31 units, and the font mapper realises those. The 32nd unit is a Japanese character, which
// turns the mapper to the Japanese Gothic face, as it does for a 31-unit name ending in it; read
// within the field, the name is an unknown Latin one, realised in Arial.
TEST_F(PrinterTextTest, AFaceNameFillingItsFieldIsReadWithinIt) {
    const char16_t filling[] = u"Face name of thirty-two units A\u3042";
    static_assert(sizeof filling / sizeof filling[0] == LF_FACESIZE + 1);
    const char16_t endingInJapanese[] = u"Face name of thirty-two units \u3042";
    const auto print = [&](const char16_t* name, size_t units) {
        return PrintPage([&](HDC dc) {
            HFONT font = MakeFont(name, units);
            LOGFONTW read{};
            EXPECT_EQ(GetObjectW(font, sizeof read, &read), static_cast<int>(sizeof read));
            const std::u16string_view face(reinterpret_cast<const char16_t*>(read.lfFaceName), LF_FACESIZE);
            EXPECT_EQ(face.substr(0, face.find(u'\0')), std::u16string(name, std::min<size_t>(units, LF_FACESIZE - 1)));
            HGDIOBJ old = SelectObject(dc, font);
            EXPECT_TRUE(TextOutW(dc, 100, 100, u"Name", 4));
            SelectObject(dc, old);
            DeleteObject(font);
        });
    };
    const std::string arial = std::string("Arial") + '\0';
    const std::string japanese = print(endingInJapanese, LF_FACESIZE - 1);
    ASSERT_FALSE(japanese.empty());
    ASSERT_EQ(japanese.find(arial), std::string::npos) << "a name ending in a Japanese character is no Latin face";
    const std::string job = print(filling, LF_FACESIZE);
    ASSERT_FALSE(job.empty());
    EXPECT_NE(job.find(arial), std::string::npos) << "the 32nd unit is not read";
    EXPECT_EQ(job.find("Face name of thirty-two units"), std::string::npos);
}

// The printer substitutes its own faces for Arial, Times New Roman and Courier New (the job header's
// substitution table): an application that picks those faces from the machine's TrueType faces on
// the printer's context prints text whose font the printer finds in that table.
TEST_F(PrinterTextTest, TheMachinesFacesMeetThePrintersSubstitutions) {
    struct Listed {
        std::vector<LOGFONTW> trueType;
    } listed;
    const struct {
        const char16_t* face;
        const char* pair;  // as the substitution table lists it
    } rows[] = {
        {u"Arial", "Arial+Univers"},
        {u"Times New Roman", "Times New Roman+CG Times"},
        {u"Courier New", "Courier New+Courier"},
    };
    const std::string job = PrintPage([&](HDC dc) {
        LOGFONTW any{};
        any.lfCharSet = DEFAULT_CHARSET;
        EnumFontFamiliesExW(
            dc, &any,
            [](const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM lParam) {
                if (type & TRUETYPE_FONTTYPE) reinterpret_cast<Listed*>(lParam)->trueType.push_back(*font);
                return 1;
            },
            reinterpret_cast<LPARAM>(&listed), 0);
        int y = 100;
        for (const auto& row : rows) {
            const auto found = std::find_if(listed.trueType.begin(), listed.trueType.end(), [&](const LOGFONTW& font) {
                return std::u16string_view(reinterpret_cast<const char16_t*>(font.lfFaceName)) == row.face;
            });
            if (found == listed.trueType.end()) {
                ADD_FAILURE() << "the machine does not list " << row.pair;
                continue;
            }
            LOGFONTW logfont = *found;
            logfont.lfHeight = -80;
            logfont.lfWidth = 0;
            HFONT font = CreateFontIndirectW(&logfont);
            HGDIOBJ old = SelectObject(dc, font);
            EXPECT_TRUE(TextOutW(dc, 100, y, u"Substituted", 11));
            SelectObject(dc, old);
            DeleteObject(font);
            y += 200;
        }
    });
    ASSERT_FALSE(job.empty());
    const size_t pages = job.find("@PJL ENTER LANGUAGE");
    ASSERT_NE(pages, std::string::npos);
    const size_t table = job.find("@PJL SET SUBFONTTABLE = ");
    ASSERT_LT(table, pages);
    const std::string tableLine = job.substr(table, job.find('\n', table) - table);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pair);
        EXPECT_NE(tableLine.find(row.pair), std::string::npos) << tableLine;
        const std::string face(row.face, row.face + std::char_traits<char16_t>::length(row.face));
        EXPECT_NE(job.find(face + '\0', pages), std::string::npos) << "the page's font names the face";
    }
}

TEST_F(PrinterTextTest, TextOutsideAPageIsRefused) {
    HDC dc = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_FALSE(TextOutW(dc, 0, 0, u"A", 1));  // no page open
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(DeleteDC(dc));
}

}  // namespace
}  // namespace tavl
