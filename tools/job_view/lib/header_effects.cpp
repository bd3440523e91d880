// The header lines the viewer honours, as a table of the variable, its value and the effect.
#include "header_effects.h"

#include <cctype>

namespace tavl::view {
namespace {

struct HeaderValueRow {
    std::string_view variable;
    std::string_view value;
    void (*apply)(HeaderEffects&);
};

constexpr HeaderValueRow kHeaderValues[] = {
    {"RENDERMODE", "GRAYSCALE", [](HeaderEffects& e) { e.colouring = Colouring::Grey; }},
    {"RENDERMODE", "COLOR", [](HeaderEffects& e) { e.colouring = Colouring::Colour; }},
};

constexpr std::string_view kSetPrefix = "@PJL SET ";

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

void ApplyHeaderLine(std::string_view line, HeaderEffects& effects) {
    if (line.size() < kSetPrefix.size() || !SameText(line.substr(0, kSetPrefix.size()), kSetPrefix)) return;
    const std::string_view assignment = line.substr(kSetPrefix.size());
    const size_t equals = assignment.find('=');
    if (equals == std::string_view::npos) return;
    const std::string_view variable = Trimmed(assignment.substr(0, equals));
    const std::string_view value = Trimmed(assignment.substr(equals + 1));
    for (const HeaderValueRow& row : kHeaderValues) {
        if (SameText(variable, row.variable) && SameText(value, row.value)) row.apply(effects);
    }
}

void HeaderLineReader::Read(std::string_view piece, HeaderEffects& effects) {
    for (const char c : piece) {
        if (c == '\r' || c == '\n') {
            End(effects);
            continue;
        }
        if (line_.size() < kMaxLineBytes) {
            line_ += c;
        } else {
            tooLong_ = true;
        }
    }
}

void HeaderLineReader::End(HeaderEffects& effects) {
    if (!tooLong_) ApplyHeaderLine(line_, effects);
    line_.clear();
    tooLong_ = false;
}

}  // namespace tavl::view
