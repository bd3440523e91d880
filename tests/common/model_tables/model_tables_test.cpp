// The context template, the model record and the small model tables with their lookups.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "common/model_tables/context_template.h"
#include "common/model_tables/message_lookup.h"
#include "common/model_tables/option_lookup.h"
#include "common/model_tables/package_files.h"
#include "common/model_tables/page_lookup.h"
#include "common/model_tables/resolution_table.h"
#include "common/settings/setting_catalogue.h"
#include "common/model_tables/small_tables.h"

namespace tavl {
namespace {

// These tests pin down the model's static data: the context template with the tables it points to,
// and the lookups that search them. Expected counts and values are written out here, so a changed
// table row needs a matching change in the test. Page and control lookups are also run on a small
// context built by a fixture, where the same control id and option key stand on two pages and the
// search order can be seen. Lookups report a miss as a null pointer or 0, and several tables end
// in a zero row instead of carrying a count.
TEST(ContextTemplate, LendsEveryStaticTableAndNoHandles) {
    const PrinterContext& context = GetContextTemplate();
    EXPECT_EQ(context.printer, nullptr);
    EXPECT_EQ(context.driverHandle, nullptr);
    EXPECT_EQ(context.currentPageId, 0);
    ASSERT_NE(context.settingItems, nullptr);
    EXPECT_EQ(context.settingItems->count, 1717);
    // Comparing addresses shows that the template points at the catalogue's own rows and holds no
    // copy of them.
    EXPECT_EQ(context.settingItems->rows, GetSettingCatalogue().data());
    ASSERT_NE(context.pages, nullptr);
    EXPECT_EQ(context.pages->count, 33);
    EXPECT_EQ(context.optionKeys->count, 854);
    EXPECT_EQ(context.optionValues->count, 1557);
    EXPECT_EQ(context.messages->count, 22);
    EXPECT_EQ(context.modelRecord, GetTemplateModelRecord());
    EXPECT_EQ(context.modelImage, nullptr);
    ASSERT_NE(context.workArea, nullptr);
    EXPECT_EQ(context.workArea->accessWord, 0u);
    EXPECT_EQ(context.languageResourceDll, nullptr);
    EXPECT_EQ(context.bitmapResourceDll, nullptr);
    // Repeated calls return the same object, so pointers taken from the template in one place can
    // be compared with those taken in another.
    EXPECT_EQ(&GetContextTemplate(), &context);
}

TEST(ContextTemplate, ModelRecordHoldsTheModelsValues) {
    const ModelRecord& model = *GetTemplateModelRecord();
    EXPECT_EQ(model.specVersion, 0x401);
    EXPECT_EQ(model.driverVersion, 0x400);
    EXPECT_EQ(model.defaultFields, 0x7f03u);
    EXPECT_EQ(model.maximumCopies, 999);
    EXPECT_EQ(model.defaultPaperSize, 9);
    EXPECT_EQ(model.defaultDefaultSource, 7);
    EXPECT_EQ(model.scaleLimits[1], 1000);
    // Four bytes are compared with no terminator, so the check does not depend on what follows the
    // tag.
    EXPECT_EQ(0, std::memcmp(model.privateTag, "priv", 4));
    EXPECT_EQ(model.devModeVersion, 317u);
    EXPECT_EQ(model.settingsFileVersion, 317);
    EXPECT_EQ(model.modelClass, 195);
    EXPECT_EQ(model.defaultTavlVersion, 16);
    EXPECT_EQ(model.customWidthLimits[0], 4250);
    EXPECT_EQ(model.customLengthLimits[1], 61200);
    const std::pair<const WCHAR*, std::u16string> texts[] = {
        {model.settingsIniName, u"TVK7K170.ini"}, {model.outputPluginName, u"TVK7J123.DLL"},
        {model.defaultFormName, u"A4"},           {model.modelIniName, u"TVK7K172.ini"},
        {model.fileVersion, u"2.23"},             {model.packageInstallerIniName, u"TVINSTKJ.INI"},
    };
    for (const auto& [text, expected] : texts) {
        // A null must stop the test here, because building a string from it on the next line would
        // be undefined. The expected name is narrowed character by character for the failure
        // message, which works because these names are plain ASCII.
        ASSERT_NE(text, nullptr) << std::string(expected.begin(), expected.end());
        EXPECT_EQ(std::u16string(text), expected);
    }
}

TEST(PageTable, PagesAreUniqueAndNamedByTheirOptionKeys) {
    const PageTable& pages = *GetContextTemplate().pages;
    std::set<uint16_t> ids;
    for (int i = 0; i < pages.count; ++i) {
        const PageRecord& page = pages.rows[i];
        SCOPED_TRACE(page.keyName);
        EXPECT_TRUE(ids.insert(page.pageId).second);
        // A page's name is stored twice, in the page row and in the option key table, and the two
        // have to agree. The page's option key is the link between them.
        const OptionKeyEntry* key = FindOptionKey(page.optionKey);
        ASSERT_NE(key, nullptr);
        EXPECT_STREQ(key->name, page.keyName);
        EXPECT_EQ(page.window, nullptr);
    }
    EXPECT_EQ(FindPage(&GetContextTemplate(), 1005)->kind, kPageDeviceSheet);
    EXPECT_EQ(FindPage(&GetContextTemplate(), 4002)->kind, kPageSettingsFileOpenSave);
    EXPECT_EQ(FindPage(&GetContextTemplate(), 1006), nullptr);
    // By id, a null context finds nothing, although the template does hold page 1005. The lookup
    // by name behaves differently.
    EXPECT_EQ(FindPage(nullptr, 1005), nullptr);
    // A null context reads the template for page names.
    ASSERT_NE(FindPageByName(nullptr, "TPD_IDD_DIALOG_JOBSTACKER"), nullptr);
    EXPECT_EQ(FindPageByName(nullptr, "TPD_IDD_DIALOG_JOBSTACKER")->pageId, 25001);
    EXPECT_EQ(FindPageByName(nullptr, "TPD_IDD_NONE"), nullptr);
}

// Builds a control that is zero except for the two numbers the lookups search by, so its window
// stays null until a test assigns one.
ControlRecord Control(uint16_t optionKey, uint16_t controlId) {
    ControlRecord control{};
    control.optionKey = optionKey;
    control.controlId = controlId;
    return control;
}

// A context with its own copy of two pages and their controls, as a clone holds them.
class PageLookup : public ::testing::Test {
protected:
    PageLookup() {
        // The control vectors are filled before the page rows take their data pointers, and must
        // not grow afterwards or those pointers would dangle. Control id 2005 and key 265 are on
        // both pages on purpose, so that a search limited to one page gives a different answer
        // from a search of both.
        setup_ = {Control(256, 2001), Control(265, 2005), Control(272, 2018)};
        paper_ = {Control(293, 2005), Control(265, 2050)};
        // The counts 3 and 2 are written by hand and have to match the sizes of the two vectors,
        // since a page row carries a bare pointer and a count.
        rows_ = {{1001, 222, kPageDocumentSheet, "TPD_IDD_SETUP", 20001, setup_.data(), 3, nullptr},
                 {1002, 223, kPageDocumentSheet, "TPD_IDD_PAPER", 21501, paper_.data(), 2, nullptr}};
        table_ = {2, rows_.data()};
        context_.pages = &table_;
    }
    std::vector<ControlRecord> setup_, paper_;
    std::vector<PageRecord> rows_;
    PageTable table_{};
    PrinterContext context_{};
};

TEST_F(PageLookup, FindsControlsOnOnePageOrOnAllPagesInOrder) {
    PageRecord* paper = &rows_[1];
    // With no page given the pages are searched in table order, so 2005 is found as the second
    // control of the first page. Limited to the second page, the same id gives that page's first
    // control.
    EXPECT_EQ(FindControl(&context_, nullptr, 2005), &setup_[1]);
    EXPECT_EQ(FindControl(&context_, paper, 2005), &paper_[0]);
    EXPECT_EQ(FindControl(&context_, paper, 2001), nullptr);
    EXPECT_EQ(FindControl(&context_, nullptr, 2050), &paper_[1]);
    EXPECT_EQ(FindControlByKey(&context_, nullptr, 265), &setup_[1]);
    EXPECT_EQ(FindControlByKey(&context_, paper, 265), &paper_[1]);
    // The name leads to the control through its option key, 293, which only the second page has.
    EXPECT_EQ(FindControlByKeyName(&context_, nullptr, "TPD_IDC_PAPER_CHOICE_PAPERSIZE"), &paper_[0]);
    EXPECT_EQ(FindControlByKeyName(&context_, nullptr, "TPD_NO_SUCH_KEY"), nullptr);
    EXPECT_EQ(FindControl(nullptr, nullptr, 2005), nullptr);
}

TEST_F(PageLookup, FindsPagesAndControlsByWindow) {
    // The handles are made-up values that belong to no window, so the lookups can do no more than
    // compare them.
    HWND pageWindow = reinterpret_cast<HWND>(0x1234);
    HWND controlWindow = reinterpret_cast<HWND>(0x5678);
    rows_[1].window = pageWindow;
    paper_[1].window = controlWindow;
    EXPECT_EQ(FindPageByWindow(&context_, pageWindow), &rows_[1]);
    // The first page's window is still null, so a plain comparison would match it. A null handle
    // has to be refused before the search, and the same holds for controls below.
    EXPECT_EQ(FindPageByWindow(&context_, nullptr), nullptr);
    EXPECT_EQ(FindControlByWindow(&context_, nullptr, controlWindow), &paper_[1]);
    EXPECT_EQ(FindControlByWindow(&context_, &rows_[0], controlWindow), nullptr);
    EXPECT_EQ(FindControlByWindow(&context_, nullptr, nullptr), nullptr);
    EXPECT_EQ(FindPageByName(&context_, "TPD_IDD_PAPER"), &rows_[1]);
    EXPECT_EQ(FindPageByName(&context_, "TPD_IDD_OPTION"), nullptr);  // only the context's own pages
}

// With a count of 3 the valid indexes are 0 to 2; 3 and -1 give null, so a caller can step through
// a page until null comes back.
TEST_F(PageLookup, GetPageControlStopsAtTheCount) {
    EXPECT_EQ(GetPageControl(&rows_[0], 0), &setup_[0]);
    EXPECT_EQ(GetPageControl(&rows_[0], 2), &setup_[2]);
    EXPECT_EQ(GetPageControl(&rows_[0], 3), nullptr);
    EXPECT_EQ(GetPageControl(&rows_[0], -1), nullptr);
    EXPECT_EQ(GetPageControl(nullptr, 0), nullptr);
}

TEST(MessageTable, MessagesAreNamedByTheirOptionKeys) {
    const PrinterContext& context = GetContextTemplate();
    ASSERT_EQ(GetMessageCount(&context), 22);
    for (int i = 0; i < GetMessageCount(&context); ++i) {
        const MessageRecord* message = GetMessageRecord(&context, i);
        ASSERT_NE(message, nullptr);
        SCOPED_TRACE(message->keyName);
        // The message ids run without gaps from 200 to 221 in table order, and each one is also an
        // option key whose name must match.
        EXPECT_EQ(message->messageId, 200 + i);
        const OptionKeyEntry* key = FindOptionKey(message->messageId);
        ASSERT_NE(key, nullptr);
        EXPECT_STREQ(key->name, message->keyName);
        // Without a context the message is still found, and it is the template's own row. The
        // count and the lookup by index do not fall back this way: for null they give 0 and null.
        EXPECT_EQ(FindMessage(nullptr, message->messageId), message);
        EXPECT_EQ(FindMessageByName(&context, message->keyName), message);
    }
    EXPECT_EQ(FindMessage(nullptr, 213)->stringId, 10044);
    EXPECT_EQ(FindMessage(nullptr, 199), nullptr);
    EXPECT_EQ(FindMessageByName(nullptr, "TPD_SourceManualMessage")->stringId, 10064);
    EXPECT_EQ(FindMessageByName(nullptr, nullptr), nullptr);
    EXPECT_EQ(GetMessageRecord(&context, 22), nullptr);
    EXPECT_EQ(GetMessageRecord(&context, -1), nullptr);
    EXPECT_EQ(GetMessageCount(nullptr), 0);
    EXPECT_EQ(GetMessageRecord(nullptr, 0), nullptr);
}

TEST(ResolutionTable, LookupsScanInTableOrder) {
    ASSERT_NE(FindResolutionById(17), nullptr);
    EXPECT_EQ(FindResolutionById(17)->xDpi, 600);
    EXPECT_EQ(FindResolutionById(6)->yDpi, 200);
    // No row has the id 0, which leaves 0 free to mean "not found" in the lookups that return an
    // id.
    EXPECT_EQ(FindResolutionById(0), nullptr);
    EXPECT_EQ(FindResolutionById(7), nullptr);
    struct Case {
        uint16_t x, y, byDpi, byX;
    };
    // 600 by 300 matches no pair and gives 0, yet the x value alone finds id 3, the first 600 row.
    // With 0 by 600 both lookups give 0.
    const Case cases[] = {
        {600, 600, 3, 3}, {150, 150, 33, 33}, {300, 300, 1, 1}, {1200, 1200, 4, 4},
        {600, 300, 0, 3}, {0, 600, 0, 0},     {600, 0, 0, 3},   {100, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "x" << c.y);
        EXPECT_EQ(FindResolutionByDpi(c.x, c.y), c.byDpi);
        EXPECT_EQ(FindResolutionByXDpi(c.x), c.byX);
    }
    // Each id found is passed back in to get the next row with the same x dpi: 3, 17, 18, 19, 36,
    // then 0 at the end. A starting id that is not in the table, such as 99, also gives 0.
    const uint16_t chain[] = {3, 17, 18, 19, 36, 0};
    for (size_t i = 0; i + 1 < std::size(chain); ++i) EXPECT_EQ(FindResolutionAfter(600, chain[i]), chain[i + 1]);
    EXPECT_EQ(FindResolutionAfter(600, 99), 0);
    EXPECT_EQ(FindResolutionAfter(600, 0), 0);
}

TEST(PackageFiles, NamesFilesByKey) {
    EXPECT_EQ(std::u16string(GetPackageFileName(kPackageFirstUtility)), u"TVK7K1Z0.exe");
    EXPECT_EQ(std::u16string(GetPackageFileName(kPackageSecondUtility)), u"TVK7K1Z1.exe");
    EXPECT_EQ(std::u16string(GetPackageFileName(kPackageHelpContents)), u"TVK8KSJP.cnt");
    // Key 0 marks the end of the table, so asking for it must give null and not the end row.
    EXPECT_EQ(GetPackageFileName(0), nullptr);
    EXPECT_EQ(GetPackageFileName(13), nullptr);
    int rows = 0;
    for (const PackageFileRow* row = GetPackageFileTable(); row->key != 0; ++row) ++rows;
    EXPECT_EQ(rows, 12);
}

TEST(SmallTables, HoldTheModelsRows) {
    std::set<int16_t> ids;
    for (const OwnerDrawItemSize* row = GetOwnerDrawItemSizeTable(); row->controlId != 0; ++row) {
        EXPECT_TRUE(ids.insert(row->controlId).second) << row->controlId;
    }
    // A repeated id would fail the insert above and also leave the set smaller than the number of
    // rows.
    EXPECT_EQ(ids.size(), 52u);

    const OptionComboRow* combos = GetOptionComboTable(0);
    EXPECT_EQ(combos[0].key, 143);
    ASSERT_NE(combos[0].offList, nullptr);
    EXPECT_EQ(combos[0].offList[0].settingId, 10110u);
    // The off list has no count; a setting id of 0 ends it, here after one entry. The combo table
    // itself ends in the same way with key 0.
    EXPECT_EQ(combos[0].offList[1].settingId, 0u);
    EXPECT_EQ(combos[1].key, 146);
    EXPECT_EQ(combos[1].settingId, 10014u);
    EXPECT_EQ(combos[2].key, 0);
    // An argument of 99 returns the same table as 0, so a caller cannot use null to detect an
    // unknown number.
    EXPECT_EQ(GetOptionComboTable(99), combos);

    EXPECT_EQ(GetSourceHotspotTable(0)[0].conditionValue, 0);
    EXPECT_EQ(GetAuxHotspotTable(0)[0].conditionValue, 0);

    const DeviceCodeRow* codes = GetOptionCodeTable(0);
    EXPECT_EQ(codes[1].value, 10021);
    EXPECT_EQ(codes[1].deviceCode, 16u);
    EXPECT_EQ(codes[3].value, 0);

    EXPECT_STREQ(GetDefaultOtherInfo(0), "8303890207d014");
    EXPECT_STREQ(GetDefaultOtherInfo(1), "8302890207d014");
    // Arguments 1 and 2 share one text, and 0 has its own.
    EXPECT_STREQ(GetDefaultOtherInfo(2), "8302890207d014");
    EXPECT_EQ(std::strlen(GetDefaultOtherInfo(0)), 14u);
}

}  // namespace
}  // namespace tavl
