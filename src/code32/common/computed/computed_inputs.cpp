// Reading the settings the computed settings depend on, through rows cached per context.
#include "common/computed/computed_inputs.h"

#include <algorithm>
#include <array>

#include "common/context/printer_context.h"
#include "common/settings/setting_access.h"

namespace tavl {
namespace {

// The inputs with a slot in the work area, sorted; slot i belongs to kCachedInputs[i].
constexpr std::array<uint16_t, kComputedInputSlots> kCachedInputs = {
    7,     13,    54,    56,    58,    62,    63,    92,    94,    120,   121,   123,   125,   127,
    919,   10014, 10018, 10021, 10022, 10049, 10050, 10058, 10059, 10060, 10061, 10074, 10075, 10076,
    10077, 10078, 10079, 10080, 10081, 10143, 10144, 10145, 10146, 10168, 10170, 10171, 10175, 10176,
    10177, 10178, 10200, 10202, 10203, 10207, 10208, 10239, 10240, 10241, 10242, 10264, 10267,
};
static_assert(std::is_sorted(kCachedInputs.begin(), kCachedInputs.end()) &&
              std::adjacent_find(kCachedInputs.begin(), kCachedInputs.end()) == kCachedInputs.end());

}  // namespace

LONG_PTR ReadComputedInput(PrinterContext* context, uint16_t id) {
    const auto found = std::lower_bound(kCachedInputs.begin(), kCachedInputs.end(), id);
    if (context == nullptr || context->workArea == nullptr || found == kCachedInputs.end() || *found != id) {
        return GetItemValue(context, id);
    }
    const SettingItem*& slot = context->workArea->computedInputs[found - kCachedInputs.begin()];
    if (slot != nullptr) return ReadItemValue(context, slot);
    return GetItemValue(context, id, &slot);
}

}  // namespace tavl
