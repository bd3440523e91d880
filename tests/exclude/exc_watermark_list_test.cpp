// The watermark list over the sample printer, whose model writes each stamp setting the printer draws
// with as a PJL line: one block per stored stamp of the kind asked, and a stamp text that would break
// its quotes refused.
#include <string>
#include <utility>
#include <vector>

#include "exclude/exc_library_fixture.h"

namespace tavl::test {
namespace {

class ExcWatermarks : public ExcLibrary {
protected:
    // Stores the stamps (kind 1 text, 2 image) in the printer's settings INI, with further keys of
    // the stamp entry for some of them.
    void StoreStamps(const std::vector<std::pair<int, std::u16string>>& stamps,
                     const std::vector<std::pair<size_t, std::vector<std::pair<std::u16string, std::u16string>>>>& keys = {}) {
        const Answer ini = Ask([&](int size, char* buffer, int* needed) {
            return api_.GetIniFileName(PrinterName().c_str(), size, buffer, needed);
        });
        ASSERT_EQ(ini.result, 0);
        const std::u16string path(ini.bytes.begin(), ini.bytes.end() - 1);
        ASSERT_TRUE(WritePrivateProfileStringW(u"us", u"StampCount", std::u16string(1, char16_t(u'0' + stamps.size())).c_str(), path.c_str()));
        for (size_t n = 0; n < stamps.size(); ++n) {
            const std::u16string section = u"Stamp" + std::u16string(1, char16_t(u'0' + n)) + u"us";
            ASSERT_TRUE(WritePrivateProfileStringW(section.c_str(), u"TstVersion", u"317", path.c_str()));
            ASSERT_TRUE(WritePrivateProfileStringW(section.c_str(), u"tdmWmKind", stamps[n].first == 1 ? u"1" : u"2", path.c_str()));
            ASSERT_TRUE(WritePrivateProfileStringW(section.c_str(), u"wdmWmChar", stamps[n].second.c_str(), path.c_str()));
            for (const auto& [stamp, values] : keys) {
                if (stamp != n) continue;
                for (const auto& [key, value] : values) {
                    ASSERT_TRUE(WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), path.c_str()));
                }
            }
        }
    }
    Answer List(ExcHandle* handle, int kind) {
        return Ask([&](int size, char* buffer, int* needed) { return api_.GetWaterMarkList(handle, kind, size, buffer, needed); });
    }
};

TEST_F(ExcWatermarks, EachTextStampIsABlockOfLines) {
    // The last stamp is a blue one in a face of its own, as the text stamp dialog stores it.
    StoreStamps({{1, u"CONFIDENTIAL"}, {2, u"LOGO"}, {1, u"DRAFT"}},
                {{2,
                  {{u"wdmWmFontName", u"Arial"},
                   {u"wdmWmColor", u"3"},
                   {u"wdmWmColorR", u"0"},
                   {u"wdmWmColorG", u"0"},
                   {u"wdmWmColorB", u"255"}}}});
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    // The rows of both kinds (the stored stamps name no pages, so no page range follows), then those
    // of each kind, with the model's values where the stored stamp gives none.
    const std::string both = "@PJL SET WMKPAGE = OFF \r\n@PJL SET WMKORDER = PAPER \r\n"
                             "@PJL SET WMKPOSITION = CENTER \r\n@PJL SET WMKOPAQUE = OFF \r\n";
    // The face and the colour (its red, green and blue) of each text stamp are lines of its block; a
    // stamp that names no face has no face line.
    const auto textRows = [](const std::string& face, const std::string& rgb) {
        return "@PJL SET WMKDENSITY = 50 \r\n@PJL SET WMKEFFECT = NONE \r\n@PJL SET WMKANGLE = 45 \r\n" +
               (face.empty() ? std::string() : "@PJL SET WMKFONT = \"" + face + "\" \r\n") +
               "@PJL SET WMKPOINT = 72 \r\n@PJL SET WMKSTYLE = REGULAR \r\n" + rgb;
    };
    const std::string black = "@PJL SET WMKCOLORR = 0 \r\n@PJL SET WMKCOLORG = 0 \r\n@PJL SET WMKCOLORB = 0 \r\n";
    const std::string blue = "@PJL SET WMKCOLORR = 0 \r\n@PJL SET WMKCOLORG = 0 \r\n@PJL SET WMKCOLORB = 255 \r\n";
    const Answer text = List(handle, 0);
    EXPECT_EQ(text.result, 0);
    EXPECT_EQ(text.bytes, "@PJL SET WMKCHAR = \"CONFIDENTIAL\" \r\n" + both + textRows("", black) + '\0' +
                              "@PJL SET WMKCHAR = \"DRAFT\" \r\n" + both + textRows("Arial", blue) + '\0' +
                              '\0');
    // Image stamps take the rows of both kinds and their scale; this one names no file.
    EXPECT_EQ(List(handle, 1).bytes, both + "@PJL SET WMKSCALE = 100 \r\n" + '\0' + '\0');
    // The list is handed out whole or not at all.
    std::string buffer(text.bytes.size(), '#');
    int needed = 0;
    EXPECT_EQ(api_.GetWaterMarkList(handle, 0, static_cast<int>(buffer.size()) - 1, buffer.data(), &needed), 1);
    EXPECT_EQ(needed, static_cast<int>(text.bytes.size()));
    EXPECT_EQ(buffer, std::string(buffer.size(), '#'));
}

TEST_F(ExcWatermarks, StampTextThatWouldBreakItsQuotesFailsTheList) {
    StoreStamps({{1, u"OK"}, {1, u"A\"B"}});
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    int needed = -7;
    EXPECT_EQ(api_.GetWaterMarkList(handle, 0, 0, nullptr, &needed), -1);
}

}  // namespace
}  // namespace tavl::test
