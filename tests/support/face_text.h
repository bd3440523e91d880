// Fonts made as an application makes them, and a line of text written through GDI in a font made and
// deleted for it.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "platform/gdi/wingdi.h"

namespace tavl::test {

// A font of the face at an em of em units in the character set, turned by escapement tenths of a
// degree, as an application makes one.
inline HFONT FontInFace(const char16_t* face, int em, BYTE charSet = DEFAULT_CHARSET, LONG escapement = 0) {
    LOGFONTW logfont{};
    logfont.lfHeight = -em;
    logfont.lfEscapement = logfont.lfOrientation = escapement;
    logfont.lfWeight = FW_NORMAL;
    logfont.lfCharSet = charSet;
    for (size_t i = 0; face[i] && i + 1 < LF_FACESIZE; ++i) logfont.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&logfont);
}

// Writes text from (x, y) (the cell's top left) in the face at an em of em units, turned by
// escapement tenths of a degree, in a font made for it and deleted after.
inline void WriteInFace(HDC dc, const char16_t* face, int em, LONG escapement, int x, int y, std::u16string_view text) {
    HFONT font = FontInFace(face, em, DEFAULT_CHARSET, escapement);
    HGDIOBJ old = SelectObject(dc, font);
    EXPECT_TRUE(TextOutW(dc, x, y, reinterpret_cast<LPCWSTR>(text.data()), static_cast<int>(text.size())));
    SelectObject(dc, old);
    DeleteObject(font);
}

}  // namespace tavl::test
