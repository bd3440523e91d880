// The N-up layout codes by page class.
#include "common/devmode/nup_page_class.h"

namespace tavl {
namespace {

// Maps an N-up layout code to its page class and flag by a linear search of a fixed table.
struct NupLayoutClass {
    uint16_t code;
    uint8_t pageClass;
    uint8_t flag;
};

constexpr NupLayoutClass kNupLayoutClasses[] = {
    {1, 1, 1},
    {2, 1, 1},
    {3, 1, 2},
    {33, 2, 1},
    {34, 2, 1},
    {37, 2, 1},
    {38, 2, 1},
    {65, 3, 1},
    {66, 3, 1},
    {69, 3, 1},
    {70, 3, 1},
    {97, 4, 1},
    {98, 4, 1},
    {101, 4, 1},
    {102, 4, 1},
    {32769, 9, 1},
    {32770, 9, 1},
    {32771, 9, 1},
};

}  // namespace

int GetNupPageClass(LONG_PTR code, int* flag) {
    // Set before the search so that a code without a row still reports 1.
    if (flag) *flag = 1;
    for (const NupLayoutClass& row : kNupLayoutClasses) {
        // The code is compared at full width, so 65537 does not match row 1.
        if (row.code != code) continue;
        if (flag) *flag = row.flag;
        return row.pageClass;
    }
    return 0;
}

}  // namespace tavl
