// The job header's lines that change what the printer puts on paper beyond the page records (the
// application's page, its orientation and resolution come from each page's setup record; the
// header says in which colours, on which output paper and at which scale the printer prints it, and
// which of its faces it prints for the machine's): the viewer draws a page as the printer prints it
// under the lines read before the page starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "page_canvas.h"
#include "printer_faces.h"

namespace tavl::view {

// How the printer scales the application's page onto the paper it prints on (SCALETYPE): not at
// all, to fit the output paper (PAPERDEFSCALE), or by the two percentages (PAPERSCALE).
enum class Scaling { Off, FitToPaper, Percent };

// A paper's width and length in 0.1 mm.
struct PaperSize {
    uint32_t width = 0, length = 0;
};

struct HeaderEffects {
    Colouring colouring = Colouring::Colour;
    // The paper the printer prints on (PAPER); none for SAME or a name it does not know: the
    // application's page itself.
    std::optional<PaperSize> outputPaper;
    // A custom output paper (PAPER = CUSTOM) and its size as CUSTOMWIDTH and CUSTOMLENGTH give it;
    // the output paper once both are read.
    bool customOutput = false;
    PaperSize customPaper;
    Scaling scaling = Scaling::Off;
    // PAPERSCALEW and PAPERSCALEH in per cent, used with Scaling::Percent.
    uint32_t scaleWidth = 100, scaleLength = 100;
    // The printer's faces printed for the machine's (SUBFONTTABLE).
    FontSubstitutions substitutions;
};

// Applies one PJL line of a header (without its line end): "@PJL SET NAME = VALUE", names and
// values without regard to case, blanks around '=' allowed. A line the table does not name
// changes nothing.
void ApplyHeaderLine(std::string_view line, HeaderEffects& effects);

// Splits the text of a header packet, piece by piece, into lines for ApplyHeaderLine. A line longer
// than kMaxLineBytes is skipped, so no header costs more memory: it holds a substitution table of
// FontSubstitutions::kMaxPairs pairs of the longest names the driver writes (64 bytes each).
class HeaderLineReader {
public:
    static constexpr size_t kMaxLineBytes = 32 + FontSubstitutions::kMaxPairs * (2 * 64 + 2);

    void Read(std::string_view piece, HeaderEffects& effects);
    // The end of a packet ends its last line.
    void End(HeaderEffects& effects);

private:
    std::string line_;
    bool tooLong_ = false;
};

}  // namespace tavl::view
