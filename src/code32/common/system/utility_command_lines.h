// The command lines of the package's two utility programs, in the programs' fixed format: names
// between double quotes, the other values bare, single blanks between the parts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavl {

// A name as it goes between the double quotes of a utility command line: each double quote doubled,
// and a run of backslashes doubled where a quote or the closing quote follows it (otherwise the
// backslashes would escape the quote), so that the program reads the name back whole.
std::u16string QuoteArgument(std::u16string_view name);

// The status utility's line: /P"printer" /M"model" /R<mode> /L<language>.
std::u16string StatusUtilityCommandLine(std::u16string_view printer, std::u16string_view model, int mode,
                                        std::u16string_view language);

// The maintenance utility's line for function code 1-7 on a model of class index 0-5:
// <code> "printer" D<class> <1, or 2 in the Letter region> 0 <language> "model" "" <window> 0001,
// the sheet's window in eight upper-case hexadecimal digits.
std::u16string MaintenanceUtilityCommandLine(int code, std::u16string_view printer, int classIndex, bool letterRegion,
                                             std::u16string_view language, std::u16string_view model,
                                             uint32_t window);

}  // namespace tavl
