// Opening printer contexts on the sample printer, and the context cache: reuse within 500 ms,
// expiry across the tick wrap, kind and access mismatches, keep, the job stacker and displacement.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include <string>

#include "common/context/context_cache.h"
#include "common/model_tables/context_template.h"
#include "common/devmode/devmode_layout.h"
#include "common/base/memory.h"
#include "common/model_tables/page_table.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/settings/font_list_handles.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_catalogue.h"
#include "common/settings/setting_lookup.h"
#include "machine_setup.h"
#include "platform/machine/machine_control.h"
#include "platform/base/win32.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

// A setting a fresh context never holds at this value: it tells a parked context from a new one.
constexpr uint16_t kMarkerSetting = 10289;  // tdmTotalCounter
constexpr LONG_PTR kMarker = 0x5A5A1234;

class SamplePrinterContext : public testing::Test {
protected:
    void SetUp() override {
        std::string report;
        ASSERT_TRUE(setup::InstallSamplePrinter(report)) << report;
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer_, nullptr));
        machine::SetTickCount(100000);
    }
    void TearDown() override {
        FlushContextCache(1);
        if (printer_) ClosePrinter(printer_);
        machine::UseRealClock();
    }

    PrinterContext* Open(uint16_t kindAndFlags = 0, uint32_t access = kAccessPropertySheets) {
        return OpenPrinterContextEx(printer_, printer_, nullptr, kindAndFlags, access);
    }
    // Opens a full context and marks it, so that a later open can tell whether it got it back.
    PrinterContext* OpenMarked(uint16_t kindAndFlags = 0, uint32_t access = kAccessPropertySheets) {
        PrinterContext* context = Open(kindAndFlags, access);
        if (context) SetItemValue(context, kMarkerSetting, kMarker);
        return context;
    }
    static bool IsMarked(PrinterContext* context) { return GetItemValue(context, kMarkerSetting) == kMarker; }

    test::TestMachine machine_;
    HANDLE printer_ = nullptr;
};

TEST_F(SamplePrinterContext, OpensAFullContextWithTablesOfItsOwn) {
    PrinterContext* context = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
    ASSERT_NE(context, nullptr);
    const PrinterContext& model = GetContextTemplate();
    EXPECT_EQ(context->printer, printer_);
    ASSERT_NE(context->settingItems, nullptr);
    EXPECT_NE(context->settingItems, model.settingItems);
    EXPECT_NE(context->settingItems->rows, model.settingItems->rows);
    EXPECT_EQ(context->settingItems->count, static_cast<int16_t>(kSettingItemCount));
    ASSERT_NE(context->pages, nullptr);
    EXPECT_NE(context->pages->rows, model.pages->rows);
    EXPECT_EQ(context->pages->count, model.pages->count);
    for (int16_t i = 0; i < context->pages->count; ++i) {
        const PageRecord& page = context->pages->rows[i];
        SCOPED_TRACE(page.pageId);
        if (page.controlCount == 0) continue;
        EXPECT_NE(page.controls, model.pages->rows[i].controls);
        // Controls are bound to the context's own rows.
        for (uint16_t c = 0; c < page.controlCount; ++c) {
            const SettingItem* setting = page.controls[c].setting;
            if (setting) {
                EXPECT_EQ(setting, FindSettingItem(context, setting->settingId));
            }
        }
    }
    ASSERT_NE(context->modelRecord, nullptr);
    EXPECT_NE(context->modelRecord, model.modelRecord);
    EXPECT_EQ(context->modelRecord->devModeVersion, model.modelRecord->devModeVersion);
    EXPECT_EQ(context->optionKeys, model.optionKeys);
    EXPECT_NE(context->modelImage, nullptr);
    ASSERT_NE(context->devMode, nullptr);
    ASSERT_NE(context->workArea, nullptr);
    const ContextWorkArea& area = *context->workArea;
    EXPECT_EQ(area.contextKind, 0);
    EXPECT_EQ(area.accessWord, kAccessPropertySheets);
    EXPECT_EQ(area.useMutex, 1u);
    EXPECT_EQ(area.testAdministrator, 1u);
    for (const auto& buffer : area.devModeStack) EXPECT_TRUE(buffer);
    EXPECT_TRUE(area.conditionStack);
    // The snapshot is the device mode as it was opened; its font-list settings name copies of
    // the lists of their own.
    ASSERT_TRUE(area.devModeSnapshot);
    std::vector<BYTE> current(reinterpret_cast<BYTE*>(context->devMode),
                              reinterpret_cast<BYTE*>(context->devMode) + GetDevModeBufferSize());
    std::vector<BYTE> snapshot(area.devModeSnapshot.get(), area.devModeSnapshot.get() + GetDevModeBufferSize());
    for (const FontListSetting& list : GetFontListSettings()) {
        const SettingItem* buffer = FindSettingItem(context, list.bufferId);
        ASSERT_NE(buffer, nullptr);
        const size_t offset = GetItemAddress(context, buffer) - reinterpret_cast<BYTE*>(context->devMode);
        EXPECT_EQ(GetItemValue(context, list.countId), GetSnapshotItemValue(context, list.countId));
        std::memset(current.data() + offset, 0, 4);
        std::memset(snapshot.data() + offset, 0, 4);
    }
    EXPECT_EQ(current, snapshot);
    // Writes change the context's rows, never the template's.
    SetItemValue(context, 12, 3);
    EXPECT_EQ(FindSettingItem(context, 12)->state & 3, 1);
    EXPECT_EQ(model.settingItems->rows[11].state & 3, 0);
    ClosePrinterContext(context);
}

TEST_F(SamplePrinterContext, KindsAndFlagsShapeTheContext) {
    struct Case {
        uint16_t kindAndFlags;
        bool hasModel;  // model image and device mode
        uint32_t useMutex;
        uint32_t testAdministrator;
    };
    const Case cases[] = {
        {0x000, true, 1, 1},  {0x101, true, 0, 1},  {0x203, true, 1, 0},
        {0x402, true, 1, 1},  {0x305, false, 0, 0}, {0x0FF, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kindAndFlags);
        PrinterContext* context = Open(c.kindAndFlags);
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(context->modelImage != nullptr, c.hasModel);
        EXPECT_EQ(context->devMode != nullptr, c.hasModel);
        EXPECT_EQ(context->workArea->contextKind, c.kindAndFlags & 0xFF);
        EXPECT_EQ(context->workArea->useMutex, c.useMutex);
        EXPECT_EQ(context->workArea->testAdministrator, c.testAdministrator);
        FreePrinterContext(context, 0);
    }
}

TEST_F(SamplePrinterContext, RendererAccessIsStoredUnderItsOwnBit) {
    struct Case {
        uint32_t given;
        uint32_t stored;
    };
    for (const Case& c : {Case{0x10000, 0x20000000}, Case{0x10001, 0x10001}, Case{0x80000000, 0x80000000}}) {
        SCOPED_TRACE(c.given);
        PrinterContext* context = Open(0, c.given);
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(context->workArea->accessWord, c.stored);
        FreePrinterContext(context, 0);
    }
}

TEST_F(SamplePrinterContext, AContextWithoutModelImageIsNotOpened) {
    HANDLE bad = nullptr;
    // Without a printer no model description is found: a kind 0-3 open fails, others do not.
    EXPECT_EQ(OpenPrinterContextEx(bad, bad, nullptr, 0, kAccessPropertySheets), nullptr);
    EXPECT_EQ(OpenPrinterContextEx(bad, bad, nullptr, 3, kAccessPropertySheets), nullptr);
    PrinterContext* plain = OpenPrinterContextEx(bad, bad, nullptr, 4, kAccessPropertySheets);
    ASSERT_NE(plain, nullptr);
    FreePrinterContext(plain, 0);
}

TEST_F(SamplePrinterContext, AParkedContextComesBackWithinItsLifetime) {
    struct Case {
        const char* name;
        DWORD parkedAt;
        DWORD waited;
        bool reused;
    };
    const Case cases[] = {
        {"at once", 100000, 0, true},
        {"after 500 ms", 100000, 500, true},
        {"after 501 ms", 100000, 501, false},
        {"across the wrap, in time", 0xFFFFFF00u, 0x1F4, true},
        {"across the wrap, expired", 0xFFFFFE00u, 1000, false},
        {"just before the wrap, in time", 0xFFFFFF00u, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        machine::SetTickCount(c.parkedAt);
        PrinterContext* first = OpenMarked();
        ASSERT_NE(first, nullptr);
        ClosePrinterContext(first);
        EXPECT_TRUE(IsContextParked(first));
        machine::AdvanceClock(c.waited);
        PrinterContext* second = Open();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(IsMarked(second), c.reused);
        EXPECT_FALSE(IsContextParked(second));
        FreePrinterContext(second, 0);
        FlushContextCache(1);
    }
}

TEST_F(SamplePrinterContext, OnlyTheSameKindFlagsAndAccessTakeAParkedContext) {
    struct Case {
        const char* name;
        uint16_t parkedKind;
        uint32_t parkedAccess;
        uint16_t openKind;
        uint32_t openAccess;
        bool reused;
    };
    const Case cases[] = {
        {"same", 0, kAccessPropertySheets, 0, kAccessPropertySheets, true},
        {"other access", 0, kAccessPropertySheets, 0, kAccessDeviceCapabilities, false},
        {"parked by an install open", 1, kAccessPropertySheets, 0, kAccessPropertySheets, false},
        {"parked with a flag", 0x100, kAccessPropertySheets, 0, kAccessPropertySheets, false},
        {"opened with a flag", 0, kAccessPropertySheets, 0x100, kAccessPropertySheets, false},
        {"install open, install parked", 1, kAccessPropertySheets, 1, kAccessPropertySheets, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrinterContext* first = OpenMarked(c.parkedKind, c.parkedAccess);
        ASSERT_NE(first, nullptr);
        ClosePrinterContext(first);
        ASSERT_TRUE(IsContextParked(first));
        PrinterContext* second = Open(c.openKind, c.openAccess);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second == first, c.reused);
        EXPECT_EQ(IsContextParked(first), !c.reused);
        FreePrinterContext(second, 0);
        FlushContextCache(1);
    }
}

TEST_F(SamplePrinterContext, ClosingWithKeepOrAJobStackerDestroysAtOnce) {
    PrinterContext* parked = Open();
    ClosePrinterContext(parked);
    ASSERT_TRUE(IsContextParked(parked));

    PrinterContext* kept = Open(0, kAccessDeviceCapabilities);
    ASSERT_NE(kept, nullptr);
    ClosePrinterContextEx(kept, 1);
    EXPECT_FALSE(IsContextParked(kept));

    PrinterContext* stacker = Open(0, kAccessDeviceCapabilities);
    ASSERT_NE(stacker, nullptr);
    SetItemValue(stacker, 620, 1);
    ClosePrinterContext(stacker);
    EXPECT_FALSE(IsContextParked(stacker));
    // The occupant of the cache stayed where it was.
    EXPECT_TRUE(IsContextParked(parked));
}

TEST_F(SamplePrinterContext, ClosingAParkedContextAgainEmptiesItsSlot) {
    for (uint16_t keep : {0, 1}) {
        SCOPED_TRACE(keep);
        PrinterContext* context = Open();
        ASSERT_NE(context, nullptr);
        ClosePrinterContext(context);
        ASSERT_TRUE(IsContextParked(context));
        // The second close destroys it; the slot must not keep pointing at it (under ASan a later
        // open would read freed memory through the slot).
        ClosePrinterContextEx(context, keep);
        EXPECT_FALSE(IsContextParked(context));
        PrinterContext* fresh = Open();
        ASSERT_NE(fresh, nullptr);
        EXPECT_FALSE(IsContextParked(fresh));
        FreePrinterContext(fresh, 0);
    }
    // A parked context destroyed directly leaves its slot too.
    PrinterContext* parked = Open();
    ASSERT_NE(parked, nullptr);
    ClosePrinterContext(parked);
    ASSERT_TRUE(IsContextParked(parked));
    FreePrinterContext(parked, 0);
    EXPECT_FALSE(IsContextParked(parked));
}

TEST_F(SamplePrinterContext, AThirdClosedContextDisplacesTheSecondSlot) {
    PrinterContext* first = Open();
    PrinterContext* second = Open();
    PrinterContext* third = Open();
    ASSERT_TRUE(first && second && third);
    ClosePrinterContext(first);
    ClosePrinterContext(second);
    EXPECT_TRUE(IsContextParked(first));
    EXPECT_TRUE(IsContextParked(second));
    ClosePrinterContext(third);
    EXPECT_TRUE(IsContextParked(first));
    EXPECT_TRUE(IsContextParked(third));
    EXPECT_FALSE(IsContextParked(second));
    // An expired pair is destroyed by the next open of any printer.
    machine::AdvanceClock(501);
    PrinterContext* fresh = Open();
    EXPECT_FALSE(IsContextParked(first));
    EXPECT_FALSE(IsContextParked(third));
    FreePrinterContext(fresh, 0);
}

TEST_F(SamplePrinterContext, QueryPrinterNameGivesAFreshCopy) {
    WCHAR* name = QueryPrinterName(printer_);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::u16string(name), setup::kSamplePrinterName);
    FreeMemory(name);
    EXPECT_EQ(QueryPrinterName(nullptr), nullptr);
}

}  // namespace
}  // namespace tavl
