// Characters of the printer's own fonts (the font selection 0x50, character records 0x51 kind 0 and
// character strings 0x52) drawn as the printer prints them: the selection's face, or the printer's
// face the header's substitution table prints for it, in the machine's free face of its kind
// (printer_faces.h), at the selected em height and escapement, bold and italic as it selects (an
// italic in the free face's italic, or slanted where it has none), through cairo's text, each glyph's
// coverage thresholded to the page's one ink. A character the face lacks is drawn in the free face
// of the kind that has it, narrowed to its advance where it is wider, so that it never runs into the
// next. A vertical face ("@" before its name) sets its characters by the machine's rule for vertical
// faces (platform/engine/vertical_faces.h).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "draw_state.h"
#include "page_canvas.h"
#include "printer_faces.h"

namespace tavl::view {

class PrinterFontText {
public:
    // The largest em drawn (each glyph is drawn in a picture of its ink box).
    static constexpr uint32_t kMaxEmPixels = 1024;

    // A page printed with the faces the substitution table gives.
    void StartPage(const FontSubstitutions& substitutions) {
        selected_ = false;
        substitutions_ = substitutions;
    }
    // 0x50: the face, weight, slant, escapement and em height of the characters that follow.
    bool SelectFont(std::string_view record);
    // 0x51 kind 0: one character whose rotated cell starts at the record's origin.
    bool DrawCharacter(std::string_view record, PageCanvas& page, const DrawState& state, uint64_t& work);
    // 0x52: characters from the origin (the cell's top-left) by their advances.
    bool DrawRun(std::string_view record, PageCanvas& page, const DrawState& state, uint64_t& work);

private:
    // One character with its baseline origin at (x, y); advance is the room the run gives it along
    // the line (0: the character stands alone).
    void DrawGlyph(char16_t code, double x, double y, double advance, PageCanvas& page, const DrawState& state,
                   uint64_t& work) const;
    // Sets the context for the character drawn at its origin: the face that has it, turned by the
    // escapement and the vertical face's rule, or narrowed to the room the run gives it.
    void SetGlyph(cairo_t* cr, char16_t code, const std::string& text, double advance) const;
    // The face's extents and ascent at the selected em, in pixels.
    cairo_font_extents_t Extents() const;
    double Ascent() const;

    FontSubstitutions substitutions_;
    bool selected_ = false;
    FaceKind kind_ = FaceKind::Sans;
    bool bold_ = false;
    bool italic_ = false;
    bool vertical_ = false;
    bool verticalFace_ = false;  // the face turns its full-width characters
    int angle_ = 0;  // degrees, counter-clockwise
    uint32_t em_ = 0;
};

}  // namespace tavl::view
