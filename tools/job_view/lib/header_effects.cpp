// The header lines the viewer honours, as a table of the variable, its value and the effect.
#include "header_effects.h"

#include <cctype>

namespace tavl::view {
namespace {

// A row with an empty value takes any value and reads it itself.
struct HeaderValueRow {
    std::string_view variable;
    std::string_view value;
    void (*apply)(HeaderEffects&, std::string_view value);
};

// The papers of the job-command vocabulary the printer knows, width and length in 0.1 mm.
struct NamedPaper {
    std::string_view name;
    PaperSize size;
};

constexpr NamedPaper kPapers[] = {
    {"A3", {2970, 4200}},     {"A4", {2100, 2970}},     {"A5", {1480, 2100}},     {"A6", {1050, 1480}},
    {"JISB4", {2570, 3640}},  {"JISB5", {1820, 2570}},  {"JISB6", {1280, 1820}},  {"LETTER", {2159, 2794}},
    {"LEGAL", {2159, 3556}},  {"HALFLETTER", {1397, 2159}}, {"LEDGER", {2794, 4318}}, {"JPOST", {1000, 1480}},
    {"JPOSTD", {2000, 1480}},
};

// The custom output paper's sides the printer takes, in 0.1 mm.
constexpr uint32_t kLargestCustomSide = 20000;

// The scales the printer takes, in per cent.
constexpr uint32_t kMinimumScale = 1;
constexpr uint32_t kMaximumScale = 1000;

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

std::optional<PaperSize> PaperNamed(std::string_view name) {
    for (const NamedPaper& paper : kPapers) {
        if (SameText(paper.name, name)) return paper.size;
    }
    return std::nullopt;
}

// A percentage of decimal digits within the printer's range; anything else leaves the old value.
void ReadScale(std::string_view text, uint32_t& scale) {
    if (text.empty() || text.size() > 4) return;
    uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value >= kMinimumScale && value <= kMaximumScale) scale = value;
}

// Decimal digits within 1 to limit; anything else gives 0.
uint32_t ReadNumber(std::string_view text, uint32_t limit) {
    if (text.empty() || text.size() > 5) return 0;
    uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    return value <= limit ? value : 0;
}

void ChoosePaper(HeaderEffects& e, std::string_view value) {
    e.customOutput = SameText(value, "CUSTOM");
    e.customPaper = {};
    e.outputPaper = PaperNamed(value);
}

// A side of the custom output paper; the paper is the output paper once both sides are known.
void ReadCustomSide(HeaderEffects& e, uint32_t PaperSize::*side, std::string_view value) {
    e.customPaper.*side = ReadNumber(value, kLargestCustomSide);
    if (e.customOutput && e.customPaper.width != 0 && e.customPaper.length != 0) e.outputPaper = e.customPaper;
}

constexpr HeaderValueRow kHeaderValues[] = {
    {"RENDERMODE", "GRAYSCALE", [](HeaderEffects& e, std::string_view) { e.colouring = Colouring::Grey; }},
    {"RENDERMODE", "COLOR", [](HeaderEffects& e, std::string_view) { e.colouring = Colouring::Colour; }},
    {"PAPER", "", ChoosePaper},
    {"CUSTOMWIDTH", "", [](HeaderEffects& e, std::string_view value) { ReadCustomSide(e, &PaperSize::width, value); }},
    {"CUSTOMLENGTH", "", [](HeaderEffects& e, std::string_view value) { ReadCustomSide(e, &PaperSize::length, value); }},
    {"SCALETYPE", "OFF", [](HeaderEffects& e, std::string_view) { e.scaling = Scaling::Off; }},
    {"SCALETYPE", "PAPERDEFSCALE", [](HeaderEffects& e, std::string_view) { e.scaling = Scaling::FitToPaper; }},
    {"SCALETYPE", "PAPERSCALE", [](HeaderEffects& e, std::string_view) { e.scaling = Scaling::Percent; }},
    {"PAPERSCALEW", "", [](HeaderEffects& e, std::string_view value) { ReadScale(value, e.scaleWidth); }},
    {"PAPERSCALEH", "", [](HeaderEffects& e, std::string_view value) { ReadScale(value, e.scaleLength); }},
    {"SUBFONTTABLE", "", [](HeaderEffects& e, std::string_view value) { e.substitutions.Read(value); }},
};

constexpr std::string_view kSetPrefix = "@PJL SET ";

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
        if (SameText(variable, row.variable) && (row.value.empty() || SameText(value, row.value))) row.apply(effects, value);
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
