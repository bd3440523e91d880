// Fonts made as an application makes them, and a line of text written through GDI in a font made and
// deleted for it.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "platform/gdi/wingdi.h"

namespace tavl::test {

// The weight and slant a font is asked in.
struct FaceStyle {
    LONG weight = FW_NORMAL;
    bool italic = false;
};

// A font of the face at an em of em units in the character set, turned by escapement tenths of a
// degree, in the style, as an application makes one.
inline HFONT FontInFace(const char16_t* face, int em, BYTE charSet = DEFAULT_CHARSET, LONG escapement = 0,
                        FaceStyle style = {}) {
    LOGFONTW logfont{};
    logfont.lfHeight = -em;
    logfont.lfEscapement = logfont.lfOrientation = escapement;
    logfont.lfWeight = style.weight;
    logfont.lfItalic = style.italic ? TRUE : FALSE;
    logfont.lfCharSet = charSet;
    for (size_t i = 0; face[i] && i + 1 < LF_FACESIZE; ++i) logfont.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&logfont);
}

// Writes text from (x, y) (the cell's top left) in the face at an em of em units, turned by
// escapement tenths of a degree, in a font of the style made for it and deleted after.
inline void WriteInFace(HDC dc, const char16_t* face, int em, LONG escapement, int x, int y, std::u16string_view text,
                        FaceStyle style = {}) {
    HFONT font = FontInFace(face, em, DEFAULT_CHARSET, escapement, style);
    HGDIOBJ old = SelectObject(dc, font);
    EXPECT_TRUE(TextOutW(dc, x, y, reinterpret_cast<LPCWSTR>(text.data()), static_cast<int>(text.size())));
    SelectObject(dc, old);
    DeleteObject(font);
}

}  // namespace tavl::test
