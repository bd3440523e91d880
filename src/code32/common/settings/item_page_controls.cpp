// Which page control shows a setting.
#include "common/settings/item_page_controls.h"

namespace tavl {
namespace {

constexpr ItemPageControl kItemPageControls[] = {
    {13, 1001, 2028},
    {54, 1001, 2003},
    {53, 9999, 9999},
    {8, 1002, 2041},
    {46, 1002, 2050},
    {209, 1001, 2006},
    {37, 1001, 2023},
    {0, 0, 0},
};
static_assert(sizeof kItemPageControls / sizeof kItemPageControls[0] == 7 + 1);

}  // namespace

const ItemPageControl* GetItemPageControlRows() { return kItemPageControls; }

const ItemPageControl* FindItemPageControl(uint16_t setting) {
    if (setting == 0) return nullptr;
    for (const ItemPageControl* row = kItemPageControls; row->setting != 0; ++row) {
        if (static_cast<uint16_t>(row->setting) == setting) return row;
    }
    return nullptr;
}

}  // namespace tavl
