// The file-dialog kinds as a table.
#include "ui2k/subdialogs/file_dialog_pages.h"

#include "platform/base/wide_string.h"

namespace tavl {
namespace {

constexpr uint16_t kOverlayPage = 1034;
constexpr uint16_t kStampPictureControl = 2439;
constexpr uint16_t kOverlayFileControl = 2456;
constexpr uint16_t kSettingOverlayPath = 869;  // wdmOvlPath

// FindFileDialogKind takes the first row that shares a bit with the page's kind, so row order
// matters for a page with several bits. A pattern has to start with "*.", because callers skip one
// character to get ".tst" and two to get "tst". No row names both a control and a setting for its
// path.
constexpr FileDialogKind kFileDialogKinds[] = {
    {kPageFileOpen, 5002, 376, u"*.tst", u"OpenFilePath", 0, 0, false},
    {kPageSettingsFileOpenSave, 5003, 376, u"*.tst", u"SaveFilePath", 0, 0, true},
    {kPageFileRefer, 5004, 377, u"*.bmp", u"RefFilePath", kStampPictureControl, 0, false},
    {kPagePresetSave, 5008, 433, u"*.tpo", nullptr, 0, kSettingOverlayPath, false},
    {kPagePresetRefer, 5009, 433, u"*.tpo", u"TporefPath", kOverlayFileControl, 0, false},
    {kPageFileSave, 5010, 376, u"*.tst", u"TstSavePath", 0, 0, true},
};

constexpr const WCHAR* kSettingsFilePattern = u"*.tst";
constexpr const WCHAR* kOverlayPattern = u"*.tpo";
constexpr size_t kExtensionChars = 4;  // a dot and three letters

}  // namespace

const FileDialogKind* FindFileDialogKind(const PageRecord* page) {
    if (!page) return nullptr;
    for (const FileDialogKind& row : kFileDialogKinds) {
        if (page->kind & row.kind) return &row;
    }
    return nullptr;
}

bool IsFileDialogPage(const PageRecord* page) { return FindFileDialogKind(page) != nullptr; }
bool IsPlainDialogPage(const PageRecord* page) { return !IsFileDialogPage(page); }

const WCHAR* GetFileDialogPattern(const PageRecord* page) {
    if (const FileDialogKind* row = FindFileDialogKind(page)) return row->pattern;
    // A page without a row, even a null one, still gets a pattern: "*.tpo" for page 1034,
    // otherwise "*.tst".
    return page && page->pageId == kOverlayPage ? kOverlayPattern : kSettingsFilePattern;
}

bool HasPageExtension(const PageRecord* page, const WCHAR* path) {
    if (!path) return false;
    const size_t length = WideLength(path);
    // Keeps the subtraction below from wrapping around on a path shorter than an extension.
    if (length < kExtensionChars) return false;
    const WCHAR* extension = GetFileDialogPattern(page) + 1;  // the pattern without its asterisk
    // For "C:\a.TST" the length is 8, so the comparison starts at index 4 with ".TST" and matches
    // ".tst".
    return WideCompareNoCaseN(path + length - kExtensionChars, extension, kExtensionChars) == 0;
}

const WCHAR* GetRememberedPathKey(const PageRecord* page) {
    const FileDialogKind* row = FindFileDialogKind(page);
    return row ? row->folderKey : nullptr;
}

}  // namespace tavl
