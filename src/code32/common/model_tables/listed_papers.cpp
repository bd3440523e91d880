// The listed paper sizes and the item-page-control table.
#include "common/model_tables/listed_papers.h"

#include "common/paper/regional_paper.h"

namespace tavl {
namespace {

constexpr int32_t kListedPapers[] = {
    267, 268, 66, 270, 271, 269, 512, 8, 12, 3, 5, 71, 9, 1,  // A4 and Letter regions
    kListedPaperSeparator,
    267, 268, 66, 270, 271, 269, 512, 8, 3,  // other regions
    0,
};

constexpr LONG_PTR kPaperLetter = 1;
constexpr LONG_PTR kPaperA4 = 9;

constexpr ItemPageControlRow kItemPageControls[] = {
    {13, 1001, 2028},
    {54, 1001, 2003},
    {53, 9999, 9999},
    {8, 1002, 2041},
    {46, 1002, 2050},
    {209, 1001, 2006},
    {37, 1001, 2023},
    {0, 0, 0},
};
constexpr int kItemPageControlCount = 7;
static_assert(sizeof(kItemPageControls) / sizeof(kItemPageControls[0]) == kItemPageControlCount + 1);

}  // namespace

const int32_t* GetListedPaperSizes() { return kListedPapers; }

bool IsPaperListedForRegion(LONG_PTR regionalPaper, LONG_PTR paper) {
    const int32_t* at = kListedPapers;
    if (regionalPaper != kPaperA4 && regionalPaper != kPaperLetter) {
        while (*at != kListedPaperSeparator) ++at;
        ++at;
    }
    for (; *at != 0 && *at != kListedPaperSeparator; ++at) {
        if (*at == paper) return true;
    }
    return false;
}

bool IsListedPaperSize(PrinterContext* context, LONG_PTR paper) {
    return IsPaperListedForRegion(GetRegionalOutputPaper(context), paper);
}

const ItemPageControlRow* GetItemPageControlTable() { return kItemPageControls; }

int GetItemPageControlCount() { return kItemPageControlCount; }

}  // namespace tavl
