// The papers each finisher can finish, and which finisher groups are installed.
#include "common/computed/finishing_papers.h"

#include <array>
#include <iterator>

#include "common/computed/computed_inputs.h"

namespace tavl {
namespace {

// The lists hold paper size codes, such as 9 for A4 and 8 for A3. The closing 0 stops the scan, so
// a new code must go before it and paper code 0 is in no list.
constexpr uint16_t kFinishingPaperList1[] = {8, 9, 12, 13, 1, 5, 3, 514, 513, 14, 7, 517, 93, 0};
constexpr uint16_t kFinishingPaperList2[] = {9, 11, 13, 5, 1, 6, 514, 513, 14, 7, 93, 0};
// Holds the same codes as List1 but is a table of its own, so a change to one does not reach the
// other.
constexpr uint16_t kFinishingPaperList3[] = {8, 9, 12, 13, 1, 5, 3, 514, 513, 14, 7, 517, 93, 0};
constexpr uint16_t kFinishingPaperList4[] = {8, 9, 12, 1, 5, 3, 0};
constexpr uint16_t kFinishingPaperList5[] = {8, 9, 12, 13, 1, 5, 3, 14, 517, 93, 7, 0};
constexpr uint16_t kFinishingPaperList6[] = {8, 9, 12, 13, 1, 5, 3, 514, 513, 14, 517, 93, 7, 0};
constexpr uint16_t kFinishingPaperList7[] = {8, 12, 5, 3, 514, 513, 14, 517, 0};

// Indexed by the list number minus one, so the order here must follow FinishingPaperList.
constexpr const uint16_t* kFinishingPaperLists[] = {
    kFinishingPaperList1, kFinishingPaperList2, kFinishingPaperList3, kFinishingPaperList4,
    kFinishingPaperList5, kFinishingPaperList6, kFinishingPaperList7,
};

// The device option settings of each group, in the order of FinisherGroup; 0 ends a row.
constexpr std::array<uint16_t, 5> kFinisherGroupSettings[] = {
    {10058, 10074, 10075, 10076, 10077},  // Fin2000 family
    {10050, 10078, 10079, 10080, 10081},  // Fin3000 family
    {10049},                              // Fin1000
    {10059},                              // FinBF
    {10060},                              // type 14
    {10061},                              // type 15
};
// Catches a group added without its row, but not rows in the wrong order.
static_assert(std::size(kFinisherGroupSettings) == static_cast<size_t>(FinisherGroup::Type15) + 1);

constexpr LONG_PTR kPaperA5 = 11;
constexpr LONG_PTR kPaperStatement = 6;

}  // namespace

bool IsInFinishingPaperList(FinishingPaperList list, LONG_PTR paper) {
    // A list value of 0 wraps to a huge index, so the one range test below rejects it as well as
    // values past the end.
    const auto index = static_cast<size_t>(list) - 1;
    if (index >= std::size(kFinishingPaperLists)) return false;
    for (const uint16_t* code = kFinishingPaperLists[index]; *code != 0; ++code) {
        if (*code == paper) return true;
    }
    return false;
}

// One non-zero setting of the row is enough. The group indexes the table directly, so it must be a
// valid FinisherGroup value.
bool IsFinisherGroupInstalled(PrinterContext* context, FinisherGroup group) {
    for (uint16_t id : kFinisherGroupSettings[static_cast<size_t>(group)]) {
        // Short rows are filled up with zeros: Fin1000 is 10049 followed by four zeros. Without
        // this stop, setting 0 would be read as a finisher option.
        if (id == 0) break;
        if (IsComputedInputSet(context, id)) return true;
    }
    return false;
}

bool IsLargeFinisherInstalled(PrinterContext* context) {
    return IsFinisherGroupInstalled(context, FinisherGroup::Fin2000) ||
           IsFinisherGroupInstalled(context, FinisherGroup::Fin3000);
}

bool IsInExtendedList1(PrinterContext* context, LONG_PTR paper) {
    // A5 is accepted whatever is installed, while Statement needs the Fin2000 family. With just a
    // Fin3000 finisher, 11 passes and 6 does not.
    return IsInFinishingPaperList(FinishingPaperList::List1, paper) || paper == kPaperA5 ||
           (paper == kPaperStatement && IsFinisherGroupInstalled(context, FinisherGroup::Fin2000));
}

}  // namespace tavl
