// The tools' one rule for text: UTF-8 decoded from the code page it was written in, bytes that are
// no text (and control characters) as \xNN.
#include "shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tavl::tools {
namespace {

TEST(ShownText, DecodesTheCodePageAndEscapesWhatIsNoText) {
    const struct {
        const char* name;
        std::string bytes;
        UINT codePage;
        const char* shown;
    } rows[] = {
        {"Shift-JIS kanji", "\x96\xBE\x92\xA9", 932, "明朝"},
        {"a Japanese title and a byte Shift-JIS lacks", "\x90\xBF\x8B\x81\x8F\x91 caf\xE9\"", 932, "請求書 caf\\xE9\""},
        {"half-width katakana", "\xB1", 932, "ｱ"},
        {"a lead byte at the end", "A\x96", 932, "A\\x96"},
        {"control bytes", std::string("\x1B%-12345X\0\r", 11), 932, "\\x1B%-12345X\\x00\\x0D"},
        {"Western text", "caf\xE9 \x80", 1252, "café €"},
        {"a byte 1252 leaves undefined", "a\x81z", 1252, "a\\x81z"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ShownText(row.bytes, row.codePage), row.shown);
    }
}

TEST(ShownText, WideTextIsUtf8WithControlsAndLoneSurrogatesEscaped) {
    EXPECT_EQ(ShownWideText(u"Tray 1 \u30C8\u30EC\u30A4"), "Tray 1 トレイ");
    EXPECT_EQ(ShownWideText(u"a\tb"), "a\\x09b");
    EXPECT_EQ(ShownWideText(std::u16string(u"x") + char16_t{0xD800} + u"y"), "x\\uD800y");
    EXPECT_EQ(ShownWideText(u"\U0001F600"), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace tavl::tools
