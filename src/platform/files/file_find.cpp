// Folder listing: FindFirstFileW, FindNextFileW and FindClose over a snapshot of the folder.
#include "files/file_find.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "files/file_attributes.h"
#include "files/file_errors.h"
#include "machine/file_paths.h"
#include "machine/host_folder_names.h"
#include "files/file_times.h"
#include "kernel/handle_table.h"
#include "platform/base/kernel32.h"
#include "security/security_objects.h"
#include "platform/base/wide_string.h"
#include "machine/windows_names.h"

namespace tavl::platform {
namespace {

bool MatchesPlainly(std::u16string_view name, std::u16string_view pattern) {
    size_t n = 0;
    size_t p = 0;
    size_t starAt = std::u16string_view::npos;
    size_t resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || WideFoldCase(pattern[p]) == WideFoldCase(name[n]))) {
            ++p;
            ++n;
        } else if (starAt != std::u16string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

// The listing behind a find handle: every matching entry, taken when the search began.
class FindObject : public KernelObject {
public:
    std::vector<WIN32_FIND_DATAW> entries;
    size_t next = 0;
};

// Describes the entry name of an open folder (never following a symbolic link); false when it
// vanished or its name does not fit.
bool DescribeEntry(int folder, const std::string& hostName, std::u16string_view name, WIN32_FIND_DATAW& data) {
    struct stat info {};
    EntryTimes times{};
    if (name.size() >= MAX_PATH || fstatat(folder, hostName.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !ReadEntryTimes(folder, hostName.c_str(), times)) {
        return false;
    }
    data = WIN32_FIND_DATAW{};
    data.dwFileAttributes = ReadAttributes({folder, hostName.c_str()}, info);
    data.ftCreationTime = times.creation;
    data.ftLastAccessTime = times.lastAccess;
    data.ftLastWriteTime = times.lastWrite;
    uint64_t size = S_ISDIR(info.st_mode) ? 0 : static_cast<uint64_t>(info.st_size);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    std::copy(name.begin(), name.end(), data.cFileName);
    return true;
}

bool SortsBefore(const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b) {
    return WideCompareNoCase(a.cFileName, b.cFileName) < 0;
}

// Lists the entries of the resolved folder that match; 0 or the Windows error. Host entries whose
// names Windows could not mean are never listed (see IsListableHostName).
DWORD ListFolder(const ResolvedPath& folder, std::u16string_view pattern, std::vector<WIN32_FIND_DATAW>& entries) {
    if (!folder.exists || !S_ISDIR(folder.info.st_mode)) return ERROR_PATH_NOT_FOUND;
    UniqueFd listed(::openat(folder.Folder(), folder.Name(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!listed.Valid()) return errno == ENOTDIR || errno == ENOENT ? ERROR_PATH_NOT_FOUND : WindowsErrorFromErrno(errno);
    if (!folder.isDriveRoot) {
        // A folder other than a drive root lists itself and its parent first, as on Windows.
        const std::pair<const char16_t*, int> dots[] = {{u".", listed.Get()}, {u"..", folder.Folder()}};
        for (const auto& [name, at] : dots) {
            WIN32_FIND_DATAW data;
            if (MatchesFilePattern(name, pattern) && DescribeEntry(at, ".", name, data)) entries.push_back(data);
        }
    }
    size_t firstNamed = entries.size();
    const bool read = ForEachListableName(listed.Get(), [&](const std::string& hostName) {
        const std::u16string name = WideFromUtf8(hostName);
        WIN32_FIND_DATAW data;
        if (MatchesFilePattern(name, pattern) && DescribeEntry(listed.Get(), hostName, name, data)) entries.push_back(data);
        return true;
    });
    if (!read) return WindowsErrorFromErrno(errno);
    std::sort(entries.begin() + static_cast<std::ptrdiff_t>(firstNamed), entries.end(), SortsBefore);
    return entries.empty() ? ERROR_FILE_NOT_FOUND : 0;
}

}  // namespace

bool MatchesFilePattern(std::u16string_view name, std::u16string_view pattern) {
    if (MatchesPlainly(name, pattern)) return true;
    return pattern.ends_with(u".*") && name.find(u'.') == std::u16string_view::npos &&
           MatchesPlainly(name, pattern.substr(0, pattern.size() - 2));
}

}  // namespace tavl::platform

using namespace tavl::platform;

extern "C" {

// Starts listing the entries of a folder whose names match the last component of pattern ('*'
// and '?', without regard to case); fills data with the first. INVALID_HANDLE_VALUE with
// ERROR_FILE_NOT_FOUND when nothing matches, ERROR_PATH_NOT_FOUND when the folder is missing.
// Symbolic links are listed as entries of their own and never entered.
HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
    if (!pattern || !data) return FailWith(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    std::u16string text(pattern);
    size_t split = text.find_last_of(u"\\/");
    if (split == std::u16string::npos) return FailWith(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
    std::u16string namePattern = text.substr(split + 1);
    std::u16string folderText = text.substr(0, split + 1);
    std::u16string_view checked = namePattern;
    std::u16string withoutWildcards;
    std::remove_copy_if(checked.begin(), checked.end(), std::back_inserter(withoutWildcards),
                        [](char16_t c) { return c == u'*' || c == u'?'; });
    if (HasInvalidNameCharacter(withoutWildcards)) return FailWith(ERROR_INVALID_NAME, INVALID_HANDLE_VALUE);

    ResolvedPath folder;
    if (DWORD error = ResolvePath(folderText.c_str(), folder, FinalLink::Follow)) return FailWith(error, INVALID_HANDLE_VALUE);
    if (DWORD error = CheckObjectAccess(folder, kRightListFolder)) return FailWith(error, INVALID_HANDLE_VALUE);
    if (namePattern.empty()) return FailWith(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
    auto find = std::make_shared<FindObject>();
    if (DWORD error = ListFolder(folder, namePattern, find->entries)) return FailWith(error, INVALID_HANDLE_VALUE);
    *data = find->entries[find->next++];
    return RegisterHandle(std::move(find));
}

// The next entry of a listing; FALSE with ERROR_NO_MORE_FILES after the last.
BOOL FindNextFileW(HANDLE handle, LPWIN32_FIND_DATAW data) {
    std::shared_ptr<FindObject> find = LookupHandle<FindObject>(handle);
    if (!find) return FailWith(ERROR_INVALID_HANDLE, FALSE);
    if (!data) return FailWith(ERROR_INVALID_PARAMETER, FALSE);
    if (find->next >= find->entries.size()) return FailWith(ERROR_NO_MORE_FILES, FALSE);
    *data = find->entries[find->next++];
    return TRUE;
}

// Ends a listing; ERROR_INVALID_HANDLE for anything but a find handle.
BOOL FindClose(HANDLE handle) {
    if (!LookupHandle<FindObject>(handle) || !UnregisterHandle(handle)) return FailWith(ERROR_INVALID_HANDLE, FALSE);
    return TRUE;
}

}  // extern "C"
