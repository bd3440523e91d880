// The argument vector a program of the package is started with, joined into the one command line
// CreateProcessW takes so that the program's CommandLineToArgvW gives back exactly the vector.
#pragma once

#include <string>
#include <vector>

namespace tavl {

// Each argument quoted when it is empty or holds a blank, tab or quote: backslashes before a quote
// (or the closing quote) doubled, each quote escaped; arguments separated by single blanks.
std::u16string JoinArguments(const std::vector<std::u16string>& arguments);

}  // namespace tavl
