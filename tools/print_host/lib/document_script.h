// A document script: one drawing call per line, pages separated by "page" lines. Read whole and
// checked before anything is printed; its size and work are bounded.
//
//   # a comment                      brush solid RRGGBB
//   page                             brush hatch 0-5 RRGGBB RRGGBB
//   clip none | clip L T R B ...     brush pattern IMAGE
//   pen WIDTH RRGGBB [cap round|square|butt] [join round|bevel|miter] [style LEN LEN ...]
//   rect L T R B [ROP3]              line X1 Y1 X2 Y2
//   polyline X Y X Y ...             polygon X Y X Y ...      (filled and stroked, alternate)
//   fill X Y X Y ...                 windfill X Y X Y ...     (filled only)
//   curve X Y  X Y X Y X Y ...       image IMAGE L T [R B]    imagerop IMAGE L T [R B] ROP3
//   font FACE SIZE [ANGLE] [bold] [italic] [underline] [strikeout]
//   text X Y TEXT ...                (in the pen's colour, baseline at Y)
//   glyphs X Y TEXT ...              (the same text drawn by the font's glyph indices)
//   textmode bitmap | font           (before the first drawing line: the whole document's text)
//
// Coordinates are page dots, colours six hexadecimal digits, ROP3s two; IMAGE is a fixture image.
// FACE and TEXT are UTF-8 (a Japanese face name draws in the Japanese face, "Courier New" in the
// fixed-pitch face, a name after "@" writes down the page); SIZE is the em height in dots and
// ANGLE the escapement in degrees. Underline and strike-out are for horizontal text. "textmode
// bitmap" chooses the printer's option of printing text as glyph bitmaps; "font", the default,
// sends text as characters of fonts or as outlines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "page_canvas.h"

namespace tavl::printhost {

// The largest script read, and the most pages, lines and values of one line it holds.
inline constexpr size_t kMaxScriptBytes = size_t{1} << 20;
inline constexpr size_t kMaxPages = 500;
inline constexpr size_t kMaxLineTokens = 1024;

struct ScriptLine {
    size_t number = 0;                // the line's number in the script, from 1
    std::vector<std::string> tokens;  // the verb first
};
using ScriptPage = std::vector<ScriptLine>;

struct DocumentScript {
    std::vector<ScriptPage> pages;  // at least one
    bool textAsBitmap = false;      // "textmode bitmap"
};

// The script read whole; false with the line and reason in error when it is not sound.
bool ReadDocumentScript(std::string_view text, DocumentScript& script, std::string& error);
// Draws one page's lines on the canvas; false with the failing line in error.
bool DrawScriptPage(const ScriptPage& page, PageCanvas& canvas, std::string& error);

}  // namespace tavl::printhost
