// Which authentication texts of the device mode are filled in.
#include "common/settings/authentication_fields.h"

#include <vector>

#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"

namespace tavl {
namespace {

struct AuthenticationText {
    uint32_t bit;
    uint16_t setting;
};
constexpr AuthenticationText kAuthenticationTexts[] = {
    {kAuthenticationUserName, 1027},
    {kAuthenticationPassword, 1028},
    {kAuthenticationNetworkKey, 1029},
};

// The setting's text read into a buffer of the field's full size is not empty.
bool HasText(PrinterContext* context, uint16_t id) {
    const SettingItem* item = FindSettingItem(context, id);
    if (!item) return false;
    std::vector<WCHAR> text(size_t{GetTypeWordSize(item->typeWord)} + 1, 0);
    return GetItemText(context, item, text.data(), text.size()) != nullptr && text[0] != 0;
}

}  // namespace

uint32_t GetAuthenticationFieldsPresent(PrinterContext* context, uint32_t mask) {
    if (GetItemValue(context, kSettingAuthenticationMode) == 0) return 0;
    uint32_t present = 0;
    for (const AuthenticationText& field : kAuthenticationTexts) {
        if (!(mask & field.bit)) continue;
        if (field.bit == kAuthenticationNetworkKey && GetItemValue(context, kSettingAuthenticationSecureMode) == 0) continue;
        if (HasText(context, field.setting)) present |= field.bit;
    }
    return present;
}

}  // namespace tavl
