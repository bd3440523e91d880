// The status items of the TAVLDrv calls as an application sets and reads them on the sample printer:
// one-value items, switched items, refusals with their roll back, record versions, levels and the
// change report.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "exclude/api_devmode.h"
#include "common/settings_files/user_list_files.h"
#include "common/system/printer_paths.h"
#include "exclude/status_record_helpers.h"
#include "tavldrv_fixture.h"

namespace tavl::test {
namespace {

// A record of the 32-byte layouts: version, three values, switch at index 7 (offset 28).
using Record = std::array<uint32_t, 8>;
using Report = std::array<uint8_t, 64>;

// The handle's error codes of the status items beside the header's.

bool HasReportBit(const Report& report, uint32_t id) { return report[(id - 1) >> 3] & (0x80 >> ((id - 1) & 7)); }

class StatusItems : public TavlDrvApi {
protected:
    TAVLDrvHandle* Enable(uint32_t level = 12) {
        SetModelApiVersion(u"12");
        return EnableAt(level);
    }
    // The handle's current device mode, as TAVLDrvGetDevmode hands it out.
    std::vector<uint8_t> CurrentDevMode(TAVLDrvHandle* handle) {
        std::vector<uint8_t> bytes(GetFullDevModeSize());
        EXPECT_EQ(drv_.GetDevmode(handle, 4, bytes.data()), static_cast<int>(bytes.size()));
        return bytes;
    }
    // The item's value at offset 4 read through the get.
    uint32_t GetValue(TAVLDrvHandle* handle, uint32_t id) {
        Record record{};
        EXPECT_EQ(drv_.GetStatus(handle, id, record.data(), 0), 32) << "get of " << id;
        return record[1];
    }
    int Set(TAVLDrvHandle* handle, uint32_t id, Record record, Report* report = nullptr, uint32_t mode = 0) {
        return drv_.SetStatus(handle, id, record.data(), report ? report->data() : nullptr, mode);
    }
};

// The one-value items take a value the model offers, read it back, and keep the report clear of
// their own id; a value the model does not offer is refused with error 7 and leaves the old one.
TEST_F(StatusItems, OneValueItemsSetAndRead) {
    TAVLDrvHandle* handle = Enable();
    ASSERT_NE(handle, nullptr);
    const struct {
        uint32_t id;
        uint32_t offered;
        uint32_t refused;
    } rows[] = {
        {2, 4, 2},       // default source: manual, not a tray of the model
        {3, 257, 3},     // media type
        {5, 1, 3},       // colour: monochrome
        {6, 2, 3},       // orientation: landscape
        {9, 7, 1000},    // copies: the model allows 1 to 999
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        Report report{};
        ASSERT_EQ(Set(handle, row.id, {1, row.offered}, &report), 0);
        EXPECT_EQ(GetValue(handle, row.id), row.offered);
        EXPECT_FALSE(HasReportBit(report, row.id)) << "an item is not reported for its own change";
        EXPECT_EQ(Set(handle, row.id, {1, row.refused}), -1);
        EXPECT_EQ(drv_.GetLastError(handle), kErrorNotAllowed);
        EXPECT_EQ(GetValue(handle, row.id), row.offered);
    }
}

// A null record asks for the size of the item's record; items without a get, and items whose
// capability the sample model does not offer, answer -1; ids the model does not support give
// error 2 at the front.
TEST_F(StatusItems, EveryItemAnswersItsSize) {
    TAVLDrvHandle* handle = Enable();
    ASSERT_NE(handle, nullptr);
    const struct {
        std::vector<uint32_t> ids;
        int size;
    } rows[] = {
        {{2, 3, 5, 6, 9, 11, 14, 15, 17, 18, 19, 22, 23, 24, 27, 28, 39, 40, 41, 42, 43, 45, 48, 49, 262, 263, 265, 266,
          267, 269},
         32},
        {{258, 260, 261}, -1},
    };
    for (const auto& row : rows) {
        for (const uint32_t id : row.ids) {
            SCOPED_TRACE(id);
            EXPECT_EQ(drv_.GetStatus(handle, id, nullptr, 0), row.size);
        }
    }
    for (const uint32_t id : {1u, 4u, 12u, 29u, 36u, 37u, 54u, 264u, 268u, 270u}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(drv_.GetStatus(handle, id, nullptr, 0), -1);
        EXPECT_EQ(drv_.GetLastError(handle), TAVLDRV_ERROR_UNSUPPORTED_STATUS);
    }
}

// A refused set leaves the device mode as it was and zeroes the caller's report, whatever refused
// it: the handler, the model's constraint on the main setting, a missing record or handler.
TEST_F(StatusItems, RefusalsRollBack) {
    TAVLDrvHandle* handle = Enable();
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(Set(handle, 9, {1, 3}), 0);
    const struct {
        const char* what;
        uint32_t id;
        Record record;
        bool nullRecord;
        int error;
    } rows[] = {
        {"copies over the limit", 9, {1, 5000}, false, kErrorNotAllowed},
        {"colour revision without its control", 46, {1, 0, 1}, false, TAVLDRV_ERROR_UNSUPPORTED_STATUS},
        {"sort type the model lacks", 19, {2, 2, 0, 0, 0, 0, 0, 1}, false, kErrorNotAllowed},
        {"no record", 9, {}, true, TAVLDRV_ERROR_MISSING_ARGUMENT},
        {"row without a set", 258, {1, 1}, false, TAVLDRV_ERROR_GENERAL},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::vector<uint8_t> before = CurrentDevMode(handle);
        Report report;
        report.fill(0xFF);
        Record record = row.record;
        EXPECT_EQ(drv_.SetStatus(handle, row.id, row.nullRecord ? nullptr : record.data(), report.data(), 0), -1);
        EXPECT_EQ(drv_.GetLastError(handle), row.error);
        EXPECT_EQ(CurrentDevMode(handle), before);
        if (row.error == kErrorNotAllowed) {
            EXPECT_EQ(report, Report{}) << "the report of a rolled-back set is zeroed";
        }
        EXPECT_EQ(GetValue(handle, 9), 3u);
    }
}

// A record of a higher version is served in the item's own version: mode 2 only answers it, any
// other mode sets with it. A lower version is accepted as it is.
TEST_F(StatusItems, SetRecordVersions) {
    TAVLDrvHandle* handle = Enable();
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(Set(handle, 6, {1, 1}), 0);
    EXPECT_EQ(Set(handle, 6, {2, 2}, nullptr, 2), 1) << "the item's version";
    EXPECT_EQ(GetValue(handle, 6), 1u) << "mode 2 sets nothing";
    EXPECT_EQ(Set(handle, 6, {2, 2}, nullptr, 1), 1);
    EXPECT_EQ(GetValue(handle, 6), 2u) << "mode 1 sets with the item's version";
    // N-up (version 2) with a version-1 record: the switch off path.
    EXPECT_EQ(Set(handle, 14, {1, 1, 0, 0, 0, 0, 0, 0}), 0);
}

// The get stamps the version it served: 0 asks for the item's own, a lower one is served as asked,
// a higher one is refused with error 6; a null record asks for the size only.
TEST_F(StatusItems, GetRecordVersions) {
    TAVLDrvHandle* handle = Enable();
    ASSERT_NE(handle, nullptr);
    const struct {
        uint32_t asked;
        int result;
        uint32_t stamped;
    } rows[] = {{0, 32, 2}, {1, 32, 1}, {2, 32, 2}, {3, -1, 0xAB}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.asked);
        Record record;
        record.fill(0xAB);
        record[0] = 0xAB;
        EXPECT_EQ(drv_.GetStatus(handle, 14, record.data(), row.asked), row.result);
        if (row.result < 0) {
            EXPECT_EQ(drv_.GetLastError(handle), kErrorVersion);
        }
        EXPECT_EQ(record[0], row.stamped);
    }
    EXPECT_EQ(drv_.GetStatus(handle, 9, nullptr, 0), 32);
    EXPECT_EQ(drv_.GetStatus(handle, 260, nullptr, 0), -1) << "an item without a get";
}

// Versions above the handle's level are refused (N-up version 2 needs level 10); below level 9 the
// handle keeps no error code while the results stay the same; below level 6 the report is 32 bytes.
TEST_F(StatusItems, LevelsBoundVersionsErrorsAndReport) {
    TAVLDrvHandle* level9 = Enable(9);
    ASSERT_NE(level9, nullptr);
    Record record{};
    EXPECT_EQ(drv_.GetStatus(level9, 14, record.data(), 2), -1);
    EXPECT_EQ(drv_.GetLastError(level9), kErrorVersion);
    EXPECT_EQ(drv_.GetStatus(level9, 14, record.data(), 0), -1) << "the item's own version needs level 10";
    EXPECT_EQ(Set(level9, 14, {2, 1, 0, 0, 0, 0, 0, 1}), -1);

    TAVLDrvHandle* level8 = EnableAt(8);
    ASSERT_NE(level8, nullptr);
    EXPECT_EQ(Set(level8, 9, {1, 5000}), -1);
    EXPECT_EQ(drv_.GetLastError(level8), -1);
    EXPECT_EQ(Set(level8, 9, {1, 4}), 0);

    TAVLDrvHandle* level5 = EnableAt(5);
    ASSERT_NE(level5, nullptr);
    Report report;
    report.fill(0xCD);
    EXPECT_EQ(Set(level5, 9, {1, 5000}, &report), -1);
    for (size_t i = 0; i < report.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(report[i], i < 32 ? 0 : 0xCD) << "only the 32 bytes of the level are touched";
    }
}

// The watermark number: the API's own watermark (256) and the stored ones by number; a number no
// watermark has is refused. The switch turns it on and off.
TEST_F(StatusItems, WatermarkNumberAndSwitch) {
    TAVLDrvHandle* handle = Enable();
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(Set(handle, 17, {1, 256, 0, 0, 0, 0, 0, 1}), 0);
    Record record{};
    ASSERT_EQ(drv_.GetStatus(handle, 17, record.data(), 0), 32);
    EXPECT_EQ(record[1], 256u);
    EXPECT_EQ(record[7], 1u);
    EXPECT_EQ(Set(handle, 17, {1, 77, 0, 0, 0, 0, 0, 1}), -1);
    EXPECT_EQ(drv_.GetLastError(handle), kErrorNotAllowed);
    ASSERT_EQ(Set(handle, 17, {1, 77, 0, 0, 0, 0, 0, 0}), 0) << "switching off tests no value";
    ASSERT_EQ(drv_.GetStatus(handle, 17, record.data(), 0), 32);
    EXPECT_EQ(record[1], 256u);
    EXPECT_EQ(record[7], 0u);
}

// Film from the bypass makes the model switch to monochrome: the media set reports the colour item
// (changed by the model's follow-up) and not itself; a set that changes nothing else reports
// nothing.
TEST_F(StatusItems, ChangeReportNamesTheItemsTheModelChanged) {
    TAVLDrvHandle* handle = Enable();
    ASSERT_NE(handle, nullptr);
    constexpr uint32_t kColour = 2, kMono = 1, kBypass = 4, kPlain = 1, kFilm = 2;
    ASSERT_EQ(Set(handle, 5, {1, kColour}), 0);
    ASSERT_EQ(Set(handle, 2, {1, kBypass}), 0);
    Report report{};
    ASSERT_EQ(Set(handle, 3, {1, kPlain}, &report), 0);
    EXPECT_EQ(report, Report{});
    ASSERT_EQ(Set(handle, 3, {1, kFilm}, &report), 0);
    EXPECT_EQ(GetValue(handle, 5), kMono);
    EXPECT_TRUE(HasReportBit(report, 5));
    EXPECT_FALSE(HasReportBit(report, 3));
    EXPECT_FALSE(HasReportBit(report, 2)) << "the source did not change";
}

// The sample model with a rule that puts the copies back to 1 once more than 50 are asked: a set
// of more copies is written, then changed by the model's follow-up and fails its read-back.
class StatusItemsReadBack : public StatusItems {
protected:
    void SetUp() override {
        StatusItems::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(EditModelDescription([](const std::string& text) {
            const std::string exclusive = "TPD_IDC_PAPER_EDIT_COPIES NULL NULL NULL CopiesAlert NULL NULL";
            const size_t at = text.find(exclusive);
            const size_t rules = text.find("*Exclusive:");
            if (at == std::string::npos || rules == std::string::npos || rules > at) return std::string();
            std::string edited = text;
            edited.replace(at, exclusive.size(), "TPD_IDC_PAPER_EDIT_COPIES NULL NULL NULL CopiesAlert OnManyCopies NULL");
            edited.insert(rules,
                          "*Judge 13=CopiesOver50: TPD_IDC_PAPER_EDIT_COPIES > 50\r\n"
                          "*Action 5=CopiesBack: { TPD_IDC_PAPER_EDIT_COPIES 1 }\r\n"
                          "*Transact 4=OnManyCopies: { {CopiesOver50 CopiesBack} }\r\n");
            return edited;
        }));
    }
    // The print method's entry in the printer's section of the settings INI.
    std::u16string StoredPrintMethod() {
        return AccessPrintMethodEntry(nullptr);
    }
    void StorePrintMethod(const char16_t* text) { AccessPrintMethodEntry(text); }

private:
    std::u16string AccessPrintMethodEntry(const char16_t* write) {
        HANDLE printer = nullptr;
        EXPECT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer, nullptr));
        PrinterContext* context = OpenPrinterContext(printer, printer, nullptr, 0x200000);
        EXPECT_NE(context, nullptr);
        WCHAR value[64] = {};
        if (context) {
            const WCHAR* section = GetPrinterSection(context);
            const WCHAR* path = GetSettingsIniPath(context);
            if (write) {
                EXPECT_TRUE(WritePrivateProfileStringW(section, u"PrnMethod", write, path));
            } else {
                GetPrivateProfileStringW(section, u"PrnMethod", u"", value, 64, path);
            }
            ClosePrinterContext(context);
            FlushContextCache(1);
        }
        ClosePrinter(printer);
        return value;
    }
};

// A set whose read-back fails is undone: the device mode as before, the report zeroed, and no store
// written (the print method, which a verified set writes to its store, keeps the stored text).
TEST_F(StatusItemsReadBack, FailedReadBackUndoesTheSetAndItsStoreWrites) {
    TAVLDrvHandle* handle = Enable();
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(Set(handle, 9, {1, 3}), 0);
    StorePrintMethod(u"kept");
    const std::vector<uint8_t> before = CurrentDevMode(handle);
    Report report;
    report.fill(0xFF);
    EXPECT_EQ(Set(handle, 9, {1, 60}, &report), -1);
    EXPECT_EQ(drv_.GetLastError(handle), kErrorNotAllowed);
    EXPECT_EQ(report, Report{});
    EXPECT_EQ(CurrentDevMode(handle), before);
    EXPECT_EQ(GetValue(handle, 9), 3u);
    EXPECT_EQ(StoredPrintMethod(), u"kept");
    ASSERT_EQ(Set(handle, 9, {1, 40}), 0);
    EXPECT_EQ(GetValue(handle, 9), 40u);
    EXPECT_NE(StoredPrintMethod(), u"kept") << "a verified set writes the print method's store";
}

// The sample model with a sort type, a margin switch and these rules: thick media hides the sort
// switch, more than 5 copies hide the sort type, N-up turned on turns the margin switch off, and
// the N-up type is offered while N-up is off.
class StatusItemsEditedModel : public StatusItems {
protected:
    void SetUp() override {
        StatusItems::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(EditModelDescription([](const std::string& model) {
            // The model's own sort type (off or by the driver) gives way to one of four types.
            std::string text = model;
            const size_t sortItem = text.find("*OpenUI *TPD_SortType:");
            const std::string sortEnd = "*CloseUI: *TPD_SortType\r\n";
            const size_t sortItemEnd = text.find(sortEnd, sortItem);
            if (sortItem == std::string::npos || sortItemEnd == std::string::npos) return std::string();
            text.erase(sortItem, sortItemEnd + sortEnd.size() - sortItem);
            const size_t judges = text.find("*Judge 1=");
            const size_t rules = text.find("*Exclusive:");
            if (judges == std::string::npos || rules == std::string::npos || rules < judges) return std::string();
            const std::string nupType = "TPD_IDC_EDIT_CHOICE_NUP_TYPE PortraitOrdersHidden PortraitOrdersHidden";
            const size_t nupRule = text.find(nupType);
            if (nupRule == std::string::npos) return std::string();
            std::string edited = text;
            edited.replace(nupRule, nupType.size(), "TPD_IDC_EDIT_CHOICE_NUP_TYPE NULL NULL");
            edited.insert(rules,
                          "*Judge 13=ThickMedia: TPD_IDC_SETUP_CHOICE_MEDIATYPE == IDS_MEDIATYPE_THICK\r\n"
                          "*Judge 14=ManyCopies: TPD_IDC_PAPER_EDIT_COPIES > 5\r\n"
                          "*Action 5=MarginOff: { TPD_IDC_EDIT_CHOICE_MARGIN 0 }\r\n"
                          "*Transact 4=OnNup: { {NupOn MarginOff} }\r\n"
                          "*Exclusive: { TPD_IDC_PAPER_CHOICE_SORT NULL ThickMedia NULL NULL NULL NULL\r\n"
                          "              TPD_SortType NULL ManyCopies NULL NULL NULL NULL\r\n"
                          "              TPD_IDC_EDIT_CHOICE_NUP NULL NULL NULL NULL OnNup NULL }\r\n");
            edited.insert(judges,
                          "*OpenUI *TPD_SortType: Numeric\r\n*NumericValue: 0 \"3 1 0 3\"\r\n*CloseUI: *TPD_SortType\r\n"
                          "*OpenUI *TPD_IDC_EDIT_CHOICE_MARGIN: Boolean\r\n*DefaultTPD_IDC_EDIT_CHOICE_MARGIN: False\r\n"
                          "*CloseUI: *TPD_IDC_EDIT_CHOICE_MARGIN\r\n");
            return edited;
        }));
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer_, nullptr));
        context_ = OpenPrinterContext(printer_, printer_, nullptr, 0x200000);
        ASSERT_NE(context_, nullptr);
    }
    void TearDown() override {
        if (context_) ClosePrinterContext(context_);
        FlushContextCache(1);
        if (printer_) ClosePrinter(printer_);
        StatusItems::TearDown();
    }
    // A setting's value in a device mode handed out by the handle.
    LONG_PTR Decode(const std::vector<uint8_t>& devmode, uint16_t setting) {
        const SettingItem* item = FindSettingItem(context_, setting);
        EXPECT_NE(item, nullptr) << setting;
        return item ? exc::DecodeStoredOptionValue(*item, devmode.data(), static_cast<uint32_t>(devmode.size())) : -1;
    }

    HANDLE printer_ = nullptr;
    PrinterContext* context_ = nullptr;
};

// Item 19 while the model hides the sort switch: a record that turns sorting off is refused; one
// that keeps it on goes on unless the sort type is hidden too.
TEST_F(StatusItemsEditedModel, SortWithItsSwitchHidden) {
    TAVLDrvHandle* handle = Enable();
    ASSERT_NE(handle, nullptr);
    constexpr uint32_t kThick = 257, kPlain = 1;
    ASSERT_EQ(Set(handle, 3, {1, kThick}), 0);
    EXPECT_EQ(Set(handle, 19, {2, 1, 0, 0, 0, 0, 0, 0}), -1);
    EXPECT_EQ(drv_.GetLastError(handle), kErrorNotAllowed);
    ASSERT_EQ(Set(handle, 19, {2, 2, 0, 0, 0, 0, 0, 1}), 0);
    EXPECT_EQ(GetValue(handle, 19), 2u);
    ASSERT_EQ(Set(handle, 9, {1, 6}), 0);
    EXPECT_EQ(Set(handle, 19, {2, 3, 0, 0, 0, 0, 0, 1}), -1) << "the sort type is hidden as well";
    EXPECT_EQ(drv_.GetLastError(handle), kErrorNotAllowed);
    ASSERT_EQ(Set(handle, 3, {1, kPlain}), 0);
    EXPECT_EQ(Set(handle, 19, {2, 3, 0, 0, 0, 0, 0, 1}), 0) << "a shown switch is not judged by its type";
    EXPECT_EQ(GetValue(handle, 19), 3u);
}

// N-up set while the margin switch is on: the model turns the margin switch off, and the shift and
// the header and footer switches are cleared with it.
TEST_F(StatusItemsEditedModel, MarginTurnedOffByTheModelResetsTheShift) {
    TAVLDrvHandle* handle = Enable();
    ASSERT_NE(handle, nullptr);
    constexpr uint16_t kMargin = 67, kShiftY = 97, kDate = 100, kPage = 101, kText = 102;
    for (const uint16_t setting : {kMargin, kDate, kPage, kText}) SetItemValue(context_, setting, 1);
    SetItemValue(context_, kShiftY, 240);
    const DriverDevMode* caller = GetContextDevMode(context_);
    std::vector<uint8_t> merged(GetFullDevModeSize());
    ASSERT_EQ(drv_.GetDevmodeEx(handle, 8, merged.data(), caller->bytes, nullptr), static_cast<int>(merged.size()));
    for (const uint16_t setting : {kMargin, kDate, kPage, kText}) EXPECT_EQ(Decode(merged, setting), 1) << setting;
    ASSERT_EQ(Decode(merged, kShiftY), 240);

    ASSERT_EQ(Set(handle, 14, {1, 1, 0, 0, 0, 0, 0, 1}), 0);
    const std::vector<uint8_t> after = CurrentDevMode(handle);
    for (const uint16_t setting : {kMargin, kShiftY, kDate, kPage, kText}) EXPECT_EQ(Decode(after, setting), 0) << setting;
}

}  // namespace
}  // namespace tavl::test
