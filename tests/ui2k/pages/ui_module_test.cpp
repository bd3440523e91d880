// The interface library keeps its own module handle at load, though the loader's start-up call
// gives none: the sheet header names it as the instance.
#include <gtest/gtest.h>

#include <vector>

#include "common/devmode/devmode_layout.h"
#include "platform/dialogs/compstui.h"
#include "platform/dialogs/prsht.h"
#include "platform/spooler/winddiui.h"
#include "ui2k/sample_printer_fixture.h"

namespace tavl {
namespace {

// The interface takes each page (and frees it, as no sheet is shown).
LONG_PTR AcceptEveryPage(HANDLE, UINT, LPARAM page, LPARAM) {
    DestroyPropertySheetPage(reinterpret_cast<HPROPSHEETPAGE>(page));
    return 1;
}

class UiModule : public test::SamplePrinter {};

TEST_F(UiModule, SheetHeaderNamesTheLoadedLibrary) {
    auto sheets = UiEntry<PFNPROPSHEETUI>("DrvDocumentPropertySheets");
    ASSERT_NE(sheets, nullptr);
    std::vector<BYTE> output(GetDevModeBufferSize(), 0);
    DOCUMENTPROPERTYHEADER document{sizeof(DOCUMENTPROPERTYHEADER), 0, printer_, Name(), nullptr,
                                    reinterpret_cast<DEVMODEW*>(output.data()), 0, DM_OUT_BUFFER};
    PROPSHEETUI_INFO info{};
    info.cbSize = sizeof info;
    info.hComPropSheet = reinterpret_cast<HANDLE>(1);
    info.pfnComPropSheet = AcceptEveryPage;
    info.lParamInit = reinterpret_cast<LPARAM>(&document);
    info.Reason = PROPSHEETUI_REASON_INIT;
    ASSERT_EQ(sheets(&info, 0), 1);
    PROPSHEETUI_INFO_HEADER header{};
    header.cbSize = sizeof header;
    info.Reason = PROPSHEETUI_REASON_GET_INFO_HEADER;
    EXPECT_EQ(sheets(&info, reinterpret_cast<LPARAM>(&header)), 1);
    EXPECT_NE(header.hInst, nullptr);
    EXPECT_EQ(header.hInst, module_) << "the handle LoadLibraryW gave";
    info.Reason = PROPSHEETUI_REASON_DESTROY;
    EXPECT_EQ(sheets(&info, 0), 1);
}

}  // namespace
}  // namespace tavl
