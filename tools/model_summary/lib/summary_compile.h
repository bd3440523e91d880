// The summary's compile loop: the compiler's own line loop, reporting every line it did not take
// with its line number.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include "common/model_compiler/parse_records.h"

namespace tavl::summary {

// Line numbers of byte offsets in a text (1-based, lines ended by LF). Offsets are asked in
// ascending order as the compiler reads on, so each is counted on from the last: the whole text is
// counted once.
class LineCounter {
public:
    explicit LineCounter(const std::string& text) : text_(text) {}
    size_t LineOf(size_t offset);

private:
    const std::string& text_;
    size_t offset_ = 0;
    size_t line_ = 1;
};

struct CompileReport {
    size_t linesTaken = 0;    // statement lines the compiler took
    size_t linesRefused = 0;  // malformed, unknown or refused lines, and a last line without an end
};

// Compiles text, writing one line to out for every line not taken. Null when memory runs out.
std::unique_ptr<ParseState> CompileWithDiagnostics(const std::string& text, CompileReport& report, std::FILE* out);

}  // namespace tavl::summary
