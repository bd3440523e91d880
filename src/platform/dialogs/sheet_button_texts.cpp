// The property sheet's button texts by language: one row per language the machine can speak.
#include "dialogs/sheet_button_texts.h"

#include <iterator>

#include "platform/resources/resources.h"

namespace tavl::platform {
namespace {

constexpr LANGID kLangEnglish = 0x09;
constexpr LANGID kLangJapanese = 0x11;

// The first row is also the answer for a language without a row of its own.
constexpr SheetButtonTexts kRows[] = {
    {kLangEnglish, u"OK", u"Cancel", u"&Apply", u"Help", u"Close"},
    {kLangJapanese, u"OK", u"\u30ad\u30e3\u30f3\u30bb\u30eb", u"\u9069\u7528(&A)", u"\u30d8\u30eb\u30d7",
     u"\u9589\u3058\u308b"},
};

}  // namespace

const SheetButtonTexts& SheetButtonTextsForUser() {
    const LANGID primary = static_cast<LANGID>(GetUserDefaultLangID() & 0x3FF);
    for (const SheetButtonTexts& row : kRows) {
        if (row.primaryLanguage == primary) return row;
    }
    return kRows[0];
}

}  // namespace tavl::platform
