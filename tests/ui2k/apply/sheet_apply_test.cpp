// Applying a sheet's settings on a context opened as the sheets open it: the job values exchanged
// with the job-control library, the output device mode written and the settings saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/devmode/dm_state_flags.h"
#include "common/devmode/public_field_sync.h"
#include "common/job_control/job_control.h"
#include "common/job_control/job_control_fixture.h"
#include "common/settings/setting_ids.h"
#include "platform/dialogs/compstui.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winddiui.h"
#include "ui2k/apply/applied_setting_ids.h"
#include "ui2k/apply/sheet_apply.h"

namespace tavl {
namespace {

using test::kDeviceSetting;
using test::kDocumentSetting;
using test::kDocumentText;

constexpr uint16_t kOwnerName = 204;         // a job value the library keeps (tdmOwnerName)

struct SheetCall {
    UINT function;
    LPARAM lParam1, lParam2;
};
std::vector<SheetCall>& SheetCalls() {
    static std::vector<SheetCall> calls;
    return calls;
}
LONG_PTR RecordSheetCall(HANDLE, UINT function, LPARAM lParam1, LPARAM lParam2) {
    SheetCalls().push_back({function, lParam1, lParam2});
    return 1;
}

class SheetApply : public test::JobControlTest {
protected:
    void SetUp() override {
        test::JobControlTest::SetUp();
        ASSERT_EQ(PrepareJobControlStore(context_), 0u);
        SheetCalls().clear();
        output_.assign(GetDevModeBufferSize(), 0);
    }
    // The work area as a sheet of the kind (1 document, 2 device) with the document mode sets it.
    void OpenAsSheet(uint16_t kind, DWORD mode) {
        ContextWorkArea& work = *context_->workArea;
        work.sheetKind = kind;
        work.documentMode = mode;
        work.inputDevMode = nullptr;
        work.outputDevMode = Output();
        work.sheetCallback = RecordSheetCall;
        work.sheetHandle = reinterpret_cast<HANDLE>(0x5A);
    }
    DEVMODEW* Output() { return reinterpret_cast<DEVMODEW*>(output_.data()); }
    bool OutputWritten() const {
        return std::any_of(output_.begin(), output_.end(), [](BYTE b) { return b != 0; });
    }
    // Whether the output device mode holds an empty text for the setting (its first character 0).
    bool OutputTextEmpty(uint16_t id) {
        const SettingItem* item = FindSettingItem(context_, id);
        const ptrdiff_t offset = GetItemAddress(context_, item) - context_->devMode->bytes;
        return output_[offset] == 0 && output_[offset + 1] == 0;
    }
    // What a fresh context loads from the stores.
    template <typename Read>
    auto Saved(Read read) {
        FlushContextCache(1);
        PrinterContext* fresh = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
        EXPECT_NE(fresh, nullptr);
        const auto value = fresh ? read(fresh) : decltype(read(fresh)){};
        if (fresh) ClosePrinterContext(fresh);
        FlushContextCache(1);
        return value;
    }
    LONG_PTR SavedValue(uint16_t id) {
        return Saved([&](PrinterContext* fresh) { return GetItemValue(fresh, id); });
    }
    std::u16string SavedText(uint16_t id) {
        return Saved([&](PrinterContext* fresh) {
            WCHAR text[256] = {};
            GetItemText(fresh, FindSettingItem(fresh, id), text, 256);
            return std::u16string(text);
        });
    }
    size_t ResultReports() const {
        return std::count_if(SheetCalls().begin(), SheetCalls().end(), [](const SheetCall& call) {
            return call.function == CPSFUNC_SET_RESULT && call.lParam2 == CPSUI_OK;
        });
    }

    std::vector<BYTE> output_;
};

TEST_F(SheetApply, DocumentApplyWithoutUpdateOrCopySavesButWritesNoOutputAndReportsNothing) {
    OpenAsSheet(1, DM_IN_BUFFER);
    const LONG_PTR changed = GetItemValue(context_, kDocumentSetting) == 3 ? 4 : 3;
    SetItemValue(context_, kDocumentSetting, changed);
    SetText(kDocumentText, u"C:\\Overlays");
    EXPECT_EQ(ApplySheet(context_), 1);
    EXPECT_EQ(context_->workArea->sheetApplied, 1);
    EXPECT_FALSE(OutputWritten());
    EXPECT_EQ(ResultReports(), 0u);
    EXPECT_EQ(GetSnapshotItemValue(context_, kDocumentSetting), changed) << "the snapshot holds the applied value";
    EXPECT_EQ(SavedText(kDocumentText), u"C:\\Overlays");
}

TEST_F(SheetApply, DocumentApplyWithCopyKeepsJobValuesOutOfTheOutputAndReportsOk) {
    OpenAsSheet(1, DM_IN_BUFFER | DM_COPY);
    SetText(kOwnerName, u"Ann Example");
    EXPECT_EQ(ApplySheet(context_), 1);
    EXPECT_TRUE(OutputWritten());
    EXPECT_EQ(Output()->dmSize, reinterpret_cast<const DEVMODEW*>(context_->devMode->bytes)->dmSize);
    EXPECT_TRUE(OutputTextEmpty(kOwnerName)) << "a device mode never carries the job values";
    EXPECT_EQ(OpenStore().Get(Printer(), 2), u"Ann Example") << "the library keeps them";
    EXPECT_EQ(Text(kOwnerName), u"Ann Example") << "imported again after the apply";
    EXPECT_EQ(ResultReports(), 1u);
}

TEST_F(SheetApply, DeviceApplySavesThePrinterSettingsAndReportsOk) {
    OpenAsSheet(2, 0);
    const LONG_PTR changed = GetItemValue(context_, kDeviceSetting) + 1;
    SetItemValue(context_, kDeviceSetting, changed);
    EXPECT_EQ(ApplySheet(context_), 1);
    EXPECT_EQ(ResultReports(), 1u);
    EXPECT_FALSE(OutputWritten());
    EXPECT_EQ(SavedValue(kDeviceSetting), changed);
}

TEST_F(SheetApply, ApplyWithoutASheetCallbackReportsNothing) {
    OpenAsSheet(2, 0);
    context_->workArea->sheetCallback = nullptr;
    EXPECT_EQ(ApplySheet(context_), 1);
    EXPECT_TRUE(SheetCalls().empty());
}

// The collate field of the output (DM_COPY or the silent path) or of the context's own device mode
// (DM_UPDATE alone) follows the sort setting; an input that asks for collation keeps it only in a
// caller's own (non-default) settings.
TEST_F(SheetApply, OutputCollateFollowsTheSortSetting) {
    const bool sortable = IsSortAvailable(context_);
    struct Case {
        const char* what;
        DWORD mode;
        bool silent;
        bool inputCollates;
        BYTE userDefault;
        bool expectOutput;
        bool collateInOutput;  // else in the context's device mode
    };
    const Case cases[] = {
        {"copy", DM_COPY, false, false, 1, true, true},
        {"copy, input asks, user default", DM_COPY, false, true, 1, true, true},
        {"copy, input asks, own settings", DM_COPY, false, true, 0, true, true},
        {"update on the silent path", DM_UPDATE, true, false, 1, true, true},
        {"update alone", DM_UPDATE, false, false, 1, true, false},
        {"neither", DM_IN_BUFFER, false, true, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        output_.assign(output_.size(), 0);
        std::vector<BYTE> input(GetDevModeBufferSize());
        std::memcpy(input.data(), context_->devMode->bytes, input.size());
        auto* in = reinterpret_cast<DEVMODEW*>(input.data());
        in->dmFields = c.inputCollates ? (in->dmFields | DM_COLLATE) : (in->dmFields & ~static_cast<DWORD>(DM_COLLATE));
        in->dmCollate = c.inputCollates ? 1 : 0;
        OpenAsSheet(1, c.mode);
        context_->workArea->inputDevMode = in;
        context_->workArea->accessWord =
            c.silent ? (context_->workArea->accessWord | kAccessDocumentPropertiesNoUi)
                     : (context_->workArea->accessWord & ~kAccessDocumentPropertiesNoUi);
        SetUserDefaultFlag(context_, c.userDefault);
        SetItemValue(context_, kSettingFuncSelectSort, 0);
        auto* own = reinterpret_cast<DEVMODEW*>(context_->devMode->bytes);
        own->dmFields |= DM_COLLATE;
        own->dmCollate = 1;

        EXPECT_EQ(WriteOutputDevMode(context_), 1);
        EXPECT_EQ(OutputWritten(), c.expectOutput);
        if (!c.expectOutput) continue;
        const DEVMODEW* target = c.collateInOutput ? Output() : own;
        const bool kept = sortable && c.inputCollates && c.userDefault != 1 && c.collateInOutput;
        EXPECT_EQ((target->dmFields & DM_COLLATE) != 0, sortable) << "DM_COLLATE only with a sort choice";
        EXPECT_EQ(target->dmCollate, kept ? 1 : 0) << "sort setting 0, or the input's own choice";
    }
}

}  // namespace
}  // namespace tavl
