// The handlers of the status items with records of their own, one row per item.
#include "exclude/status/status_record_items.h"

#include <algorithm>
#include <array>

#include "exclude/status/record_item_handlers.h"
#include "exclude/status/status_family_handlers.h"

namespace tavl::exc {
namespace {

// Maps the id of a status item to the set, check and get functions that serve it, by a scan of a
// constant table whose id order is tested at compile time, and gives three null pointers for an id
// without a row.
struct RecordItemRow {
    uint32_t id;
    StatusHandlers handlers;
};

// The size must match the rows: a larger one would leave trailing rows with id 0, and the order
// test below would then stop the build.
constexpr std::array<RecordItemRow, 14> kRecordItems = {{
    {1, {SetSettingsFileStatus, VerifyAlwaysEqual, GetSettingsFileStatus}},
    {7, {SetPaperStatus, CheckPaperStatus, GetPaperStatus}},
    {8, {SetOutputPaperStatus, CheckOutputPaperStatus, GetOutputPaperStatus}},
    {10, {SetPrintMethodStatus, CheckPrintMethodStatus, GetPrintMethodStatus}},
    {16, {SetWatermarkStatus, VerifyAlwaysEqual, GetWatermarkStatus}},
    {26, {SetUserIdStatus, VerifyAlwaysEqual, GetUserIdStatus}},
    {34, {SetResolutionStatus, VerifyAlwaysEqual, GetResolutionStatus}},
    {35, {SetColorPlanesStatus, CheckColorPlanesStatus, GetColorPlanesStatus}},
    {47, {SetHeaderFooterStatus, CheckHeaderFooterStatus, GetHeaderFooterStatus}},
    {50, {SetVersionStatus, VerifyAlwaysEqual, GetVersionStatus}},
    {55, {SetCopyGuardStatus, CheckCopyGuardStatus, GetCopyGuardStatus}},
    {56, {SetPresetStatus, CheckPresetStatus, GetPresetStatus}},
    {59, {SetAuthenticationUserStatus, VerifyAlwaysEqual, GetAuthenticationModeStatus}},
    {60, {SetAuthenticationModeStatus, CheckAuthenticationModeStatus, GetAuthenticationModeStatus}},
}};
// Equal neighbours would pass this test, and the lookup would then serve the first of the two.
static_assert(std::is_sorted(kRecordItems.begin(), kRecordItems.end(),
                             [](const RecordItemRow& a, const RecordItemRow& b) { return a.id < b.id; }),
              "record items are sorted by id");

}  // namespace

StatusHandlers GetRecordItemHandlers(uint32_t id) {
    for (const RecordItemRow& row : kRecordItems) {
        if (row.id == id) return row.handlers;
    }
    // A caller has to test a pointer before calling through it.
    return {nullptr, nullptr, nullptr};
}

}  // namespace tavl::exc
