// The job-command table and its constant companions.
#include "exclude/exc_command_table.h"

#include <array>

namespace tavl::exc {
namespace {

// One-test conditions: the setting's stored value equals the value.
constexpr CapabilityCondition kIfHdd[] = {{0, 10070, 1}};
constexpr CapabilityCondition kIfOneStep[] = {{0, 10023, 1}};
constexpr CapabilityCondition kIfManualUnit[] = {{0, 10021, 1}};
constexpr CapabilityCondition kIfDuplexUnit[] = {{0, 10014, 1}};
constexpr CapabilityCondition kIfHiddenPaper[] = {{0, 461, 1}};
constexpr CapabilityCondition kIfNupOn[] = {{0, 56, 1}};
constexpr CapabilityCondition kIfDuplexOn[] = {{0, 58, 1}};
constexpr CapabilityCondition kIfDuplexOff[] = {{0, 58, 0}};
constexpr CapabilityCondition kIfScaleByValue[] = {{0, 87, 1}};

constexpr ExcPair kSortOn[] = {{61, 1}};
constexpr ExcPair kSortOff[] = {{61, 0}};
constexpr ExcPair kScaleOn[] = {{55, 1}};
constexpr ExcPair kScaleOff[] = {{55, 0}};
constexpr ExcPair kNup2[] = {{91, 1}, {56, 1}};
constexpr ExcPair kNup4[] = {{91, 2}, {56, 1}};
constexpr ExcPair kNup9[] = {{91, 3}, {56, 1}};
constexpr ExcPair kNup16[] = {{91, 4}, {56, 1}};
constexpr ExcPair kNupOff[] = {{56, 0}};
constexpr ExcPair kReso600[] = {{178, 17}, {176, 0}};
constexpr ExcPair kReso1200[] = {{178, 18}, {176, 0}};

constexpr ExcCommandOption Option(const char* name, uint32_t value, ExcPairs effects = {},
                                  CapabilityConditionList condition = {}, uint32_t flags = 0) {
    return {flags, value, name, effects, condition};
}

constexpr ExcCommandOption kCollate[] = {
    Option("SORT", 1, kSortOn, kIfHdd),
    Option("OFF", 0, kSortOff, {}, kOptionFallback),
};
constexpr ExcCommandOption kOutbin[] = {
    Option("UPPER", 2),
    Option("UPPER", 0, {}, {}, kOptionAlternate),
};
constexpr ExcCommandOption kTray[] = {
    Option("ALL", 7, {}, kIfOneStep),
    Option("TRAY1", 1),
    Option("TRAY2", 3, {}, kIfOneStep),
    Option("MANUAL", 4, {}, kIfManualUnit),
};
constexpr ExcCommandOption kDuplex[] = {
    Option("ON", 1, {}, kIfDuplexUnit),
    Option("OFF", 0),
};

// The papers a tray holds, from A3 on.
constexpr std::array kPapersFromA3 = {
    Option("A3", 8),       Option("A4", 9),         Option("A5", 11),         Option("A6", 70),
    Option("JPOST", 43),   Option("JPOSTD", 82),    Option("JISB4", 12),      Option("JISB5", 13),
    Option("JISB6", 88, {}, kIfHiddenPaper),        Option("LETTER", 1),      Option("LEGAL", 5),
    Option("HALFLETTER", 6), Option("LEDGER", 3),   Option("JISENVLONG3", 73), Option("JISENVLONG4", 74),
    Option("CUSTOM", 256),
};

// The options of first, then the papers from A3 on.
template <size_t N>
constexpr std::array<ExcCommandOption, N + kPapersFromA3.size()> WithPapersFromA3(const ExcCommandOption (&first)[N]) {
    std::array<ExcCommandOption, N + kPapersFromA3.size()> options{};
    for (size_t i = 0; i < N; ++i) options[i] = first[i];
    for (size_t i = 0; i < kPapersFromA3.size(); ++i) options[N + i] = kPapersFromA3[i];
    return options;
}

constexpr ExcCommandOption kNoPaper[] = {Option("NONE", 0)};
constexpr ExcCommandOption kNoPaperOrA3Wide[] = {Option("NONE", 0), Option("A3WIDE", 512)};
constexpr auto kTrayPaper = WithPapersFromA3(kNoPaper);
constexpr auto kManualPaper = WithPapersFromA3(kNoPaperOrA3Wide);

constexpr ExcCommandOption kTrayOrient[] = {Option("PORTRAIT", 0), Option("LANDSCAPE", 1)};

constexpr ExcCommandOption kMedia[] = {
    Option("PLAIN", 1),      Option("COATED", 259),   Option("GLOSSY", 3),     Option("TRANSPARENCY", 2),
    Option("INKJETJPOST", 275), Option("JPOST", 274), Option("ENVELOPE", 276), Option("THICK", 257),
};

constexpr ExcCommandOption kPageSize[] = {
    Option("A0", 267),          Option("A1", 268),          Option("A2", 66),
    Option("A3WIDE", 512),      Option("A3", 8),            Option("A4", 9),
    Option("A5", 11),           Option("A6", 70),           Option("JPOST", 43),
    Option("JPOSTD", 82),       Option("JISB1", 270),       Option("JISB2", 271),
    Option("JISB3", 269),       Option("JISB4", 12),        Option("JISB5", 13),
    Option("JISB6", 88, {}, kIfHiddenPaper),                Option("LETTER", 1),
    Option("LEGAL", 5),         Option("HALFLETTER", 6),    Option("LEDGER", 3),
    Option("JISENVLONG3", 73),  Option("JISENVLONG4", 74),  Option("JISENVSQUARE2", 71),
    Option("CUSTOM", 256),
};
constexpr ExcCommandOption kPageLayout[] = {Option("PORTRAIT", 1), Option("LANDSCAPE", 2)};

constexpr ExcCommandOption Custom(uint32_t value) { return Option("CUSTOM", value, {}, {}, kOptionAlternate); }
constexpr ExcCommandOption kOutPaper[] = {
    Option("SAME", 1024),     Option("A4", 9),          Option("A5", 11),      Option("A6", 70),
    Option("JPOST", 43),      Option("JPOSTD", 82),     Option("JISB5", 13),   Option("JISB6", 88, {}, kIfHiddenPaper),
    Option("LETTER", 1),      Option("LEGAL", 5),       Option("HALFLETTER", 6),
    Option("JISENVLONG3", 73), Option("JISENVLONG4", 74), Option("CUSTOM", 448),
    Custom(384), Custom(385), Custom(386), Custom(387), Custom(388),
    Custom(389), Custom(390), Custom(391), Custom(392), Custom(393),
};

constexpr ExcCommandOption kScaleType[] = {
    Option("PAPERDEFSCALE", 2, kScaleOn),
    Option("PAPERSCALE", 1, kScaleOn),
    Option("OFF", 0, kScaleOff, {}, kOptionFallback),
};

constexpr ExcCommandOption kBinding[] = {
    Option("LEFT", 3, {}, kIfDuplexOn),
    Option("RIGHT", 2, {}, kIfDuplexOn),
    Option("TOP", 1, {}, kIfDuplexOn),
    Option("LEFT", 19, {}, kIfDuplexOn, kOptionAlternate),
    Option("RIGHT", 18, {}, kIfDuplexOn, kOptionAlternate),
    Option("TOP", 17, {}, kIfDuplexOn, kOptionAlternate),
    Option("LEFT", 22, {}, kIfDuplexOn, kOptionAlternate),
    Option("RIGHT", 21, {}, kIfDuplexOn, kOptionAlternate),
    Option("TOP", 20, {}, kIfDuplexOn, kOptionAlternate),
};

constexpr ExcCommandOption kNup[] = {
    Option("2IN1P1", 1, kNup2),   Option("2IN1P2", 2, kNup2),
    Option("4IN1P1", 33, kNup4),  Option("4IN1P2", 37, kNup4),  Option("4IN1P3", 34, kNup4),  Option("4IN1P4", 38, kNup4),
    Option("9IN1P1", 65, kNup9),  Option("9IN1P2", 69, kNup9),  Option("9IN1P3", 66, kNup9),  Option("9IN1P4", 70, kNup9),
    Option("16IN1P1", 97, kNup16), Option("16IN1P2", 101, kNup16), Option("16IN1P3", 98, kNup16), Option("16IN1P4", 102, kNup16),
    Option("OFF", 0, kNupOff, {}, kOptionFallback),
    Option("2IN1P1", 3, kNup2, {}, kOptionAlternate),
};
constexpr ExcCommandOption kNupEnclosure[] = {
    Option("CHAINSTITCH", 1, {}, kIfNupOn),
    Option("OFF", 0, {}, kIfNupOn),
};

constexpr ExcCommandOption kResolution[] = {
    Option("600", 600, kReso600),
    Option("1200", 1200, kReso1200),
    Option("150", 150),
    Option("300", 300),
};
constexpr ExcCommandOption kColor[] = {Option("MONO", 1), Option("COLOR", 2)};
constexpr ExcCommandOption kSimplexBinding[] = {
    Option("LEFT", 3, {}, kIfDuplexOff),
    Option("RIGHT", 2, {}, kIfDuplexOff),
    Option("TOP", 1, {}, kIfDuplexOff),
    Option("BOTTOM", 4, {}, kIfDuplexOff),
};
constexpr ExcCommandOption kBooklet[] = {
    Option("BOOKLETF", 2, {}, kIfDuplexOn),
    Option("BOOKLETC", 1, {}, kIfDuplexOn),
    Option("OFF", 0),
};

constexpr ExcCommand Row(uint32_t setting, uint32_t flags, uint32_t access, uint32_t kind, const char* name,
                         ExcOptionList options = {}, CapabilityConditionList gate = {}) {
    return {setting, 0, flags, access, kind, name, {}, options, gate, {}};
}

constexpr ExcCommand kCommands[] = {
    Row(119, kRowOptionList, 3, kKindPick, "COLLATE", kCollate),
    Row(53, kRowOptionList, 3, kKindPick, "OUTBIN", kOutbin),
    Row(13, kRowOptionList, 3, kKindPick, "TRAY", kTray),
    Row(58, kRowOptionList, 3, kKindPick, "DUPLEX", kDuplex),
    Row(10012, kRowModelItem, 4, kKindPick, "MEMORYSIZE"),
    Row(203, kRowModelItem, 4, kKindString, "USERCODE"),
    Row(10175, kRowOptionList, 4, kKindPick, "TRAYPAPER1", kTrayPaper),
    Row(10176, kRowOptionList, 4, kKindPick, "TRAYPAPER2", kTrayPaper),
    Row(10202, kRowOptionList, 4, kKindPick, "MANUALPAPER", kManualPaper),
    Row(10143, kRowOptionList, 4, kKindPick, "TRAYPAPERORIENT1", kTrayOrient),
    Row(10144, kRowOptionList, 4, kKindPick, "TRAYPAPERORIENT2", kTrayOrient),
    Row(10170, kRowOptionList, 4, kKindPick, "MANUALPAPERORIENT", kTrayOrient),
    Row(10207, kRowOptionList, 4, kKindPick, "TRAYPAPERMEDIA1", kMedia),
    Row(10208, kRowOptionList, 4, kKindPick, "TRAYPAPERMEDIA2", kMedia),
    Row(10234, kRowOptionList, 4, kKindPick, "MANUALPAPERMEDIA", kMedia),
    Row(8, kRowOptionList, 1, kKindPick, "APLPAGESIZE", kPageSize),
    Row(7, kRowOptionList, 1, kKindPick, "APLPAGELAYOUT", kPageLayout),
    Row(46, kRowOptionList, 3, kKindPick, "PAPER", kOutPaper),
    Row(12, kRowModelItem, 1, kKindNumber, "COPIES"),
    Row(87, kRowOptionList, 1, kKindPick, "SCALETYPE", kScaleType),
    Row(90, kRowModelItem, 1, kKindNumber, "PAPERSCALEH", {}, kIfScaleByValue),
    Row(89, kRowModelItem, 1, kKindNumber, "PAPERSCALEW", {}, kIfScaleByValue),
    Row(94, kRowSpecial | kRowBookletBinding | kRowOptionList, 1, kKindPick, "BINDING", kBinding),
    Row(98, kRowModelItem, 1, kKindNumber, "MARGINODD"),
    Row(99, kRowModelItem, 1, kKindNumber, "MARGINEVEN"),
    Row(92, kRowOptionList, 1, kKindPick, "NUP", kNup),
    Row(93, kRowOptionList, 1, kKindPick, "NUPENCLOSURE", kNupEnclosure),
    Row(54, kRowOptionList, 1, kKindPick, "MEDIATYPE", kMedia),
    Row(39, kRowOptionList, 1, kKindPick, "DSTRESOLUTIONH", kResolution),
    Row(38, kRowOptionList, 1, kKindPick, "DSTRESOLUTIONW", kResolution),
    Row(17, kRowOptionList, 1, kKindPick, "SRCRESOLUTIONH", kResolution),
    Row(14, kRowOptionList, 1, kKindPick, "SRCRESOLUTIONW", kResolution),
    Row(15, kRowOptionList, 1, kKindPick, "COLORSELECT", kColor),
    Row(95, kRowOptionList, 1, kKindPick, "SIMPLEXBINDING", kSimplexBinding),
    Row(0, kRowSpecial | kRowDerivedFeed, 1, kKindPick, "FORCEFEED"),
    Row(kBookletKindSlot, kRowSpecial | kRowBookletKind | kRowOptionList, 1, kKindPick, "BOOKLET", kBooklet),
};
static_assert(std::size(kCommands) == 36);

constexpr uint32_t kRequired[] = {8, 7, 46, 13};
constexpr ExcAlias kAliases[] = {{kSettingFuncSort, kSettingSortType}};
constexpr BookletRow kBooklets[] = {{0, 1}, {1, 17}, {2, 20}};

}  // namespace

std::span<const ExcCommand> ExcCommandTable() { return kCommands; }
std::span<const uint32_t> RequiredCommandSettings() { return kRequired; }
std::span<const ExcAlias> ExcAliasTable() { return kAliases; }
std::span<const BookletRow> BookletTable() { return kBooklets; }

bool TestsOnlyHeaderSettings(CapabilityConditionList condition) {
    const auto decidedByHeader = [](uint32_t setting) {
        for (const ExcCommand& command : kCommands) {
            if (!(command.access & kAccessJobCommand) || command.setting == 0) continue;
            if (command.setting == setting) return true;
            for (const ExcCommandOption& option : command.options) {
                for (const ExcPair& effect : option.sideEffects) {
                    if (effect.setting == setting) return true;
                }
            }
        }
        return false;
    };
    if (condition.empty()) return false;
    for (const CapabilityCondition& test : condition) {
        if (!decidedByHeader(test.setting)) return false;
    }
    return true;
}

}  // namespace tavl::exc
