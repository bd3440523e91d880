// The pieces of a wide path: file-name part, extension, and extension replacement.
#include "common/base/path_pieces.h"

#include <string>

#include "common/context/printer_context.h"
#include "platform/base/wide_string.h"

namespace tavl {

bool IsFullPath(const WCHAR* path) { return path && path[0] != 0 && path[1] == u':'; }

const WCHAR* FindFileNamePart(const WCHAR* path) {
    if (!path) return nullptr;
    const WCHAR* backslash = WideFindLastChar(path, u'\\');
    return backslash ? backslash + 1 : path;
}

WCHAR* FindFileNamePart(WCHAR* path) {
    return const_cast<WCHAR*>(FindFileNamePart(static_cast<const WCHAR*>(path)));
}

const WCHAR* FindFileExtension(const WCHAR* path, int* length) {
    if (length) *length = 0;
    if (!path) return nullptr;
    const WCHAR* name = FindFileNamePart(path);
    if (*name == 0) return path;
    const WCHAR* dot = WideFindLastChar(name, u'.');
    if (!dot) return name;
    if (length) *length = static_cast<int>(WideLength(dot + 1));
    return dot + 1;
}

bool HasShortExtension(const WCHAR* path) {
    if (!path) return false;
    const WCHAR* name = FindFileNamePart(path);
    const WCHAR* firstDot = WideFindChar(name, u'.');
    if (!firstDot || firstDot == name) return false;
    int length = 0;
    FindFileExtension(path, &length);
    return length >= 1 && length <= 3;
}

bool ReplaceFileExtension(WCHAR* destination, const WCHAR* path, const WCHAR* extension) {
    if (!destination || !path || !extension || path[0] == 0) return false;
    const WCHAR* position = FindFileExtension(path, nullptr);
    std::u16string result(path, static_cast<size_t>(position - path));
    result += extension;
    if (result.size() >= kPathChars) return false;
    WideCopyN(destination, kPathChars, result.c_str());
    return true;
}

bool MakeQualityFilePath(WCHAR* destination, const WCHAR* path) {
    return ReplaceFileExtension(destination, path, u"tsq");
}

}  // namespace tavl
