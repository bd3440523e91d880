// The context-help ids and hint strings the control list gives each control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/model_tables/option_lookup.h"
#include "common/model_tables/page_controls.inc"

namespace tavl {
namespace {

// The list rows with the template class each control's dialog template gives it.
struct ControlHelpRow {
    uint16_t pageId;
    uint16_t optionKey;
    uint16_t controlId;
    uint16_t kind;
    uint16_t helpId;
    uint16_t hintId;
    std::string templateClass;
};
std::vector<ControlHelpRow> ControlHelpRows() {
    std::vector<ControlHelpRow> rows;
#define HELP_ROW(key, name, id, kind, help, hint, message, link, change, flags, form, ...) \
    rows.push_back({pageId, key, id, kind, help, hint, #form});
#define HELP_PAGE(page, name, ...)               \
    {                                            \
        constexpr uint16_t pageId = page;        \
        TAVL_CONTROLS_##name(HELP_ROW)           \
    }
    TAVL_PAGE_LIST(HELP_PAGE)
#undef HELP_PAGE
#undef HELP_ROW
    return rows;
}

bool ShowsSetting(const ControlHelpRow& row) {
    const OptionKeyEntry* key = FindOptionKey(row.optionKey);
    return key && key->settingId != 0;
}

// A control that shows a setting, and an owner-drawn or utility button, has its own control id as
// its context-help id; every other control has none.
TEST(ControlHelpIds, FollowTheListScheme) {
    for (const ControlHelpRow& row : ControlHelpRows()) {
        SCOPED_TRACE(testing::Message() << "page " << row.pageId << " control " << row.controlId);
        const bool helped = ShowsSetting(row) || row.templateClass == "OWNERBUTTON" || row.templateClass == "DOTSBUTTON" ||
                            row.kind == 24;
        EXPECT_EQ(row.helpId, helped ? row.controlId : 0);
    }
}

// A control that shows a setting has a hint, except the combo boxes and the preset icon list, whose
// entries show hints of their own; no other control has one.
TEST(ControlHintIds, ControlsShowingASettingOutsideListsHaveAHint) {
    for (const ControlHelpRow& row : ControlHelpRows()) {
        SCOPED_TRACE(testing::Message() << "page " << row.pageId << " control " << row.controlId);
        const bool entriesHint = row.kind == 43 || row.kind == 48 || row.kind == 50;
        EXPECT_EQ(row.hintId != 0, ShowsSetting(row) && !entriesHint);
    }
}

}  // namespace
}  // namespace tavl
