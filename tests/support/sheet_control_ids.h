// The pages of the property sheets and the controls on them that the sheet tests click, type into and
// read, and the page a sheet shows.
#pragma once

#include "platform/dialogs/prsht.h"
#include "platform/windows/window_control.h"

namespace tavl::test {

inline constexpr int kSetupTab = 0;
inline constexpr int kPaperTab = 1;  // the document sheet's second page, "Paper"
inline constexpr int kLayoutTab = 2;  // "Layout"
inline constexpr int kUtilityTab = 3;
inline constexpr int kInitialSettings = 2004;
inline constexpr int kPrintMethod = 2006;  // "Print method" on Setup
inline constexpr int kMonoRadio = 2019;  // "Black and white" on Setup
inline constexpr int kPresetChoice = 2023;  // "Preset name" on Setup
inline constexpr int kMaintenanceButton = 2024;  // "Maintenance" on Setup
inline constexpr int kLandscapeRadio = 2043;  // "Landscape" on Paper
inline constexpr int kOutputSize = 2050;  // "Output size" on Paper
inline constexpr int kScaleCheck = 2052;  // "Scale" on Paper
inline constexpr int kScaleEdit = 2063;  // its percentage (tdmScaleH)
inline constexpr int kCopiesEdit = 2064;  // the number of copies on Paper
inline constexpr int kStampCheck = 2087;  // "Stamp" on Layout
inline constexpr int kStampList = 2088;
inline constexpr int kEditStamp = 2089;
inline constexpr int kNewTextStamp = 2090;  // the new-stamp buttons on Layout
inline constexpr int kMarginCheck = 2094;  // "Margin" on Layout
inline constexpr int kMarginButton = 2099;  // the margin, header and footer dialog
inline constexpr int kTray1PaperCombo = 2130;  // the device sheet's tray-1 paper combo, on "Options"
inline constexpr int kMaintenanceList = 2171;  // its list of presets
inline constexpr int kStampName = 2407;  // "Name:" of the text stamp
inline constexpr int kStampText = 2409;  // "Text:" of the text stamp
inline constexpr int kDateCheck = 2468;  // "Date" of the header and footer
inline constexpr int kTextCheck = 2478;  // "Text" of the header and footer
inline constexpr int kTextForm = 2481;  // what the text is
inline constexpr int kOwnTextField = 2532;  // the text dialog's field

// The page the sheet shows now.
inline HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }

}  // namespace tavl::test
