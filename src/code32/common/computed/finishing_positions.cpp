// Whether the installed finisher can punch or staple at the chosen position for the way the paper
// is fed, and which feed direction the chosen finishing needs.
#include "common/computed/finishing_positions.h"

#include <cstdint>
#include <iterator>

#include "common/computed/computed_inputs.h"
#include "common/computed/finishing_papers.h"
#include "common/computed/paper_trays.h"
#include "common/paper/regional_paper.h"
#include "common/settings/setting_ids.h"
#include "platform/spooler/devmode.h"

namespace tavl {
namespace {

// Answers two questions about the chosen punch and staple settings: which feed direction they
// need, as a code from 0 to 3, and whether a given finisher can carry them out. Both start from
// the effective output paper and whether it is fed turned. The direction comes from rule tables
// and does not look at the trays; the possibility tests also weigh the orientation bits with which
// the default source holds the paper. Several finishers may be installed, but the direction
// follows the first one found, the large finisher before the staple groups. Nothing is kept here
// between calls.
constexpr LONG_PTR kPortrait = 1;
constexpr LONG_PTR kLastTurningNupLayout = 18;
// Exclusive bound: binding type 16 leaves the feed to the orientation, while 17 turns it.
constexpr LONG_PTR kLastEdgeBindingType = 16;

bool InRange(LONG_PTR value, LONG_PTR low, LONG_PTR high) { return value >= low && value <= high; }

// How a finishing type constrains the feed: either way, fed along (1, or 2 when the paper is fed
// turned), fed across (2, or 1 when turned), or always the first way.
enum class Feed : uint8_t { Either, Along, Across, First };
// The type is a punch or a staple code depending on the table, and the two number ranges overlap:
// 49 is Along as a large-finisher punch but Either as a staple. A lookup must therefore use the
// table that belongs to the setting it read.
struct FeedRule {
    LONG_PTR type;
    Feed feed;
};

constexpr FeedRule kLargeFinisherPunchFeeds[] = {
    {1, Feed::Along}, {17, Feed::Along}, {33, Feed::Along}, {49, Feed::Along},
    {2, Feed::Across}, {3, Feed::Across}, {18, Feed::Across}, {19, Feed::Across},
    {34, Feed::Across}, {35, Feed::Across}, {50, Feed::Across}, {51, Feed::Across},
};
constexpr FeedRule kLargeFinisherStapleFeeds[] = {
    {49, Feed::Either}, {50, Feed::Either}, {33, Feed::Along}, {65, Feed::Along},
    {34, Feed::Across}, {66, Feed::Across}, {67, Feed::Across},
};
constexpr FeedRule kFin1000StapleFeeds[] = {{33, Feed::Along}, {34, Feed::Across}};
// Types 33 and 34 accept either feed here, unlike on Fin1000, so the tables cannot be merged.
constexpr FeedRule kFinBFStapleFeeds[] = {
    {49, Feed::Either}, {50, Feed::Either}, {33, Feed::Either}, {34, Feed::Either},
    {65, Feed::Along}, {66, Feed::Across}, {67, Feed::Across}, {68, Feed::First},
};
constexpr FeedRule kType14StapleFeeds[] = {{49, Feed::Along}, {50, Feed::Across}};
constexpr FeedRule kType15StapleFeeds[] = {
    {49, Feed::Either}, {50, Feed::Either}, {65, Feed::Along}, {66, Feed::Across}, {67, Feed::Across},
};

// The staple groups after the large finisher, in the order the feed direction tries them.
struct StapleGroup {
    FinisherGroup group;
    FinishingPaperList papers;
    // Borrowed pointer to one of the static tables above; the group owns nothing.
    const FeedRule* rules;
    size_t ruleCount;
};
// Takes the rule count from the array itself, so adding a rule needs no second edit.
template <size_t N>
constexpr StapleGroup Group(FinisherGroup group, FinishingPaperList papers, const FeedRule (&rules)[N]) {
    return {group, papers, rules, N};
}
// Order matters: the first installed group decides alone, even when a later one would accept the
// paper.
constexpr StapleGroup kStapleGroups[] = {
    Group(FinisherGroup::Fin1000, FinishingPaperList::List3, kFin1000StapleFeeds),
    Group(FinisherGroup::FinBF, FinishingPaperList::List4, kFinBFStapleFeeds),
    Group(FinisherGroup::Type14, FinishingPaperList::List5, kType14StapleFeeds),
    Group(FinisherGroup::Type15, FinishingPaperList::List6, kType15StapleFeeds),
};

constexpr int kFeedImpossible = 0;
// A result of its own, not a mask: callers comparing with 1 or 2 get no match for 3.
constexpr int kFeedEither = 3;

// Along gives 1 unturned and 2 turned, Across the reverse. The result is never 0, so "impossible"
// arises only from a missing rule, a rejected paper or no finisher.
int FeedDirection(Feed feed, bool rotated) {
    switch (feed) {
    case Feed::Either:
        return kFeedEither;
    case Feed::Along:
        return rotated ? 2 : 1;
    case Feed::Across:
        return rotated ? 1 : 2;
    case Feed::First:
        break;
    }
    return 1;
}

// Returns null when the type has no rule; callers must test for it before reading the feed.
const FeedRule* FindFeedRule(const FeedRule* rules, size_t count, LONG_PTR type) {
    for (size_t i = 0; i < count; ++i) {
        if (rules[i].type == type) return &rules[i];
    }
    return nullptr;
}
template <size_t N>
const FeedRule* FindFeedRule(const FeedRule (&rules)[N], LONG_PTR type) {
    return FindFeedRule(rules, N, type);
}

// Stapling off allows either feed; otherwise the staple type's rule, 0 for a type without one.
int StapleFeedDirection(PrinterContext* context, const FeedRule* rules, size_t count, bool rotated) {
    // Tested before the type is read, so a staple type left over while stapling is off cannot make
    // the feed impossible.
    if (!IsComputedInputSet(context, kSettingFuncSelectStaple)) return kFeedEither;
    const FeedRule* rule = FindFeedRule(rules, count, ReadComputedInput(context, kSettingStapleType));
    return rule ? FeedDirection(rule->feed, rotated) : kFeedImpossible;
}

bool HasNoPunchVariant(PrinterContext* context) {
    return IsComputedInputSet(context, kSettingFin2000NoPunch) || IsComputedInputSet(context, kSettingFin3000NoPunch);
}

int LargeFinisherFeedDirection(PrinterContext* context, LONG_PTR paper, bool rotated) {
    if (!IsInExtendedList1(context, paper)) return kFeedImpossible;
    // A punch rule outranks the staple choice. With punch type 2 and staple type 33 on unturned
    // paper the result is 2, though the staple alone would give 1. A punch type without a rule
    // falls through to the staple.
    if (!HasNoPunchVariant(context) && IsComputedInputSet(context, kSettingFuncSelectPunch)) {
        if (const FeedRule* rule = FindFeedRule(kLargeFinisherPunchFeeds, ReadComputedInput(context, kSettingPunchType))) {
            return FeedDirection(rule->feed, rotated);
        }
    }
    return StapleFeedDirection(context, kLargeFinisherStapleFeeds, std::size(kLargeFinisherStapleFeeds), rotated);
}

// Whether the installed large-finisher variant offers the punch type.
bool IsPunchTypeOffered(PrinterContext* context, LONG_PTR type) {
    const bool basic = InRange(type, 1, 3);
    // The first variant setting found decides, so the order of these tests counts: with both
    // Fin2000 and Fin2000NA set, type 17 is refused here.
    if (IsComputedInputSet(context, kSettingFin2000) || IsComputedInputSet(context, kSettingFin3000) ||
        IsComputedInputSet(context, kSettingFin3000NA2) || IsComputedInputSet(context, kSettingFin3000EU2)) {
        return basic;
    }
    if (IsComputedInputSet(context, kSettingFin2000NA)) return basic || InRange(type, 17, 19);
    if (IsComputedInputSet(context, kSettingFin2000EU)) return basic || InRange(type, 33, 35);
    if (IsComputedInputSet(context, kSettingFin2000NE)) return InRange(type, 49, 51);
    if (IsComputedInputSet(context, kSettingFin3000NA3)) return InRange(type, 17, 19);
    // With none of these variants set the type is not filtered; the caller still rejects types it
    // has no position rule for.
    return true;
}

bool HasFlag(const FinishingView& view, unsigned flag) { return (view.trayFlags & flag) != 0; }

// The finisher is installed, P is in its list and the default source holds P at all.
bool IsFinishable(PrinterContext* context, FinisherGroup group, FinishingPaperList papers, const FinishingView& view) {
    return IsFinisherGroupInstalled(context, group) && IsInFinishingPaperList(papers, view.paper) &&
           view.trayFlags != 0;
}

}  // namespace

bool IsPaperFedRotated(PrinterContext* context) {
    const bool portrait = ReadComputedInput(context, kSettingOrientation) == kPortrait;
    // Layout 0 or 19 does not turn the feed. With layout 4, portrait yields true and landscape
    // false, the opposite of the final return.
    if (ReadComputedInput(context, kSettingFuncSelectNup) == 1 &&
        InRange(ReadComputedInput(context, kSettingNupType), 1, kLastTurningNupLayout)) {
        return portrait;
    }
    if (ReadComputedInput(context, kSettingSourceOptionTypeDuplex) == 1 &&
        ReadComputedInput(context, kSettingFuncSelectDuplex) == 1 &&
        ReadComputedInput(context, kSettingDuplexType) > kLastEdgeBindingType) {
        return portrait;
    }
    return !portrait;
}

FinishingView GetFinishingView(PrinterContext* context) {
    FinishingView view{};
    view.paper = GetEffectiveOutputPaper(context);
    view.rotated = IsPaperFedRotated(context);
    // Needs the paper set above, since the flags describe how the trays hold that very paper.
    view.trayFlags = GetTrayOrientationFlags(context, view.paper);
    return view;
}

// With flags 3 both this and the crosswise test hold, whichever way the paper is fed; with flags 0
// neither does.
bool IsStraightPosition(const FinishingView& view) {
    return (HasFlag(view, kTrayOrientation0) && !view.rotated) || (HasFlag(view, kTrayOrientation1) && view.rotated);
}
bool IsCrosswisePosition(const FinishingView& view) {
    return (HasFlag(view, kTrayOrientation0) && view.rotated) || (HasFlag(view, kTrayOrientation1) && !view.rotated);
}

int GetFinishingFeedDirection(PrinterContext* context) {
    const LONG_PTR paper = GetEffectiveOutputPaper(context);
    const bool rotated = IsPaperFedRotated(context);
    if (IsLargeFinisherInstalled(context)) return LargeFinisherFeedDirection(context, paper, rotated);
    for (const StapleGroup& group : kStapleGroups) {
        if (!IsFinisherGroupInstalled(context, group.group)) continue;
        // Returns instead of trying the next group, and does so even with stapling off.
        if (!IsInFinishingPaperList(group.papers, paper)) return kFeedImpossible;
        return StapleFeedDirection(context, group.rules, group.ruleCount, rotated);
    }
    return kFeedImpossible;
}

bool IsLargeFinisherPunchPossible(PrinterContext* context) {
    if (HasNoPunchVariant(context) || !IsLargeFinisherInstalled(context)) return false;
    const FinishingView view = GetFinishingView(context);
    if (!IsInExtendedList1(context, view.paper) || view.trayFlags == 0) return false;
    const LONG_PTR type = ReadComputedInput(context, kSettingPunchType);
    if (!IsPunchTypeOffered(context, type)) return false;
    if (IsOneOf(type, {1, 49})) return IsStraightPosition(view);
    if (IsOneOf(type, {2, 3, 50, 51})) return IsCrosswisePosition(view);
    // These kinds fit one feed on any paper of the list, the other only on papers outside list 2.
    const bool notInList2 = !IsInFinishingPaperList(FinishingPaperList::List2, view.paper);
    // Turned paper held with bit 1 passes on any listed paper. Unturned paper held with bit 0
    // passes only outside list 2.
    if (IsOneOf(type, {17, 33})) {
        if (HasFlag(view, kTrayOrientation1) && view.rotated) return true;
        return HasFlag(view, kTrayOrientation0) && !view.rotated && notInList2;
    }
    // The same split with the turn reversed: bit 1 now needs unturned paper, and bit 0 turned
    // paper outside list 2.
    if (IsOneOf(type, {18, 19, 34, 35})) {
        if (HasFlag(view, kTrayOrientation1) && !view.rotated) return true;
        return HasFlag(view, kTrayOrientation0) && view.rotated && notInList2;
    }
    return false;
}

bool IsLargeFinisherStaplePossible(PrinterContext* context) {
    if (!IsLargeFinisherInstalled(context)) return false;
    const FinishingView view = GetFinishingView(context);
    // Uses plain list 1, not the extended list of the punch test, so a paper admitted only by the
    // extension cannot be stapled here.
    if (!IsInFinishingPaperList(FinishingPaperList::List1, view.paper) || view.trayFlags == 0) return false;
    const LONG_PTR type = ReadComputedInput(context, kSettingStapleType);
    // Needs no position test, as the flags are already known to be non-zero.
    if (IsOneOf(type, {49, 50})) return true;
    if (IsOneOf(type, {17, 18, 33, 65})) return IsStraightPosition(view);
    if (IsOneOf(type, {1, 2, 34, 66, 67})) return IsCrosswisePosition(view);
    return false;
}

bool IsFin1000StaplePossible(PrinterContext* context) {
    const FinishingView view = GetFinishingView(context);
    const LONG_PTR type = ReadComputedInput(context, kSettingStapleType);
    if (!IsOneOf(type, {33, 34}) || !IsFinishable(context, FinisherGroup::Fin1000, FinishingPaperList::List3, view)) {
        return false;
    }
    // The filter above leaves only 33 and 34, so anything but 33 is 34 here.
    return type == 33 ? IsStraightPosition(view) : IsCrosswisePosition(view);
}

bool IsType14StaplePossible(PrinterContext* context) {
    const FinishingView view = GetFinishingView(context);
    const LONG_PTR type = ReadComputedInput(context, kSettingStapleType);
    if (!IsOneOf(type, {49, 50}) || !IsFinishable(context, FinisherGroup::Type14, FinishingPaperList::List5, view)) {
        return false;
    }
    // B5 laid with orientation bit 0 does not count for this finisher.
    const bool bit0 = HasFlag(view, kTrayOrientation0) && view.paper != DMPAPER_B5;
    const bool bit1 = HasFlag(view, kTrayOrientation1);
    if (type == 49) return (bit0 && !view.rotated) || (bit1 && view.rotated);
    return (bit0 && view.rotated) || (bit1 && !view.rotated);
}

bool IsType15StaplePossible(PrinterContext* context) {
    const FinishingView view = GetFinishingView(context);
    // Must precede the type tests: 49 and 50 return true at once and rely on this for the
    // finisher, the paper list and the tray.
    if (!IsFinishable(context, FinisherGroup::Type15, FinishingPaperList::List6, view)) return false;
    const LONG_PTR type = ReadComputedInput(context, kSettingStapleType);
    if (IsOneOf(type, {49, 50})) return true;
    if (type == 65) return IsStraightPosition(view);
    if (IsOneOf(type, {66, 67})) return IsCrosswisePosition(view);
    return false;
}

}  // namespace tavl
