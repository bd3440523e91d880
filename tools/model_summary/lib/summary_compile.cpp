// The summary's compile loop (see summary_compile.h).
#include "summary_compile.h"

#include <algorithm>

#include "common/model_compiler/keyword_table.h"
#include "common/model_compiler/model_lexer.h"
#include "common/model_compiler/model_parser_rule_names.h"

namespace tavl::summary {

size_t LineCounter::LineOf(size_t offset) {
    offset = std::min(offset, text_.size());
    if (offset < offset_) {  // asked backwards: count again from the start
        offset_ = 0;
        line_ = 1;
    }
    line_ += static_cast<size_t>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(offset_),
                                            text_.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    offset_ = offset;
    return line_;
}

std::unique_ptr<ParseState> CompileWithDiagnostics(const std::string& text, CompileReport& report, std::FILE* out) {
    DescriptionReader reader(text.data(), text.size());
    auto state = std::make_unique<ParseState>();
    LineCounter lines(text);
    LineTokens tokens;
    ResetRuleNames(*state);
    LexResult result;
    while ((result = ReadDescriptionLine(tokens, reader)) == kLexReady || result == kLexBad) {
        const size_t consumed = text.size() - reader.Remaining();
        // The reader stands just past the line's last byte; a value may span several lines.
        size_t line = lines.LineOf(consumed ? consumed - 1 : 0);
        if (result == kLexBad) {
            std::fprintf(out, "line %zu: malformed line, skipped\n", line);
            ++report.linesRefused;
            continue;
        }
        for (const char c : tokens.value.text) line -= c == '\n' && line > 1;
        if (DispatchDescriptionLine(*state, tokens) == kLexBad) {
            std::fprintf(out, "line %zu: *%s line not taken (unknown keyword or refused)\n", line,
                         tokens.keyword.text.c_str());
            ++report.linesRefused;
        } else {
            ++report.linesTaken;
        }
    }
    ResetRuleNames(*state);
    if (result != kLexEnd) {
        std::fprintf(out, "compilation failed: out of memory\n");
        return nullptr;
    }
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') {
        std::fprintf(out, "line %zu: last line has no line end and is not compiled\n", lines.LineOf(text.size()));
        ++report.linesRefused;
    }
    return state;
}

}  // namespace tavl::summary
