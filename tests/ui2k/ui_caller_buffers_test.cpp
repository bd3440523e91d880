// tavlui's exports with the buffers, headers and device modes their callers hand them: null, short,
// announcing more than they hold, and garbage, with tavlui loaded from the sample printer's driver
// folder as the spooler loads it. Every caller's buffer ends at an inaccessible page, so a read or
// write past it stops the test.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/compstui.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/user32.h"
#include "support/caller_devmode_cases.h"
#include "support/guarded_bytes.h"
#include "ui2k/capability_codes.h"
#include "ui2k/devmode_buffers.h"
#include "ui2k/sample_printer_fixture.h"

namespace tavl::test {
namespace {

using DocumentPropertiesEntry = LONG (*)(HWND, HANDLE, LPWSTR, DEVMODEW*, DEVMODEW*, DWORD);
using DocumentPropertySheetsEntry = LONG (*)(PROPSHEETUI_INFO*, LPARAM);
using DevicePropertySheetsEntry = LONG (*)(PROPSHEETUI_INFO*, LPARAM);
using AdvancedDocumentPropertiesEntry = LONG (*)(HWND, HANDLE, LPWSTR, DEVMODEW*, DEVMODEW*);
using DeviceCapabilitiesEntry = DWORD (*)(HANDLE, LPWSTR, WORD, void*, DEVMODEW*);
using ConvertDevModeEntry = BOOL (*)(LPWSTR, DEVMODEW*, DEVMODEW*, LONG*, DWORD);
using QueryPrintEntry = BOOL (*)(DEVQUERYPRINT_INFO*);
using PrinterEventEntry = BOOL (*)(LPWSTR, INT, DWORD, LPARAM);
using UpgradePrinterEntry = BOOL (*)(DWORD, LPBYTE);

bool IsUnwritten(const GuardedBytes& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes.data()[i] != kCallerBufferFill) return false;
    }
    return true;
}

const DEVMODEW* PublicPart(const GuardedBytes& bytes) { return bytes.As<DEVMODEW>(); }

// A wide text in a guarded buffer that holds exactly its characters and its NUL.
std::unique_ptr<GuardedBytes> GuardedWideText(const std::u16string& text) {
    return std::make_unique<GuardedBytes>(text.c_str(), (text.size() + 1) * sizeof(char16_t));
}

std::vector<std::u16string> GarbageNames() {
    return {u"", std::u16string(100000, u'P'), std::u16string(259, u'P'), std::u16string(260, u'P'),
            u"\xd800\xdfff\xfffe", u"\\\\server\\" + std::u16string(300, u'x'), u"..\\..\\..\\Windows"};
}

// Entry bytes of the lists DrvDeviceCapabilities fills; every other code writes nothing.
size_t CapabilityEntryBytes(WORD code) {
    switch (code) {
    case DC_PAPERS:
    case DC_BINS: return sizeof(WORD);
    case DC_PAPERSIZE:
    case DC_ENUMRESOLUTIONS: return 2 * sizeof(LONG);
    case DC_BINNAMES: return 24 * sizeof(WCHAR);
    case DC_FILEDEPENDENCIES:
    case DC_PAPERNAMES:
    case DC_MEDIAREADY: return 64 * sizeof(WCHAR);
    case DC_PERSONALITY: return 32 * sizeof(WCHAR);
    case DC_NUP: return sizeof(DWORD);
    case DC_MINEXTENT:
    case DC_MAXEXTENT: return sizeof(POINTS);
    default: return 0;
    }
}

class UiCallerBuffers : public SamplePrinter {
protected:
    void SetUp() override {
        SamplePrinter::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        documentProperties_ = UiEntry<DocumentPropertiesEntry>("DrvDocumentProperties");
        documentSheets_ = UiEntry<DocumentPropertySheetsEntry>("DrvDocumentPropertySheets");
        ASSERT_NE(documentProperties_, nullptr);
        ASSERT_NE(documentSheets_, nullptr);
        base_.resize(kDriverFullSize);
        ASSERT_EQ(documentProperties_(nullptr, printer_, Name(), reinterpret_cast<DEVMODEW*>(base_.data()), nullptr,
                                      DM_OUT_BUFFER),
                  IDOK);
        ASSERT_EQ(reinterpret_cast<DEVMODEW*>(base_.data())->dmOrientation, DMORIENT_PORTRAIT);
        portrait_ = base_;
        // The callers' device modes ask for landscape, so that a merge of their public part shows.
        reinterpret_cast<DEVMODEW*>(base_.data())->dmOrientation = DMORIENT_LANDSCAPE;
    }
    // The printer's settings as they were (portrait), merged from its own device mode, so that no
    // case sees what the one before it merged.
    void Reset() {
        std::vector<uint8_t> output(kDriverFullSize);
        ASSERT_EQ(documentProperties_(nullptr, printer_, Name(), reinterpret_cast<DEVMODEW*>(output.data()),
                                      reinterpret_cast<DEVMODEW*>(portrait_.data()), kInAndOut),
                  IDOK);
        ASSERT_EQ(reinterpret_cast<DEVMODEW*>(output.data())->dmOrientation, DMORIENT_PORTRAIT);
    }
    std::unique_ptr<GuardedBytes> Place(const CallerDevModeCase& row) {
        return PlaceCallerDevMode(row, base_.data(), base_.size());
    }
    // The output a merge of the row's device mode must give: the driver's own device mode (in the
    // input's layout when that is one the driver writes, else the full one), turned to landscape
    // when the caller's public part was taken.
    static void ExpectMergedOutput(const CallerDevModeCase& row, const GuardedBytes& output) {
        EXPECT_EQ(PublicPart(output)->dmSize, row.driverLayout ? row.dmSize : kDriverPublicSize);
        EXPECT_EQ(PublicPart(output)->dmDriverExtra, row.driverLayout ? row.dmDriverExtra : kDriverPrivateSize);
        if (!row.garbage) {
            EXPECT_EQ(PublicPart(output)->dmOrientation, row.publicTaken ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
        }
    }

    DocumentPropertiesEntry documentProperties_ = nullptr;
    DocumentPropertySheetsEntry documentSheets_ = nullptr;
    std::vector<uint8_t> base_;
    std::vector<uint8_t> portrait_;
};

// The document properties without a sheet, through both entry points: a caller's device mode is
// read no further than the driver's layouts hold, and the output is the driver's own device mode.
TEST_F(UiCallerBuffers, DocumentPropertiesReadNoMoreOfTheInputThanTheDriversLayoutsHold) {
    for (const CallerDevModeCase& row : kCallerDevModeCases) {
        SCOPED_TRACE(row.name);
        Reset();
        const std::unique_ptr<GuardedBytes> input = Place(row);
        GuardedBytes output(kDriverFullSize, kCallerBufferFill);
        EXPECT_EQ(documentProperties_(nullptr, printer_, Name(), output.As<DEVMODEW>(), input->As<DEVMODEW>(), kInAndOut),
                  IDOK);
        ExpectMergedOutput(row, output);

        GuardedBytes header(sizeof(DOCUMENTPROPERTYHEADER));
        auto* fields = header.As<DOCUMENTPROPERTYHEADER>();
        fields->cbSize = sizeof(DOCUMENTPROPERTYHEADER);
        fields->hPrinter = printer_;
        fields->pszPrinterName = Name();
        fields->pdmIn = input->As<DEVMODEW>();
        GuardedBytes sheetOutput(kDriverFullSize, kCallerBufferFill);
        fields->pdmOut = sheetOutput.As<DEVMODEW>();
        fields->fMode = kInAndOut;
        Reset();
        EXPECT_EQ(documentSheets_(nullptr, reinterpret_cast<LPARAM>(fields)), 1);
        EXPECT_EQ(fields->cbOut, kDriverFullSize);
        ExpectMergedOutput(row, sheetOutput);
    }
}

// Headers and outputs: a null header is refused, a header announcing any size is read within its
// own bytes, no output or mode 0 answers the size and writes nothing.
TEST_F(UiCallerBuffers, DocumentPropertiesHeadersAndOutputs) {
    EXPECT_EQ(documentSheets_(nullptr, 0), -1);
    for (const WORD announced : {WORD{0}, WORD{1}, WORD{sizeof(DOCUMENTPROPERTYHEADER)}, WORD{0xFFFF}}) {
        SCOPED_TRACE(announced);
        GuardedBytes header(sizeof(DOCUMENTPROPERTYHEADER));
        auto* fields = header.As<DOCUMENTPROPERTYHEADER>();
        fields->cbSize = announced;
        fields->hPrinter = printer_;
        fields->pszPrinterName = Name();
        fields->cbOut = 0xFFFFFFFF;
        fields->fMode = kInAndOut;
        EXPECT_EQ(documentSheets_(nullptr, reinterpret_cast<LPARAM>(fields)), static_cast<LONG>(kDriverFullSize));
        EXPECT_EQ(fields->cbOut, kDriverFullSize);
    }
    GuardedBytes output(kDriverFullSize, kCallerBufferFill);
    EXPECT_EQ(documentProperties_(nullptr, printer_, Name(), nullptr, nullptr, kInAndOut),
              static_cast<LONG>(kDriverFullSize));
    EXPECT_EQ(documentProperties_(nullptr, printer_, Name(), output.As<DEVMODEW>(), nullptr, 0),
              static_cast<LONG>(kDriverFullSize));
    EXPECT_TRUE(IsUnwritten(output));
    // An input alone, without an output buffer to write, still answers as a query does.
    const std::unique_ptr<GuardedBytes> input = Place(kCallerDevModeCases[3]);
    EXPECT_EQ(documentProperties_(nullptr, printer_, Name(), output.As<DEVMODEW>(), input->As<DEVMODEW>(), DM_IN_BUFFER),
              IDOK);
    EXPECT_TRUE(IsUnwritten(output));
    const auto advanced = UiEntry<AdvancedDocumentPropertiesEntry>("DrvAdvancedDocumentProperties");
    ASSERT_NE(advanced, nullptr);
    EXPECT_EQ(advanced(nullptr, printer_, Name(), nullptr, input->As<DEVMODEW>()), static_cast<LONG>(kDriverFullSize));
    const auto deviceSheets = UiEntry<DevicePropertySheetsEntry>("DrvDevicePropertySheets");
    ASSERT_NE(deviceSheets, nullptr);
    EXPECT_EQ(deviceSheets(nullptr, 0), -1);
}

// Capabilities merge the caller's device mode as the document properties do, and fill no more
// than the count they answer, in the entries each list has.
TEST_F(UiCallerBuffers, CapabilitiesReadTheDeviceModeAndFillTheirCountsOnly) {
    const auto capabilities = UiEntry<DeviceCapabilitiesEntry>("DrvDeviceCapabilities");
    ASSERT_NE(capabilities, nullptr);
    for (const CallerDevModeCase& row : kCallerDevModeCases) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<GuardedBytes> devmode = Place(row);
        const auto count = static_cast<LONG>(capabilities(printer_, Name(), DC_PAPERS, nullptr, devmode->As<DEVMODEW>()));
        ASSERT_GT(count, 0);
        GuardedBytes papers(static_cast<size_t>(count) * sizeof(WORD), kCallerBufferFill);
        EXPECT_EQ(static_cast<LONG>(capabilities(printer_, Name(), DC_PAPERS, papers.data(), devmode->As<DEVMODEW>())),
                  count);
    }
    for (WORD code = 0; code <= 40; ++code) {
        SCOPED_TRACE(code);
        const auto count = static_cast<LONG>(capabilities(printer_, Name(), code, nullptr, nullptr));
        const size_t entries = CapabilityEntryBytes(code) == 0 ? 0 : (code == DC_MINEXTENT || code == DC_MAXEXTENT) ? 1
                                                                : count > 0                                      ? static_cast<size_t>(count)
                                                                                                                 : 0;
        GuardedBytes output(entries * CapabilityEntryBytes(code), kCallerBufferFill);
        capabilities(printer_, Name(), code, output.data(), nullptr);
    }
}

// Conversions: the input is read no further than the driver's layouts hold, the output is written
// only as far as both its announced sizes and the caller's size allow, and a missing or short size
// is refused.
TEST_F(UiCallerBuffers, ConversionsStayWithinTheirBuffers) {
    const auto convert = UiEntry<ConvertDevModeEntry>("DrvConvertDevMode");
    ASSERT_NE(convert, nullptr);
    for (const CallerDevModeCase& row : kCallerDevModeCases) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<GuardedBytes> input = Place(row);
        GuardedBytes output(kDriverFullSize, kCallerBufferFill);
        output.Put<WORD>(offsetof(DEVMODEW, dmSize), WORD{kDriverPublicSize});
        output.Put<WORD>(offsetof(DEVMODEW, dmDriverExtra), WORD{kDriverPrivateSize});
        LONG size = static_cast<LONG>(kDriverFullSize);
        convert(Name(), input->As<DEVMODEW>(), output.As<DEVMODEW>(), &size, CDM_CONVERT);
    }
    // An output announcing more than this driver writes is never written.
    const std::unique_ptr<GuardedBytes> input = Place(kCallerDevModeCases[0]);
    for (const WORD extra : {WORD{1017}, WORD{65535}}) {
        SCOPED_TRACE(extra);
        GuardedBytes output(kDriverFullSize, kCallerBufferFill);
        output.Put<WORD>(offsetof(DEVMODEW, dmSize), WORD{kDriverPublicSize});
        output.Put<WORD>(offsetof(DEVMODEW, dmDriverExtra), extra);
        LONG size = LONG{0x7FFFFFFF};
        EXPECT_FALSE(convert(Name(), input->As<DEVMODEW>(), output.As<DEVMODEW>(), &size, CDM_CONVERT));
        output.Put<WORD>(offsetof(DEVMODEW, dmSize), WORD{kCallerBufferFill | kCallerBufferFill << 8});
        output.Put<WORD>(offsetof(DEVMODEW, dmDriverExtra), WORD{kCallerBufferFill | kCallerBufferFill << 8});
        EXPECT_TRUE(IsUnwritten(output));
    }
    for (const DWORD mode : {DWORD{CDM_DRIVER_DEFAULT}, DWORD{CDM_CONVERT351}}) {
        SCOPED_TRACE(mode);
        EXPECT_FALSE(convert(Name(), input->As<DEVMODEW>(), nullptr, nullptr, mode));
        GuardedBytes shortOutput(kDriverFullSize - 1, kCallerBufferFill);
        LONG size = static_cast<LONG>(shortOutput.size()) - (mode == CDM_CONVERT351 ? 48 : 0);
        EXPECT_FALSE(convert(Name(), input->As<DEVMODEW>(), shortOutput.As<DEVMODEW>(), &size, mode));
        EXPECT_TRUE(IsUnwritten(shortOutput));
        LONG none = 0;
        EXPECT_FALSE(convert(Name(), input->As<DEVMODEW>(), nullptr, &none, mode));
        EXPECT_GT(none, 0);
    }
}

// The form check of a job: a null or any-sized information record, with every device mode.
TEST_F(UiCallerBuffers, FormCheckReadsTheDeviceModeWithinTheDriversLayouts) {
    const auto query = UiEntry<QueryPrintEntry>("DevQueryPrintEx");
    ASSERT_NE(query, nullptr);
    EXPECT_FALSE(query(nullptr));
    for (const CallerDevModeCase& row : kCallerDevModeCases) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<GuardedBytes> devmode = Place(row);
        for (const WORD announced : {WORD{0}, WORD{sizeof(DEVQUERYPRINT_INFO)}, WORD{0xFFFF}}) {
            GuardedBytes info(sizeof(DEVQUERYPRINT_INFO));
            auto* fields = info.As<DEVQUERYPRINT_INFO>();
            fields->cbSize = announced;
            fields->Level = 1;
            fields->hPrinter = printer_;
            fields->pDevMode = devmode->As<DEVMODEW>();
            GuardedBytes error(256 * sizeof(WCHAR), kCallerBufferFill);
            fields->pszErrorStr = error.As<WCHAR>();
            fields->cchErrorStr = 256;
            EXPECT_TRUE(query(fields));
        }
    }
}

// Printer names of any length and characters for the printer events and the upgrade, and upgrade
// records that are missing or of another level.
TEST_F(UiCallerBuffers, EventsAndUpgradesTakeAnyName) {
    const auto event = UiEntry<PrinterEventEntry>("DrvPrinterEvent");
    const auto upgrade = UiEntry<UpgradePrinterEntry>("DrvUpgradePrinter");
    ASSERT_NE(event, nullptr);
    ASSERT_NE(upgrade, nullptr);
    EXPECT_FALSE(upgrade(1, nullptr));
    EXPECT_FALSE(upgrade(0xFFFFFFFF, nullptr));
    for (const std::u16string& name : GarbageNames()) {
        SCOPED_TRACE(name.size());
        const std::unique_ptr<GuardedBytes> text = GuardedWideText(name);
        for (const INT code : {PRINTER_EVENT_CONFIGURATION_CHANGE, PRINTER_EVENT_ADD_CONNECTION,
                               PRINTER_EVENT_DELETE_CONNECTION, PRINTER_EVENT_INITIALIZE, PRINTER_EVENT_DELETE, INT_MAX}) {
            event(text->As<WCHAR>(), code, 0, 0);
        }
        GuardedBytes info(sizeof(DRIVER_UPGRADE_INFO_1));
        info.As<DRIVER_UPGRADE_INFO_1>()->pPrinterName = text->As<WCHAR>();
        info.As<DRIVER_UPGRADE_INFO_1>()->pOldDriverDirectory = text->As<WCHAR>();
        EXPECT_FALSE(upgrade(1, info.data()));
        EXPECT_FALSE(upgrade(2, info.data()));
    }
}

}  // namespace
}  // namespace tavl::test
