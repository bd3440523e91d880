// The page table of the model: every property page, sub-dialog and file dialog in table order.
//
// The control arrays are not authored yet: every page has no controls until they are.
#include <iterator>

#include "common/page_table.h"

namespace tavl {
namespace {

// {page id, option key, kind, key name, string base, controls, control count, window}
constexpr PageRecord kPageRows[] = {
    {1001, 222, kPageDocumentSheet, "TPD_IDD_SETUP", 20001, nullptr, 0, nullptr},
    {1002, 223, kPageDocumentSheet, "TPD_IDD_PAPER", 21501, nullptr, 0, nullptr},
    {1003, 224, kPageDocumentSheet, "TPD_IDD_EDIT", 22001, nullptr, 0, nullptr},
    {1004, 225, kPageDocumentSheet, "TPD_IDD_UTILITY", 23001, nullptr, 0, nullptr},
    {1005, 226, kPageDeviceSheet, "TPD_IDD_OPTION", 24001, nullptr, 0, nullptr},
    {1011, 227, kPageSubDialog, "TPD_IDD_DIALOG_INIT", 20701, nullptr, 0, nullptr},
    {1012, 228, kPageSubDialog, "TPD_IDD_MAINTENANCE", 20201, nullptr, 0, nullptr},
    {1021, 229, kPageSubDialog, "TPD_IDD_DIALOG_ROTATION", 20801, nullptr, 0, nullptr},
    {1022, 230, kPageSubDialog, "TPD_IDD_DIALOG_UNIT", 20901, nullptr, 0, nullptr},
    {1023, 231, kPageSubDialog, "TPD_IDD_DIALOG_FREESIZE", 21001, nullptr, 0, nullptr},
    {1024, 232, kPageSubDialog, "TPD_IDD_DIALOG_FREESIZE_INPUT", 21701, nullptr, 0, nullptr},
    {1031, 233, kPageSubDialog, "TPD_IDD_DIALOG_SCALE", 21601, nullptr, 0, nullptr},
    {1014, 234, kPageNestedSheet, "TPD_IDD_DIALOG_USER_PQC", 20401, nullptr, 0, nullptr},
    {1015, 235, kPageNestedSheet, "TPD_IDD_DIALOG_USER_BALANCE", 20501, nullptr, 0, nullptr},
    {1016, 236, kPageNestedSheet, "TPD_IDD_DIALOG_USER_OTHERS", 20601, nullptr, 0, nullptr},
    {1032, 237, kPageSubDialog, "TPD_IDD_DIALOG_STAMP_CHAR", 22401, nullptr, 0, nullptr},
    {1033, 238, kPageSubDialog, "TPD_IDD_DIALOG_STAMP_IMAGE", 22501, nullptr, 0, nullptr},
    {1034, 239, kPageSubDialog, "TPD_IDD_DIALOG_OVERLAY", 22701, nullptr, 0, nullptr},
    {1035, 240, kPageSubDialog, "TPD_IDD_DIALOG_MARGIN", 22601, nullptr, 0, nullptr},
    {1036, 241, kPageSubDialog, "TPD_IDD_DIALOG_INPUT_HFSTRING", 0, nullptr, 0, nullptr},
    {1025, 242, kPageSubDialog, "TPD_IDD_DIALOG_TIMER", 21101, nullptr, 0, nullptr},
    {1026, 243, kPageSubDialog, "TPD_IDD_DIALOG_GAMMA", 21201, nullptr, 0, nullptr},
    {1013, 244, kPageSubDialog, "TPD_IDD_DIALOG_SAVE_PRESET", 20101, nullptr, 0, nullptr},
    {1040, 245, kPageSubDialog, "TPD_IDD_DIALOG_VERSION", 0, nullptr, 0, nullptr},
    {2000, 246, kPageSubDialog, "TPD_IDD_DIALOG_HIDDEN_FUNC", 0, nullptr, 0, nullptr},
    {4000, 247, kPageSubDialog, "TPD_IDD_DLG_STATUS", 0, nullptr, 0, nullptr},
    {4001, 248, kPageFileOpen, "TPD_FILEOPEN", 0, nullptr, 0, nullptr},
    {4002, 249, kPageSettingsFileOpenSave, "TPD_TSTOPENSAVE", 0, nullptr, 0, nullptr},
    {4003, 250, kPageFileRefer, "TPD_FILEREFER", 0, nullptr, 0, nullptr},
    {4004, 251, kPagePresetSave, "TPD_TPOSAVE", 0, nullptr, 0, nullptr},
    {4005, 252, kPagePresetRefer, "TPD_TPOREFER", 0, nullptr, 0, nullptr},
    {4006, 253, kPageFileSave, "TPD_FILESAVE", 0, nullptr, 0, nullptr},
    {25001, 254, kPageSubDialog, "TPD_IDD_DIALOG_JOBSTACKER", 0, nullptr, 0, nullptr},
};
// Stops the build when a row is added or removed without changing kPageCount, the length that goes
// with the bare pointer GetPageRows returns. Rows are not sorted by page id (1014 follows 1031,
// and 1013 follows 1026), so a search by id has to compare row by row. The option keys do rise by
// one per row from 222 to 254: page 1014 has key 234 and stands at index 234 - 222 = 12. A new row
// in the middle breaks that sequence unless the later keys move too.
static_assert(std::size(kPageRows) == kPageCount);

}  // namespace

// Gives the first element of a constant array that lives as long as the module, so the caller
// neither frees nor changes it. No closing row marks the end: valid indexes run from 0 to
// kPageCount - 1, the last being page 25001 at index 32. The control pointer is null and its count
// 0 in every row, so code that walks the controls must be bounded by the count.
const PageRecord* GetPageRows() { return kPageRows; }

}  // namespace tavl
