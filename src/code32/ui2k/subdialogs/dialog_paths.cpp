// Bounded path work of the file dialogs.
#include "ui2k/subdialogs/dialog_paths.h"

#include <algorithm>

#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

// Cuts, joins, splits and compares paths for the file dialogs, checking lengths before characters
// are copied into a fixed buffer. BoundedLength does the measuring, and a result of limit + 1
// means too long. SplitSelectedFiles builds the paths of a multiple selection through
// JoinFolderAndName, so the same limit holds there.
constexpr size_t kDriveRootBackslash = 2;  // "C:\"

// The length of text when it is at most limit characters; limit + 1 otherwise.
size_t BoundedLength(const WCHAR* text, size_t limit) {
    // With limit 259, a text of 300 characters is read no further than index 259 and gives 260.
    size_t length = 0;
    while (length <= limit && text[length]) ++length;
    return length;
}

}  // namespace

bool CopyFolderOfPath(const WCHAR* path, WCHAR* folder, size_t capacity) {
    if (!folder || capacity == 0) return false;
    // The output is cleared before the input is read, so the two must not share a buffer.
    folder[0] = 0;
    if (!path) return false;
    const size_t length = BoundedLength(path, kMaxDialogPathChars);
    if (length > kMaxDialogPathChars) return false;
    const std::u16string_view text(path, length);
    // "C:\a\b.txt" is cut at index 4 to "C:\a"; "C:\b.txt" is cut at 2 and extended to "C:\". A
    // lone leading backslash, as in "\b.txt", gives an empty folder and still true.
    size_t end = text.find_last_of(u'\\');
    if (end == std::u16string_view::npos) {
        end = length;
    } else if (end == kDriveRootBackslash) {
        end = kDriveRootBackslash + 1;
    }
    if (end + 1 > capacity) return false;
    std::copy_n(path, end, folder);
    folder[end] = 0;
    return true;
}

bool JoinFolderAndName(const WCHAR* folder, const WCHAR* name, WCHAR* path, size_t capacity) {
    if (!path || capacity == 0) return false;
    path[0] = 0;
    if (!folder || !name) return false;
    const size_t folderLength = BoundedLength(folder, kMaxDialogPathChars);
    const size_t nameLength = BoundedLength(name, kMaxDialogPathChars);
    // An empty folder gets no separator, so the name is then copied alone.
    const bool separator = folderLength > 0 && folder[folderLength - 1] != u'\\';
    // "C:\a" and "b" need 4 + 1 + 1 = 6 characters and a capacity of 7. An overlong part measures
    // 260 and so fails the limit test below.
    const size_t total = folderLength + (separator ? 1 : 0) + nameLength;
    if (total > kMaxDialogPathChars || total + 1 > capacity) return false;
    WCHAR* at = std::copy_n(folder, folderLength, path);
    if (separator) *at++ = u'\\';
    at = std::copy_n(name, nameLength, at);
    *at = 0;
    return true;
}

bool SplitSelectedFiles(const WCHAR* list, size_t capacity, std::vector<std::u16string>* paths) {
    if (!list || !paths) return false;
    // A false return after this point can leave paths already gathered in the vector; use them
    // only on true.
    paths->clear();
    std::vector<std::u16string_view> strings;
    size_t at = 0;
    while (at < capacity && list[at]) {
        const size_t start = at;
        while (at < capacity && list[at]) ++at;
        if (at == capacity) return false;  // no NUL ends this string inside the buffer
        strings.emplace_back(list + start, at - start);
        // The extra one is the folder string: 17 strings are a folder and 16 names.
        if (strings.size() > kMaxSelectedFiles + 1) return false;
        ++at;
    }
    if (at >= capacity || strings.empty()) return false;  // no second NUL ends the list
    const bool single = strings.size() == 1;
    if (!single && strings.size() - 1 > kMaxSelectedFiles) return false;
    const std::u16string folder(strings.front());
    // A single string is itself the path; with several, index 0 is the folder and is skipped.
    for (size_t i = single ? 0 : 1; i < strings.size(); ++i) {
        WCHAR joined[kMaxDialogPathChars + 1];
        const std::u16string name(strings[i]);
        if (single) {
            if (name.size() > kMaxDialogPathChars) return false;
            paths->push_back(name);
            continue;
        }
        if (!JoinFolderAndName(folder.c_str(), name.c_str(), joined, std::size(joined))) return false;
        paths->emplace_back(joined);
    }
    return true;
}

bool CanOpenFile(const WCHAR* path) {
    if (!path || !path[0] || BoundedLength(path, kMaxDialogPathChars) > kMaxDialogPathChars) return false;
    // OPEN_EXISTING keeps the test from creating a file, and sharing write access lets it succeed
    // on a file another program is writing, if that program shares reading.
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

bool IsSamePath(const WCHAR* a, const WCHAR* b) {
    if (!a || !b || !a[0] || !b[0]) return false;
    WCHAR fullA[kMaxDialogPathChars + 1];
    WCHAR fullB[kMaxDialogPathChars + 1];
    const DWORD lengthA = GetFullPathNameW(a, static_cast<DWORD>(std::size(fullA)), fullA, nullptr);
    const DWORD lengthB = GetFullPathNameW(b, static_cast<DWORD>(std::size(fullB)), fullB, nullptr);
    // The call returns 0 on failure and the needed size when the buffer is too small, so both mean
    // there is no full path to compare. The comparison is of text: a short name and its long form
    // count as different.
    if (lengthA == 0 || lengthA >= std::size(fullA) || lengthB == 0 || lengthB >= std::size(fullB)) return false;
    return WideCompareNoCase(fullA, fullB) == 0;
}

}  // namespace tavl
