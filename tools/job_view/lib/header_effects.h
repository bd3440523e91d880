// The job header's lines that change what the printer puts on paper beyond the page records (the
// paper, orientation and resolution come from each page's setup record): the viewer draws a page
// as the printer prints it under the lines read before the page starts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "page_canvas.h"

namespace tavl::view {

struct HeaderEffects {
    Colouring colouring = Colouring::Colour;
};

// Applies one PJL line of a header (without its line end): "@PJL SET NAME = VALUE", names and
// values without regard to case, blanks around '=' allowed. A line the table does not name
// changes nothing.
void ApplyHeaderLine(std::string_view line, HeaderEffects& effects);

// Splits the text of a header packet, piece by piece, into lines for ApplyHeaderLine. A line longer
// than kMaxLineBytes is not one the table names and is skipped, so no header costs more memory.
class HeaderLineReader {
public:
    static constexpr size_t kMaxLineBytes = 256;

    void Read(std::string_view piece, HeaderEffects& effects);
    // The end of a packet ends its last line.
    void End(HeaderEffects& effects);

private:
    std::string line_;
    bool tooLong_ = false;
};

}  // namespace tavl::view
