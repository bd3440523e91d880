// The job items around the settings reload at the start of a document, and their copy at a reset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/settings_store/setting_persistence.h"
#include "common/fixtures/sample_context_fixture.h"
#include "gr2k/job_header/job_settings.h"

namespace tavl::gr::test {
namespace {

constexpr uint16_t kDocumentName = 206;  // tdmDocumentName
constexpr DWORD kStartDocFlags = 0x20008;

// Both helpers look the item up by id in the context they are given, so one test can address the
// sample context and a second one alike.
class JobSettingsTest : public tavl::test::SampleContext {
protected:
    std::u16string Text(PrinterContext* context, uint16_t id) {
        // Zeroed first, so a read that writes nothing compares as empty text instead of stack
        // contents.
        WCHAR text[80] = {};
        GetItemText(context, FindSettingItem(context, id), text, 80);
        return text;
    }
    void SetText(PrinterContext* context, uint16_t id, const char16_t* text) {
        SetItemText(context, FindSettingItem(context, id), text);
    }
};

TEST_F(JobSettingsTest, JobItemsSetBeforeTheStartSurviveTheReload) {
    // These texts are saved before the job's own values are set. Each later check can then tell a
    // kept job value ("Alice") from a reloaded one ("Stored doc").
    SetText(context_, kSettingOwnerName, u"Stored owner");
    SetText(context_, kDocumentName, u"Stored doc");
    SetText(context_, kSettingUserId, u"stored");
    SaveDocumentSettings(printer_, context_);

    SetText(context_, kSettingOwnerName, u"Alice");  // set by an escape for this job
    SetText(context_, kDocumentName, u"");           // empty: the stored text stands
    // A field filled to its end without a terminator is not kept.
    std::memset(GetItemAddress(context_, FindSettingItem(context_, kSettingUserId)), 'x', 9);
    // Set after the save, so the 3 exists only in the context and has to be carried across the
    // reload.
    SetItemValue(context_, kSettingTelLine, 3);
    ASSERT_TRUE(JobSettingsAtStartDoc(context_, nullptr, kStartDocFlags, printer_, 1));

    EXPECT_EQ(Text(context_, kSettingOwnerName), u"Alice");
    EXPECT_EQ(Text(context_, kDocumentName), u"Stored doc");
    EXPECT_EQ(Text(context_, kSettingUserId), u"stored");
    EXPECT_EQ(GetItemValue(context_, kSettingTelLine), 3);
}

TEST_F(JobSettingsTest, AResetCopiesTheJobItemsIntoTheNewContext) {
    // Opened before the job values are set. Those are never saved here, so "Alice" and 2 can reach
    // the new context only through CopyJobItems.
    PrinterContext* fresh = OpenPrinterContext(printer_, printer_, nullptr, kAccessRenderer);
    ASSERT_NE(fresh, nullptr);
    SetText(context_, kSettingOwnerName, u"Alice");
    SetItemValue(context_, kSettingTelLine, 2);
    CopyJobItems(fresh, context_);
    EXPECT_EQ(Text(fresh, kSettingOwnerName), u"Alice");
    EXPECT_EQ(GetItemValue(fresh, kSettingTelLine), 2);
    // The test owns this context. The checks above are non-fatal, so the close is reached even
    // when one fails.
    ClosePrinterContext(fresh);
}

// Collation follows the device mode: off without DM_COLLATE, on for dmCollate 1, else as it was.
TEST_F(JobSettingsTest, SortingFollowsTheDeviceModesCollation) {
    struct Case {
        bool collateField;
        SHORT collate;
        LONG_PTR sortBefore;
        LONG_PTR sortAfter;
    };
    // The first row has dmCollate 1 but no DM_COLLATE, and sorting still goes from 1 to 0: the
    // field bit decides before the value is looked at. The last two rows differ only in the
    // sorting beforehand, showing that dmCollate 0 keeps 1 as 1 and 0 as 0.
    const Case cases[] = {{false, 1, 1, 0}, {true, 1, 0, 1}, {true, 0, 1, 1}, {true, 0, 0, 0}};
    for (const Case& c : cases) {
        DEVMODEW* fields = GetPublicDevMode(context_->devMode);
        // Only the DM_COLLATE bit changes; the other field bits stay as the sample has them. Each
        // row sets or clears it explicitly, because the device mode is shared by all rows of the
        // loop.
        fields->dmFields = c.collateField ? fields->dmFields | DM_COLLATE : fields->dmFields & ~DM_COLLATE;
        fields->dmCollate = c.collate;
        // Seeded for each row, since the previous row's call may have changed it.
        SetItemValue(context_, kSettingFuncSelectSort, c.sortBefore);
        FixJobSettingsAtStartDoc(context_);
        EXPECT_EQ(GetItemValue(context_, kSettingFuncSelectSort), c.sortAfter) << c.collateField << " " << c.collate << " " << c.sortBefore;
    }
}

}  // namespace
}  // namespace tavl::gr::test
