// The page table of the model: every property page, sub-dialog and file dialog in table order.
//
// The control rows come from the control list (page_controls.inc), from which the dialog templates of
// the language resource DLLs are built too; each page's count here must agree with that list.
#include <array>
#include <iterator>

#include "common/model_tables/page_controls.h"
#include "common/model_tables/page_table.h"

namespace tavl {
namespace {

// {page id, option key, kind, key name, string base, controls, control count, window}
constexpr PageRecord kPageRows[] = {
    {1001, 222, kPageDocumentSheet, "TPD_IDD_SETUP", 20001, nullptr, 29, nullptr},
    {1002, 223, kPageDocumentSheet, "TPD_IDD_PAPER", 21501, nullptr, 39, nullptr},
    {1003, 224, kPageDocumentSheet, "TPD_IDD_EDIT", 22001, nullptr, 29, nullptr},
    {1004, 225, kPageDocumentSheet, "TPD_IDD_UTILITY", 23001, nullptr, 10, nullptr},
    {1005, 226, kPageDeviceSheet, "TPD_IDD_OPTION", 24001, nullptr, 17, nullptr},
    {1011, 227, kPageSubDialog, "TPD_IDD_DIALOG_INIT", 20701, nullptr, 37, nullptr},
    {1012, 228, kPageSubDialog, "TPD_IDD_MAINTENANCE", 20201, nullptr, 14, nullptr},
    {1021, 229, kPageSubDialog, "TPD_IDD_DIALOG_ROTATION", 20801, nullptr, 8, nullptr},
    {1022, 230, kPageSubDialog, "TPD_IDD_DIALOG_UNIT", 20901, nullptr, 6, nullptr},
    {1023, 231, kPageSubDialog, "TPD_IDD_DIALOG_FREESIZE", 21001, nullptr, 40, nullptr},
    {1024, 232, kPageSubDialog, "TPD_IDD_DIALOG_FREESIZE_INPUT", 21701, nullptr, 37, nullptr},
    {1031, 233, kPageSubDialog, "TPD_IDD_DIALOG_SCALE", 21601, nullptr, 13, nullptr},
    {1014, 234, kPageNestedSheet, "TPD_IDD_DIALOG_USER_PQC", 20401, nullptr, 36, nullptr},
    {1015, 235, kPageNestedSheet, "TPD_IDD_DIALOG_USER_BALANCE", 20501, nullptr, 20, nullptr},
    {1016, 236, kPageNestedSheet, "TPD_IDD_DIALOG_USER_OTHERS", 20601, nullptr, 10, nullptr},
    {1032, 237, kPageSubDialog, "TPD_IDD_DIALOG_STAMP_CHAR", 22401, nullptr, 32, nullptr},
    {1033, 238, kPageSubDialog, "TPD_IDD_DIALOG_STAMP_IMAGE", 22501, nullptr, 19, nullptr},
    {1034, 239, kPageSubDialog, "TPD_IDD_DIALOG_OVERLAY", 22701, nullptr, 12, nullptr},
    {1035, 240, kPageSubDialog, "TPD_IDD_DIALOG_MARGIN", 22601, nullptr, 50, nullptr},
    {1036, 241, kPageSubDialog, "TPD_IDD_DIALOG_INPUT_HFSTRING", 0, nullptr, 5, nullptr},
    {1025, 242, kPageSubDialog, "TPD_IDD_DIALOG_TIMER", 21101, nullptr, 17, nullptr},
    {1026, 243, kPageSubDialog, "TPD_IDD_DIALOG_GAMMA", 21201, nullptr, 20, nullptr},
    {1013, 244, kPageSubDialog, "TPD_IDD_DIALOG_SAVE_PRESET", 20101, nullptr, 6, nullptr},
    {1040, 245, kPageSubDialog, "TPD_IDD_DIALOG_VERSION", 0, nullptr, 17, nullptr},
    {2000, 246, kPageSubDialog, "TPD_IDD_DIALOG_HIDDEN_FUNC", 0, nullptr, 3, nullptr},
    {4000, 247, kPageSubDialog, "TPD_IDD_DLG_STATUS", 0, nullptr, 1, nullptr},
    {4001, 248, kPageFileOpen, "TPD_FILEOPEN", 0, nullptr, 12, nullptr},
    {4002, 249, kPageSettingsFileOpenSave, "TPD_TSTOPENSAVE", 0, nullptr, 15, nullptr},
    {4003, 250, kPageFileRefer, "TPD_FILEREFER", 0, nullptr, 12, nullptr},
    {4004, 251, kPagePresetSave, "TPD_TPOSAVE", 0, nullptr, 13, nullptr},
    {4005, 252, kPagePresetRefer, "TPD_TPOREFER", 0, nullptr, 12, nullptr},
    {4006, 253, kPageFileSave, "TPD_FILESAVE", 0, nullptr, 12, nullptr},
    {25001, 254, kPageSubDialog, "TPD_IDD_DIALOG_JOBSTACKER", 0, nullptr, 5, nullptr},
};
static_assert(std::size(kPageRows) == kPageCount);

constexpr bool CountsAgreeWithControlList() {
    for (const PageRecord& page : kPageRows) {
        if (page.controlCount != CountListedControls(page.pageId)) return false;
    }
    return true;
}
static_assert(CountsAgreeWithControlList(), "a page's control count differs from the control list");

}  // namespace

// Built on first use, so a caller from another file's static initialisation finds it ready.
const PageRecord* GetPageRows() {
    static const std::array<PageRecord, kPageCount> rows = [] {
        std::array<PageRecord, kPageCount> built{};
        for (size_t i = 0; i < kPageCount; ++i) {
            built[i] = kPageRows[i];
            // The template lends its read-only rows as non-const pointers, as the context template does.
            built[i].controls = const_cast<ControlRecord*>(GetPageControls(kPageRows[i].pageId).data());
        }
        return built;
    }();
    return rows.data();
}

}  // namespace tavl
