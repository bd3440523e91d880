// The in-memory INI buffer of settings files.
#include "common/ini/ini_buffer.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "common/base/load_status.h"
#include "common/files/file_ops.h"
#include "common/ini/ini_access.h"
#include "common/ini/ini_section_text.h"
#include "common/ini/ini_text.h"
#include "common/base/owned_handles.h"
#include "common/base/path_pieces.h"
#include "platform/base/win32.h"

// The in-memory INI buffer: whole-file reads, key lookups from a remembered position, section
// text built in memory and the one-rewrite section replacement.

namespace tavl {
namespace {

constexpr size_t kSectionNameBytes = 521;
constexpr size_t kIntegerChars = 12;  // "-2147483648" and its terminator

// The ANSI form of a wide text (empty for null).
std::string ToAnsi(const WCHAR* text) {
    if (!text || !*text) return {};
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1) return {};
    std::string ansi(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, ansi.data(), bytes, nullptr, nullptr);
    ansi.resize(static_cast<size_t>(bytes - 1));
    return ansi;
}

// A writer holding the file refuses a whole read for as long as its write takes; the read is tried
// again this many times, this many milliseconds apart, before it fails.
constexpr int kSharedReadTries = 100;
constexpr DWORD kSharedReadPause = 10;

// Opens path to read it whole, sharing only reading: no writer changes the file while it is read
// (a profile write waits for the handle to go, or fails). A write under way refuses the open with
// ERROR_SHARING_VIOLATION; the open is tried again while that lasts, a bounded number of times.
FileHandle OpenForWholeRead(const WCHAR* path, DWORD creation) {
    for (int attempt = 1;; ++attempt) {
        FileHandle file(
            CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file || GetLastError() != ERROR_SHARING_VIOLATION || attempt == kSharedReadTries) return file;
        Sleep(kSharedReadPause);
    }
}

// Reads a whole file into a new zero-terminated block; its length goes to *length. Null when the
// size cannot be taken, is over maxBytes (*tooLarge set then), the block cannot be had or the read
// fails. The size is taken through the handle read from, and no more than it is read.
char* ReadOpenFile(HANDLE file, size_t* length, size_t maxBytes, bool* tooLarge = nullptr) {
    LONG high = 0;
    const DWORD size = SetFilePointer(file, 0, &high, FILE_END);
    if ((size == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) || size == 0xFFFFFFFFu) return nullptr;
    if (high != 0 || size > maxBytes) {
        if (tooLarge) *tooLarge = true;
        return nullptr;
    }
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) != 0) return nullptr;
    MemoryBlock<char[]> block = AllocArrayBlock<char>(static_cast<size_t>(size) + 1);
    if (!block) return nullptr;
    if (size != 0 && ReadFileExact(file, block.get(), size) < 0) return nullptr;
    *length = size;
    return block.release();
}

// The file the new content of path is written to before it replaces path: path with its last
// character changed, so that it lies in the same folder and is never longer than path itself.
std::u16string TemporaryPathFor(const WCHAR* path) {
    std::u16string temporary(path);
    if (!temporary.empty()) temporary.back() = temporary.back() == u'~' ? u'$' : u'~';
    return temporary;
}

// Replaces the section through the profile writer, which puts the file's new version in place whole
// or leaves the old one (a new file exchanged in, or an in-place write of the file's end with an undo
// record that the next profile call plays back, all under the file's lock that every profile call
// takes) and needs only the right to write the file: the way to rewrite a file the user may write
// but not delete. The lines of newText after its header line become the section's lines.
bool ReplaceSectionThroughProfile(const WCHAR* path, const WCHAR* section, const char* newText, size_t length) {
    if (length > static_cast<size_t>(INT32_MAX)) return false;
    std::u16string text;
    if (length > 0) {
        const int chars = MultiByteToWideChar(CP_ACP, 0, newText, static_cast<int>(length), nullptr, 0);
        if (chars <= 0) return false;
        text.resize(static_cast<size_t>(chars));
        MultiByteToWideChar(CP_ACP, 0, newText, static_cast<int>(length), text.data(), chars);
    }
    std::u16string lines;
    bool first = true;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string::npos) end = text.size();
        const std::u16string_view line = std::u16string_view(text).substr(start, end - start);
        const bool header = first && !line.empty() && line.front() == u'[';
        first = false;
        if (!header && !line.empty() && line.find(u'\0') == std::u16string_view::npos) {
            lines.append(line);
            lines += u'\0';
        }
        start = end + 1;
    }
    lines += u'\0';
    for (int attempt = 1;; ++attempt) {
        if (WritePrivateProfileSectionW(section, lines.c_str(), path)) {
            WritePrivateProfileStringW(nullptr, nullptr, nullptr, path);
            return true;
        }
        if (GetLastError() != ERROR_SHARING_VIOLATION || attempt == kSharedReadTries) return false;
        Sleep(kSharedReadPause);
    }
}

// The default branch of a read: out zero-filled, then at most capacity - 1 characters of it.
uint16_t PlaceDefault(const WCHAR* defaultValue, WCHAR* out, size_t capacity) {
    std::memset(out, 0, capacity * sizeof(WCHAR));
    return static_cast<uint16_t>(WideCopyN(out, capacity, defaultValue ? defaultValue : u""));
}

// Converts count ANSI bytes into out (at most capacity - 1 characters, terminated).
uint16_t PlaceValue(const char* value, size_t count, WCHAR* out, size_t capacity) {
    if (count > capacity - 1) count = capacity - 1;
    int written = 0;
    if (count > 0) {
        written = MultiByteToWideChar(CP_ACP, 0, value, static_cast<int>(count), out,
                                      static_cast<int>(capacity - 1));
        if (written < 0) written = 0;
    }
    out[written] = 0;
    return static_cast<uint16_t>(written);
}

// Appends text at *position when it and one zero byte behind it fit into capacity.
bool AppendBytes(uint32_t* position, char* output, size_t capacity, const std::string& text) {
    if (*position >= capacity || text.size() >= capacity - *position) return false;
    std::memcpy(output + *position, text.data(), text.size());
    *position += static_cast<uint32_t>(text.size());
    return true;
}

}  // namespace

IniBuffer* LoadIniBuffer(const WCHAR* path, size_t maxBytes, DWORD* failure) {
    const auto fail = [failure](DWORD code) -> IniBuffer* {
        if (failure) *failure = code;
        return nullptr;
    };
    if (failure) *failure = NO_ERROR;
    if (!IsFullPath(path)) return fail(ERROR_INVALID_NAME);
    SettleIniFile(path);
    FileHandle file = OpenForWholeRead(path, OPEN_ALWAYS);
    if (!file) return fail(GetLastError());
    size_t length = 0;
    bool tooLarge = false;
    SetLastError(NO_ERROR);
    IniBuffer* buffer = ReadOpenFile(file.Get(), &length, maxBytes, &tooLarge);
    if (buffer) return buffer;
    // Only the block's allocation fails without an error code of its own.
    const DWORD error = GetLastError();
    return fail(tooLarge ? kErrorFileTooLarge : error != NO_ERROR ? error : ERROR_NOT_ENOUGH_MEMORY);
}

bool FreeIniBuffer(IniBuffer* buffer) {
    FreeMemory(buffer);
    return true;
}

const char* FindIniBufferSection(const WCHAR* section, const IniBuffer* buffer) {
    if (!buffer || !section) return nullptr;
    std::string name = ToAnsi(section);
    if (name.size() > kSectionNameBytes - 1) name.resize(kSectionNameBytes - 1);
    for (const char* line = buffer; *line != '\0'; line = NextIniLine(line, nullptr)) {
        if (IsIniHeaderLine(line, nullptr, name.data(), name.size())) {
            return NextIniLine(line, nullptr);
        }
    }
    return nullptr;
}

uint16_t ReadIniBufferString(const WCHAR* key, const WCHAR* defaultValue, WCHAR* out,
                             size_t capacity, const char* sectionText, uint32_t* position) {
    if (!out || capacity == 0) return 0;
    if (!sectionText) {
        if (position) *position = 0;
        return PlaceDefault(defaultValue, out, capacity);
    }
    if (!position || !key) return PlaceDefault(defaultValue, out, capacity);

    const std::string name = ToAnsi(key);
    const char* const start = sectionText + *position;
    const char* line = start;
    bool secondPass = false;
    for (;;) {
        if (*line == '\0' || *line == '[') {
            if (secondPass) {
                *position = 0;
                return PlaceDefault(defaultValue, out, capacity);
            }
            secondPass = true;
            line = sectionText;
            continue;
        }
        if (secondPass && line == start) return PlaceDefault(defaultValue, out, capacity);
        if (const char* value = MatchIniKeyLine(line, nullptr, name.data(), name.size())) {
            const size_t valueLength = IniValueLength(value, nullptr);
            *position = static_cast<uint32_t>(NextIniLine(value, nullptr) - sectionText);
            return PlaceValue(value, valueLength, out, capacity);
        }
        line = NextIniLine(line, nullptr);
    }
}

int32_t ReadIniBufferInt(const WCHAR* key, int32_t defaultValue, const char* sectionText,
                         uint32_t* position) {
    WCHAR text[kIntegerChars] = {};
    if (ReadIniBufferString(key, u"", text, kIntegerChars, sectionText, position) == 0) {
        return defaultValue;
    }
    const WCHAR* p = text;
    while (*p == u' ' || *p == u'\t') ++p;
    const bool negative = *p == u'-';
    if (*p == u'-' || *p == u'+') ++p;
    int64_t value = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) value = value * 10 + (*p - u'0');
    return static_cast<int32_t>(negative ? -value : value);
}

bool AppendIniBufferSection(uint32_t* position, const WCHAR* section, char* output,
                            size_t capacity) {
    if (!position || !section || !output) return false;
    if (!*section) return true;
    std::string line(1, '[');
    line += ToAnsi(section);
    line += "]\r\n";
    return AppendBytes(position, output, capacity, line);
}

bool AppendIniBufferKey(uint32_t* position, const WCHAR* key, const WCHAR* value, char* output,
                        size_t capacity) {
    if (!position || !key || !output) return false;
    if (!*key) return true;
    return AppendBytes(position, output, capacity, ToAnsi(key) + "=" + ToAnsi(value) + "\r\n");
}

bool ReplaceIniFileSection(PrinterContext* context, const WCHAR* path, const WCHAR* section,
                           const char* newText, size_t length) {
    if (!context || !path || !section || !newText) return false;

    // The old content, whole (a write a killed writer left unfinished put back first): a missing
    // file (or folder) is empty; any other failure to read it, or a file larger than any INI file
    // the driver keeps, leaves the file untouched.
    SettleIniFile(path);
    MemoryBlock<char[]> oldBlock;
    size_t oldLength = 0;
    {
        FileHandle old = OpenForWholeRead(path, OPEN_EXISTING);
        if (old) {
            bool tooLarge = false;
            oldBlock.reset(ReadOpenFile(old.Get(), &oldLength, kMaxIniFileBytes, &tooLarge));
            if (tooLarge) SetLoadStatus(context, kErrorFileTooLarge);
            if (!oldBlock) return false;
        } else if (const DWORD error = GetLastError(); error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            return false;
        }
    }
    const char* oldText = oldBlock.get();
    const std::string name = ToAnsi(section);
    size_t sectionLength = 0;
    const char* oldSection =
        oldText ? FindIniSectionText(name.c_str(), oldText, oldLength, &sectionLength) : nullptr;
    const size_t beforeLength = oldSection ? static_cast<size_t>(oldSection - oldText) : oldLength;
    const char* after = oldSection ? oldSection + sectionLength : nullptr;
    const size_t afterLength = oldSection ? oldLength - beforeLength - sectionLength : 0;

    // The driver never makes a settings file larger than it reads one.
    if (length + beforeLength + afterLength > kMaxIniFileBytes) {
        SetLoadStatus(context, kErrorFileTooLarge);
        SetLastError(kErrorFileTooLarge);
        return false;
    }
    const std::u16string temporaryPath = TemporaryPathFor(path);
    DWORD createError = 0;
    bool moveRefused = false;
    if (ReplaceFileContents(path, temporaryPath.c_str(),
                            {{newText, length}, {oldText, beforeLength}, {after, afterLength}}, &createError,
                            &moveRefused)) {
        return true;
    }
    // A file the user may write but not delete (another user's in the shared settings root).
    if (moveRefused && ReplaceSectionThroughProfile(path, section, newText, length)) return true;
    if (moveRefused) createError = GetLastError();
    if (createError) SetLoadStatus(context, createError);
    return false;
}

}  // namespace tavl
