// FormatMessageW from the system: the message table of the common Windows error codes.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/base/kernel32.h"
#include "platform/resources/resources.h"
#include "platform/base/wide_string.h"

namespace {

// The system's texts of the codes this machine reports, sorted by code.
struct SystemMessageRow {
    // The search key of FindSystemMessage, so each row's code must be greater than the one before.
    DWORD code;
    // Held without a line ending, which FormatMessageW appends.
    const char16_t* text;
};
// A new row goes in at its numeric place, not at the end. A code with no row, such as 7, makes
// FormatMessageW fail with ERROR_MR_MID_NOT_FOUND.
constexpr SystemMessageRow kSystemMessages[] = {
    {0, u"The operation completed successfully."},
    {1, u"Incorrect function."},
    {2, u"The system cannot find the file specified."},
    {3, u"The system cannot find the path specified."},
    {4, u"The system cannot open the file."},
    {5, u"Access is denied."},
    {6, u"The handle is invalid."},
    {8, u"Not enough memory resources are available to process this command."},
    {11, u"An attempt was made to load a program with an incorrect format."},
    {13, u"The data is invalid."},
    {14, u"Not enough memory resources are available to complete this operation."},
    {18, u"There are no more files."},
    {19, u"The media is write protected."},
    {32, u"The process cannot access the file because it is being used by another process."},
    {38, u"Reached the end of the file."},
    {50, u"The request is not supported."},
    {80, u"The file exists."},
    {87, u"The parameter is incorrect."},
    {112, u"There is not enough space on the disk."},
    {120, u"This function is not supported on this system."},
    {122, u"The data area passed to a system call is too small."},
    {123, u"The filename, directory name, or volume label syntax is incorrect."},
    {126, u"The specified module could not be found."},
    {127, u"The specified procedure could not be found."},
    {145, u"The directory is not empty."},
    {183, u"Cannot create a file when that file already exists."},
    {206, u"The filename or extension is too long."},
    {223, u"The file size exceeds the limit allowed and cannot be saved."},
    {234, u"More data is available."},
    {259, u"No more data is available."},
    {267, u"The directory name is invalid."},
    {288, u"Attempt to release mutex not owned by caller."},
    {1008, u"An attempt was made to reference a token that does not exist."},
    {1314, u"A required privilege is not held by the client."},
    {1460, u"This operation returned because the timeout period expired."},
    {1797, u"The printer driver is unknown."},
    {1801, u"The printer name is invalid."},
    {1802, u"The printer already exists."},
    {1805, u"The environment specified is invalid."},
    {1812, u"The specified image file did not contain a resource section."},
    {1813, u"The specified resource type cannot be found in the image file."},
    {1814, u"The specified resource name cannot be found in the image file."},
    {1815, u"The specified resource language ID cannot be found in the image file."},
};

constexpr bool SortedByCode() {
    for (size_t i = 1; i < std::size(kSystemMessages); ++i) {
        // Equal neighbours fail too, so a code entered twice stops the build just as a misplaced
        // one does.
        if (kSystemMessages[i - 1].code >= kSystemMessages[i].code) return false;
    }
    return true;
}
static_assert(SortedByCode(), "system messages must be sorted by code and unique");

const char16_t* FindSystemMessage(DWORD code) {
    // The search stops at the first row whose code is not below the one sought. Code 5 stops on
    // its own row; code 7 stops on row 8, and the equality test below turns that into null. A code
    // above 1815 gives the end, which must be tested before the row is read.
    auto found = std::lower_bound(std::begin(kSystemMessages), std::end(kSystemMessages), code,
                                  [](const SystemMessageRow& row, DWORD c) { return row.code < c; });
    return found != std::end(kSystemMessages) && found->code == code ? found->text : nullptr;
}

// The table is English; a neutral or default language, or English, reads it.
bool IsReadableLanguage(DWORD languageId) {
    // PRIMARYLANGID drops the sublanguage, so 0x0809 passes as 0x0409 does, while 0x0407 is
    // refused.
    return languageId == 0 || PRIMARYLANGID(languageId) == LANG_NEUTRAL ||
           PRIMARYLANGID(languageId) == LANG_ENGLISH;
}

}  // namespace

// Returns the number of characters written without the terminator, or 0 on failure. The source and
// argument list are ignored: no text in the table has an insert to fill.
extern "C" DWORD FormatMessageW(DWORD flags, LPCVOID, DWORD messageId, DWORD languageId,
                                LPWSTR buffer, DWORD size, va_list*) {
    // A string source is refused even when the system flag is set as well. The buffer is needed in
    // allocate mode too, where it receives a pointer.
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || (flags & FORMAT_MESSAGE_FROM_STRING) || !buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!IsReadableLanguage(languageId)) {
        SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
        return 0;
    }
    const char16_t* found = FindSystemMessage(messageId);
    if (!found) {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    // The line ending counts towards the length: "Access is denied." has 17 characters, so length
    // becomes 19 and the text needs room for 20 with its terminator.
    std::u16string text = std::u16string(found) + u"\r\n";
    const DWORD length = static_cast<DWORD>(text.size());
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        // size is then the least number of characters to allocate.
        const DWORD chars = std::max(length + 1, size);
        // GPTR gives fixed, zeroed memory, so the result is a usable pointer and any room beyond
        // the text reads as zeros. For a 19-character text, size 0 allocates 20 characters and
        // size 64 allocates 64. The block passes to the caller.
        auto* block = static_cast<LPWSTR>(GlobalAlloc(GPTR, SIZE_T{chars} * sizeof(WCHAR)));
        if (!block) return 0;
        std::memcpy(block, text.c_str(), (length + 1) * sizeof(WCHAR));
        // In this mode buffer is really the address of the caller's LPWSTR variable, so the
        // pointer's own bytes are stored there, not the text.
        std::memcpy(buffer, &block, sizeof(block));
        return length;
    }
    // The size is in characters and must cover the terminator: a 19-character text is refused at
    // 19 and fits at 20. The text is not cut short, and the buffer is left as it was.
    if (size < length + 1) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, text.c_str(), (length + 1) * sizeof(WCHAR));
    return length;
}
