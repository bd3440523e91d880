// The in-memory INI buffer of settings files.
#include "common/ini/ini_buffer.h"

#include <cstring>
#include <string>

#include "common/base/load_status.h"
#include "common/files/file_ops.h"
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

// Reads a whole file into a new zero-terminated block; its length goes to *length. Null when the
// size cannot be taken, is over maxBytes, the block cannot be had or the read fails. The size is
// taken through the handle read from, and no more than it is read.
char* ReadOpenFile(HANDLE file, size_t* length, size_t maxBytes) {
    LONG high = 0;
    const DWORD size = SetFilePointer(file, 0, &high, FILE_END);
    if ((size == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) || high != 0 ||
        size == 0xFFFFFFFFu || size > maxBytes) {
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

IniBuffer* LoadIniBuffer(const WCHAR* path, size_t maxBytes) {
    if (!IsFullPath(path)) return nullptr;
    FileHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return nullptr;
    size_t length = 0;
    return ReadOpenFile(file.Get(), &length, maxBytes);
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

    // The old content: a missing file (or folder) is empty; any other failure to read it keeps the
    // file untouched.
    MemoryBlock<char[]> oldBlock;
    size_t oldLength = 0;
    {
        FileHandle old(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
        if (old) {
            oldBlock.reset(ReadOpenFile(old.Get(), &oldLength, SIZE_MAX));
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

    const std::u16string temporaryPath = TemporaryPathFor(path);
    DWORD createError = 0;
    if (!ReplaceFileContents(path, temporaryPath.c_str(),
                             {{newText, length}, {oldText, beforeLength}, {after, afterLength}}, &createError)) {
        if (createError) SetLoadStatus(context, createError);
        return false;
    }
    return true;
}

}  // namespace tavl
