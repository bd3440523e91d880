// Computed settings: setting ids that conditions read but no device mode stores, answered by
// computation.
#include "common/computed/computed_settings.h"

#include <algorithm>
#include <iterator>

#include "common/computed/computed_inputs.h"
#include "common/computed/dot_limits.h"
#include "common/computed/finishing_papers.h"
#include "common/computed/finishing_positions.h"
#include "common/computed/paper_trays.h"
#include "common/context/printer_context.h"
#include "common/model_tables/model_record.h"
#include "common/paper/regional_paper.h"
#include "common/settings/setting_ids.h"
#include "platform/spooler/devmode.h"

namespace tavl {
namespace {

// The one id that ComputeModelVirtualItem answers.
constexpr uint16_t kLargeOutputPaperId = 1238;      // wdmJudgeHookUcf90
// On this model class Type14Bit1 turns down Executive paper; other classes accept it there.
constexpr uint8_t kModelClassExecutiveExcluded = 131;
constexpr LONG_PTR kSourceTray1 = 1;
constexpr LONG_PTR kPaperPrc16K = 93;

// The helpers below shorten the conditions. Each function reads the output paper once and passes
// the same code to its list and tray tests.
LONG_PTR OutputPaper(PrinterContext* context) { return GetEffectiveOutputPaper(context); }
bool InList(LONG_PTR paper, FinishingPaperList list) { return IsInFinishingPaperList(list, paper); }
bool Installed(PrinterContext* context, FinisherGroup group) { return IsFinisherGroupInstalled(context, group); }
// Whether the default source holds the paper with the orientation bit.
bool DefaultSourceHolds(PrinterContext* context, LONG_PTR paper, LONG_PTR bit) {
    return IsPaperInSourceWithOrientation(context, ReadComputedInput(context, kSettingDefaultSource), paper, bit);
}

// ---- Large finisher (Fin2000 and Fin3000 families) ---------------------------------------------
bool LargeFinisherBit0(PrinterContext* c) {
    // The finisher functions ending in Bit0 and Bit1 ask the same question for the two values of
    // the orientation bit: the finisher is installed, it takes the paper, and the default source
    // holds that paper with that bit.
    const LONG_PTR p = OutputPaper(c);
    return IsLargeFinisherInstalled(c) && IsInExtendedList1(c, p) && DefaultSourceHolds(c, p, 0);
}
bool LargeFinisherBit1(PrinterContext* c) {
    const LONG_PTR p = OutputPaper(c);
    // List7 papers are refused for bit 1. A3 (8) is in both List1 and List7, so it can satisfy
    // setting 639 but not 640; A4 (9) is in List1 alone and can satisfy either, depending on how
    // the tray holds it.
    return IsLargeFinisherInstalled(c) && IsInExtendedList1(c, p) && !InList(p, FinishingPaperList::List7) &&
           DefaultSourceHolds(c, p, 1);
}
// The plain paper tests, here and in the later groups, look at neither the installed finisher nor
// the tray, so conditions can combine them freely.
bool PaperInList1(PrinterContext* c) { return InList(OutputPaper(c), FinishingPaperList::List1); }
bool PaperInExtendedList1(PrinterContext* c) { return IsInExtendedList1(c, OutputPaper(c)); }
// Being a negation, this is also true for a paper that is in none of the lists. A3 (8) gives true,
// A4 (9) gives false.
bool PaperNotInList2(PrinterContext* c) { return !InList(OutputPaper(c), FinishingPaperList::List2); }

// ---- Type 14 --------------------------------------------------------------------------------------
bool Type14Bit0(PrinterContext* c) {
    const LONG_PTR p = OutputPaper(c);
    // Executive (7), B5 (13) and 93 are in List5 but are turned down for bit 0. What remains is 8,
    // 9, 12, 1, 5, 3, 14 and 517.
    return Installed(c, FinisherGroup::Type14) && !IsOneOf(p, {DMPAPER_EXECUTIVE, DMPAPER_B5, kPaperPrc16K}) &&
           InList(p, FinishingPaperList::List5) && DefaultSourceHolds(c, p, 0);
}
bool Type14Bit1(PrinterContext* c) {
    const LONG_PTR p = OutputPaper(c);
    // Without a model record nothing is excluded, so Executive stays allowed.
    const bool excluded = c->modelRecord && c->modelRecord->modelClass == kModelClassExecutiveExcluded &&
                          p == DMPAPER_EXECUTIVE;
    // List5 without List7 leaves 9, 13, 1, 93 and 7, so B5 and 93, refused for bit 0, are accepted
    // here.
    return Installed(c, FinisherGroup::Type14) && !excluded && InList(p, FinishingPaperList::List5) &&
           !InList(p, FinishingPaperList::List7) && DefaultSourceHolds(c, p, 1);
}
bool PaperInList5(PrinterContext* c) { return InList(OutputPaper(c), FinishingPaperList::List5); }

// ---- Fin1000 --------------------------------------------------------------------------------------
bool Fin1000Bit0(PrinterContext* c) {
    const LONG_PTR p = OutputPaper(c);
    return Installed(c, FinisherGroup::Fin1000) && InList(p, FinishingPaperList::List3) && DefaultSourceHolds(c, p, 0);
}
bool Fin1000Bit1(PrinterContext* c) {
    const LONG_PTR p = OutputPaper(c);
    // List3 without List7 leaves 9, 13, 1, 7 and 93.
    return Installed(c, FinisherGroup::Fin1000) && InList(p, FinishingPaperList::List3) &&
           !InList(p, FinishingPaperList::List7) && DefaultSourceHolds(c, p, 1);
}
bool PaperInList3(PrinterContext* c) { return InList(OutputPaper(c), FinishingPaperList::List3); }

// ---- Type 15 --------------------------------------------------------------------------------------
bool Type15Bit0(PrinterContext* c) {
    const LONG_PTR p = OutputPaper(c);
    // List6 differs from List5 by also holding 514 and 513, and no paper is turned down by name
    // here.
    return Installed(c, FinisherGroup::Type15) && InList(p, FinishingPaperList::List6) && DefaultSourceHolds(c, p, 0);
}
bool Type15Bit1(PrinterContext* c) {
    const LONG_PTR p = OutputPaper(c);
    return Installed(c, FinisherGroup::Type15) && InList(p, FinishingPaperList::List6) &&
           !InList(p, FinishingPaperList::List7) && DefaultSourceHolds(c, p, 1);
}
bool PaperInList6(PrinterContext* c) { return InList(OutputPaper(c), FinishingPaperList::List6); }

// ---- FinBF ----------------------------------------------------------------------------------------
bool FinBF703(PrinterContext* c) {
    const LONG_PTR p = OutputPaper(c);
    // Legal is in List7 but is handled by FinBF705, so it is taken out here. FinBFStaplePossible
    // relies on this function and FinBF704 accepting different papers.
    return Installed(c, FinisherGroup::FinBF) && p != DMPAPER_LEGAL && InList(p, FinishingPaperList::List7) &&
           DefaultSourceHolds(c, p, 0);
}
bool FinBF704(PrinterContext* c) {
    const LONG_PTR p = OutputPaper(c);
    // The literal 1 is the Letter paper code. None of these three papers is in List7.
    return Installed(c, FinisherGroup::FinBF) && IsOneOf(p, {1, DMPAPER_A4, DMPAPER_B5}) && DefaultSourceHolds(c, p, 1);
}
bool FinBF705(PrinterContext* c) {
    const LONG_PTR p = OutputPaper(c);
    return Installed(c, FinisherGroup::FinBF) && IsOneOf(p, {1, DMPAPER_LEGAL, DMPAPER_A4}) &&
           DefaultSourceHolds(c, p, 0);
}
bool FinBF706(PrinterContext* c) {
    const LONG_PTR p = OutputPaper(c);
    // Accepts what FinBF703 accepts, and A4 as well, all with bit 0.
    return Installed(c, FinisherGroup::FinBF) && p != DMPAPER_LEGAL &&
           (p == DMPAPER_A4 || InList(p, FinishingPaperList::List7)) && DefaultSourceHolds(c, p, 0);
}
bool FinBF707(PrinterContext* c) {
    const LONG_PTR p = OutputPaper(c);
    // A List4 paper is enough by itself, whatever the tray or the finisher. B5 is not in List4 and
    // needs the default source to hold it with bit 1.
    return InList(p, FinishingPaperList::List4) || (p == DMPAPER_B5 && DefaultSourceHolds(c, p, 1));
}
bool FinBFStaplePossible(PrinterContext* c) {
    if (!Installed(c, FinisherGroup::FinBF)) return false;
    const LONG_PTR type = ReadComputedInput(c, kSettingStapleType);
    // Rotation swaps which staple types fit. A3 held with bit 0 passes FinBF703: fed unrotated it
    // allows type 65, fed rotated it allows 66 and 67. A4 held with bit 1 passes FinBF704 and
    // gives the reverse. Types 49 and 50 ignore rotation.
    const bool rotated = IsPaperFedRotated(c);
    if (IsOneOf(type, {49, 50})) return FinBF703(c) || FinBF704(c) || FinBF705(c);
    if (type == 65) return (FinBF703(c) && !rotated) || (FinBF704(c) && rotated);
    if (IsOneOf(type, {66, 67})) return (FinBF703(c) && rotated) || (FinBF704(c) && !rotated);
    if (type == 68) return FinBF706(c);
    // Any other staple type, 0 included, has no position to check.
    return false;
}

// ---- Trays ----------------------------------------------------------------------------------------
template <LONG_PTR Source>
bool OutputPaperInSource(PrinterContext* c) {
    // The source is a template argument so that every instance has the plain signature the table's
    // function pointer needs.
    return IsPaperInSource(c, Source, OutputPaper(c));
}

// The tray an input-tray setting names holds the same paper, laid the same way, as the tray of
// dmDefaultSource (automatic counts as tray 1).
template <uint16_t InputTraySetting>
bool SamePaperAsDefaultSource(PrinterContext* c) {
    TrayPaper input{};
    // A tray whose paper cannot be determined matches nothing, so the answer is false rather than
    // a comparison of empty records.
    if (!GetSourceTrayPaper(c, ReadComputedInput(c, InputTraySetting), &input)) return false;
    LONG_PTR source = ReadComputedInput(c, kSettingDefaultSource);
    // The mapping applies to the default source alone; the input-tray setting is looked up with
    // the value it stores.
    if (source == kSourceAutomatic) source = kSourceTray1;
    TrayPaper standard{};
    if (!GetSourceTrayPaper(c, source, &standard)) return false;
    return input.paper == standard.paper && input.orientationBit == standard.orientationBit;
}

template <uint16_t TrayMediaSetting>
bool SameMediaAsTray(PrinterContext* c) {
    // Compares the two stored media values directly, so two equal values match whatever they are,
    // zero included.
    return ReadComputedInput(c, kSettingMediaType) == ReadComputedInput(c, TrayMediaSetting);
}

bool FeedDirection1(PrinterContext* c) { return IsFinishingFeedDirection1(c); }
bool FeedDirection2(PrinterContext* c) { return IsFinishingFeedDirection2(c); }
// This is more than a read: GetResolutionCap with flag 1 first refreshes the resolution and paper
// geometry settings in the device mode. Evaluating id 751 can therefore change what later reads of
// those settings return.
bool ResolutionFits(PrinterContext* c) { return GetResolutionCap(c, 1) == 0; }
bool FitToRegionalPaper(PrinterContext* c) { return ShouldFitToRegionalPaper(c) != 0; }

// A row ties an id to its function. The functions are called without a null test of their own, so
// the lookup must reject a null context first.
struct ComputedSetting {
    uint16_t id;
    bool (*compute)(PrinterContext* context);
};

// Sorted by id; an id not listed computes to 0.
constexpr ComputedSetting kComputedSettings[] = {
    {639, LargeFinisherBit0},
    {640, LargeFinisherBit1},
    {641, PaperInList1},
    {642, IsLargeFinisherPunchPossible},
    {643, IsLargeFinisherStaplePossible},
    {644, PaperInExtendedList1},
    {645, PaperNotInList2},
    {655, Type14Bit0},
    {656, Type14Bit1},
    {657, PaperInList5},
    {658, IsType14StaplePossible},
    {671, Fin1000Bit0},
    {672, Fin1000Bit1},
    {673, PaperInList3},
    {674, IsFin1000StaplePossible},
    {687, Type15Bit0},
    {688, Type15Bit1},
    {689, PaperInList6},
    {690, IsType15StaplePossible},
    {703, FinBF703},
    {704, FinBF704},
    {705, FinBF705},
    {706, FinBF706},
    {707, FinBF707},
    {708, FinBFStaplePossible},
    {735, IsPaperFedRotated},                          // TPD_PrintPaperOrient
    {736, OutputPaperInSource<kSourceAutomatic>},      // TPD_SameSizeAuto
    {737, OutputPaperInSource<1>},                     // TPD_SameSizeTray1
    {738, OutputPaperInSource<3>},                     // TPD_SameSizeTray2
    {739, OutputPaperInSource<2>},
    {740, OutputPaperInSource<256>},
    {741, OutputPaperInSource<11>},
    {742, OutputPaperInSource<kSourceManual>},         // TPD_SameSizeManual
    {743, FeedDirection1},                             // TPD_ForceFeedPort
    {744, FeedDirection2},                             // TPD_ForceFeedLand
    {751, ResolutionFits},                             // TPD_ResolutionOverCheck
    {752, SamePaperAsDefaultSource<kSettingCoverInputTray>},      // TPD_SamePaperCoverSrcTray
    {753, SamePaperAsDefaultSource<kSettingMPInputTray>},         // TPD_SamePaperMarkSrcTray
    {754, SamePaperAsDefaultSource<kSettingBackCoverInputTray>},
    {755, SamePaperAsDefaultSource<kSettingChapterTray>},
    {764, FitToRegionalPaper},                         // TPD_A4FitCondition
    {765, SameMediaAsTray<kSettingTray1Media>},        // TPD_SameMediaTray1
    {766, SameMediaAsTray<kSettingTray2Media>},        // TPD_SameMediaTray2
};
// The binary search in ComputeVirtualItem needs this order; a row put in the wrong place would
// make some ids compute to 0. Equal ids would pass this check, and the search would reach just the
// first of them.
static_assert(std::is_sorted(std::begin(kComputedSettings), std::end(kComputedSettings),
                             [](const ComputedSetting& a, const ComputedSetting& b) { return a.id < b.id; }));

}  // namespace

int ComputeVirtualItem(PrinterContext* context, uint16_t id) {
    if (context == nullptr) return 0;
    const auto* end = std::end(kComputedSettings);
    const auto* row = std::lower_bound(std::begin(kComputedSettings), end, id,
                                       [](const ComputedSetting& entry, uint16_t key) { return entry.id < key; });
    // lower_bound gives the first row whose id is not below the key, so the match must be
    // confirmed. Id 650 lands on the row for 655 and gives 0; id 830 runs past the end and gives
    // 0.
    if (row == end || row->id != id) return 0;
    return row->compute(context) ? 1 : 0;
}

int ComputeModelVirtualItem(PrinterContext* context, uint16_t id) {
    if (context == nullptr || id != kLargeOutputPaperId) return 0;
    // Reads the millimetre sizes as they are stored and does not refresh the geometry, unlike the
    // computation behind id 751.
    return IsLargeOutputPaper(context);
}

}  // namespace tavl
