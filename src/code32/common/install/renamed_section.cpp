// Carrying the INI section of a printer from one name to another.
#include "common/install/renamed_section.h"

#include <string>
#include <vector>

#include "common/ini/ini_access.h"
#include "common/ini/ini_section_read.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

// The most characters of section names read from a file: the file is at most kMaxIniFileBytes.
constexpr DWORD kSectionNamesCharLimit = kMaxIniFileBytes;
constexpr DWORD kSectionNamesFirstChars = 4096;
constexpr size_t kValueChars = 300;
// Where a section that is in the way waits while another takes its place.
constexpr WCHAR kMovingPrefix[] = u"DrvMoving ";

// One line of a section and the key it sets (the whole line when it has no '=').
struct SectionLine {
    std::u16string key;
    std::u16string text;
};
using SectionLines = std::vector<SectionLine>;

// A user list of the printer's section: its count key and the prefix of its entries' keys.
struct UserListKeys {
    const WCHAR* countKey;
    const WCHAR* entryPrefix;
};
constexpr UserListKeys kUserLists[] = {
    {u"Count", u"PresetList"},
    {u"QualityCount", u"QualityList"},
};

std::u16string EscapedName(const WCHAR* name) {
    WCHAR section[kIniSectionChars] = {};
    WideCopyN(section, kIniSectionChars, name);
    return EscapeIniSectionName(section);
}

// The section's lines; false when it could not be read whole.
bool ReadSectionLines(const WCHAR* file, const std::u16string& section, SectionLines* lines) {
    MemoryBlock<WCHAR[]> text;
    if (!ReadWholeIniSection(file, section.c_str(), &text)) return false;
    if (!text) return true;
    for (const WCHAR* line = text.get(); *line != 0; line += WideLength(line) + 1) {
        std::u16string whole(line);
        lines->push_back({whole.substr(0, whole.find(u'=')), whole});
    }
    return true;
}

// The section holds exactly the lines (none: the section goes); false when the write was refused
// (it would take the file past its bound) or failed, the section then as it was.
bool WriteSectionLines(const WCHAR* file, const std::u16string& section, const SectionLines& lines) {
    std::u16string block;
    for (const SectionLine& line : lines) {
        block += line.text;
        block += u'\0';
    }
    block += u'\0';
    return WriteWholeIniSection(file, section.c_str(), block.c_str());
}

bool SameKey(const std::u16string& a, const std::u16string& b) { return WideCompareNoCase(a.c_str(), b.c_str()) == 0; }

// A line into lines: in place of the first line of its key, or at the end when none has it.
void PutLine(SectionLines* lines, const SectionLine& line) {
    for (SectionLine& held : *lines) {
        if (SameKey(held.key, line.key)) {
            held = line;
            return;
        }
    }
    lines->push_back(line);
}

bool HasKey(const SectionLines& lines, const std::u16string& key) {
    for (const SectionLine& line : lines) {
        if (SameKey(line.key, key)) return true;
    }
    return false;
}

bool IsListKey(const UserListKeys& list, const std::u16string& key) {
    const size_t prefix = WideLength(list.entryPrefix);
    return WideCompareNoCase(key.c_str(), list.countKey) == 0 ||
           (key.size() >= prefix && WideCompareNoCaseN(key.c_str(), list.entryPrefix, prefix) == 0);
}

// The file's section names as the profile call lists them; empty when it cannot be read.
std::vector<std::u16string> SectionNames(const WCHAR* file) {
    std::vector<std::u16string> names;
    for (DWORD capacity = kSectionNamesFirstChars; capacity <= kSectionNamesCharLimit; capacity *= 2) {
        std::vector<WCHAR> buffer(capacity);
        const DWORD count = GetPrivateProfileSectionNamesW(buffer.data(), capacity, file);
        if (count + 2 >= capacity) continue;  // cut: ask again with more room
        for (const WCHAR* name = buffer.data(); *name != 0; name += WideLength(name) + 1) names.emplace_back(name);
        break;
    }
    return names;
}

// The most entries of a user list a merge walks.
constexpr int kListEntryLimit = 256;

// The entry a list key names ("PresetList3Name": entry 3, suffix "Name"); -1 for the count key or a
// key of no entry.
int ListEntryOf(const UserListKeys& list, const std::u16string& key, std::u16string* suffix) {
    const size_t prefix = WideLength(list.entryPrefix);
    if (key.size() <= prefix || WideCompareNoCaseN(key.c_str(), list.entryPrefix, prefix) != 0) return -1;
    size_t end = prefix;
    int entry = 0;
    while (end < key.size() && key[end] >= u'0' && key[end] <= u'9' && entry < kListEntryLimit) {
        entry = entry * 10 + (key[end] - u'0');
        ++end;
    }
    if (end == prefix || entry >= kListEntryLimit) return -1;
    *suffix = key.substr(end);
    return entry;
}

std::u16string ValueOf(const SectionLine& line) {
    const size_t equals = line.text.find(u'=');
    return equals == std::u16string::npos ? std::u16string() : line.text.substr(equals + 1);
}

int CountOf(const SectionLines& lines, const WCHAR* countKey) {
    for (const SectionLine& line : lines) {
        if (SameKey(line.key, countKey)) {
            int count = 0;
            for (const WCHAR c : ValueOf(line)) {
                if (c < u'0' || c > u'9') break;
                count = count * 10 + (c - u'0');
                if (count >= kListEntryLimit) return kListEntryLimit;
            }
            return count;
        }
    }
    return 0;
}

// The staged list's entries the target's list lacks (by the file an entry names) appended to it.
void MergeList(const UserListKeys& list, const SectionLines& stagedLines, SectionLines* targetLines) {
    if (!HasKey(stagedLines, list.countKey)) return;
    const int targetCount = CountOf(*targetLines, list.countKey);
    std::vector<std::u16string> listed;
    for (const SectionLine& line : *targetLines) {
        std::u16string suffix;
        const int entry = ListEntryOf(list, line.key, &suffix);
        if (entry >= 0 && entry < targetCount && suffix.empty()) listed.push_back(ValueOf(line));
    }
    const int stagedCount = CountOf(stagedLines, list.countKey);
    int next = targetCount;
    for (int entry = 0; entry < stagedCount && next < kListEntryLimit; ++entry) {
        SectionLines entryLines;
        std::u16string file;
        for (const SectionLine& line : stagedLines) {
            std::u16string suffix;
            if (ListEntryOf(list, line.key, &suffix) != entry) continue;
            if (suffix.empty()) file = ValueOf(line);
            entryLines.push_back({suffix, ValueOf(line)});
        }
        if (file.empty()) continue;
        bool known = false;
        for (const std::u16string& other : listed) known = known || WideCompareNoCase(other.c_str(), file.c_str()) == 0;
        if (known) continue;
        const std::u16string number = [&] {
            const std::string digits = std::to_string(next);
            return std::u16string(digits.begin(), digits.end());
        }();
        for (const SectionLine& line : entryLines) {
            const std::u16string key = list.entryPrefix + number + line.key;
            std::erase_if(*targetLines, [&](const SectionLine& kept) { return SameKey(kept.key, key); });
            targetLines->push_back({key, key + u'=' + line.text});
        }
        listed.push_back(file);
        ++next;
    }
    if (next == targetCount) return;
    const std::string digits = std::to_string(next);
    const std::u16string count(digits.begin(), digits.end());
    std::erase_if(*targetLines, [&](const SectionLine& kept) { return SameKey(kept.key, list.countKey); });
    targetLines->push_back({list.countKey, list.countKey + (u'=' + count)});
}

// What a staged section and the section it goes over hold: read failed, nothing staged, or lines.
enum class StagedRead { Failed, Nothing, Lines };
StagedRead ReadStagedAndTarget(const WCHAR* file, const WCHAR* staged, const std::u16string& targetSection,
                               SectionLines* stagedLines, SectionLines* targetLines) {
    if (file == nullptr || file[0] == 0) return StagedRead::Failed;
    if (!ReadSectionLines(file, EscapedName(staged), stagedLines)) return StagedRead::Failed;
    if (stagedLines->empty()) return StagedRead::Nothing;
    return ReadSectionLines(file, targetSection, targetLines) ? StagedRead::Lines : StagedRead::Failed;
}

}  // namespace

BOOL MergeSectionOver(const WCHAR* file, const WCHAR* staged, const WCHAR* target, const WCHAR* const* targetKeys) {
    const std::u16string targetSection = EscapedName(target);
    SectionLines stagedLines;
    SectionLines targetLines;
    const StagedRead read = ReadStagedAndTarget(file, staged, targetSection, &stagedLines, &targetLines);
    if (read != StagedRead::Lines) return read == StagedRead::Nothing ? TRUE : FALSE;
    for (const UserListKeys& list : kUserLists) MergeList(list, stagedLines, &targetLines);
    for (const SectionLine& line : stagedLines) {
        bool kept = false;
        for (const UserListKeys& list : kUserLists) kept = kept || IsListKey(list, line.key);
        for (const WCHAR* const* key = targetKeys; key && *key && !kept; ++key) kept = SameKey(line.key, *key);
        if (!kept) PutLine(&targetLines, line);
    }
    return WriteSectionLines(file, targetSection, targetLines) ? TRUE : FALSE;
}

bool SectionHoldsKeys(const WCHAR* file, const WCHAR* name) {
    WCHAR keys[8] = {};
    return ReadIniString(name, nullptr, u"", keys, 8, file) > 0;
}

BOOL CopySectionAs(const WCHAR* file, const WCHAR* name, const WCHAR* copyName) {
    SectionLines lines;
    if (file == nullptr || file[0] == 0 || !ReadSectionLines(file, EscapedName(name), &lines)) return FALSE;
    return WriteSectionLines(file, EscapedName(copyName), lines) ? TRUE : FALSE;
}

BOOL MoveSectionOver(const WCHAR* file, const WCHAR* from, const WCHAR* to) {
    if (file == nullptr || file[0] == 0) return FALSE;
    const std::u16string fromSection = EscapedName(from);
    const std::u16string toSection = EscapedName(to);
    if (WideCompareNoCase(fromSection.c_str(), toSection.c_str()) == 0) return FALSE;
    SectionLines moved;
    SectionLines displaced;
    if (!ReadSectionLines(file, fromSection, &moved) || moved.empty() ||
        !ReadSectionLines(file, toSection, &displaced)) {
        return FALSE;
    }
    // The section in the way is kept first, so that a process killed before it is in its new place
    // leaves it in the file.
    const std::u16string waiting = EscapedName((std::u16string(kMovingPrefix) + to).c_str());
    // A step the file's bound refuses ends the move: before the moved section is in place nothing
    // has changed; after it, the section in the way stays kept under its waiting name, where its
    // printer finds it by its mark.
    if (!displaced.empty() && !WriteSectionLines(file, waiting, displaced)) return FALSE;
    if (!WriteSectionLines(file, toSection, moved)) {
        if (!displaced.empty()) WriteSectionLines(file, waiting, {});
        return FALSE;
    }
    if (WriteSectionLines(file, fromSection, displaced) && !displaced.empty()) WriteSectionLines(file, waiting, {});
    return TRUE;
}

BOOL CarrySectionTo(const WCHAR* file, const WCHAR* from, const WCHAR* to, const WCHAR* markKey,
                    const WCHAR* printerMark) {
    if (file == nullptr || file[0] == 0 || WideCompareNoCase(from, to) == 0 || !SectionHoldsKeys(file, from)) {
        return FALSE;
    }
    WCHAR carried[kValueChars] = {};
    WCHAR inTheWay[kValueChars] = {};
    ReadIniString(from, markKey, u"", carried, kValueChars, file);
    ReadIniString(to, markKey, u"", inTheWay, kValueChars, file);
    const bool another = inTheWay[0] != 0 && WideCompare(inTheWay, carried) != 0 &&
                         (printerMark == nullptr || WideCompare(inTheWay, printerMark) != 0);
    if (another) return MoveSectionOver(file, from, to);
    if (!CopySectionAs(file, from, to)) return FALSE;
    if (carried[0] != 0) WriteIniString(from, markKey, nullptr, file);
    return TRUE;
}

std::u16string SectionMarkedAs(const WCHAR* file, const WCHAR* key, const WCHAR* value, const WCHAR* except) {
    if (file == nullptr || file[0] == 0 || value == nullptr || value[0] == 0) return {};
    const std::u16string skipped = except ? EscapedName(except) : std::u16string();
    for (const std::u16string& name : SectionNames(file)) {
        if (SameKey(name, skipped)) continue;
        WCHAR found[kValueChars] = {};
        ReadIniString(name.c_str(), key, u"", found, kValueChars, file);
        if (WideCompare(found, value) == 0) return name;
    }
    return {};
}

BOOL RestoreSectionOver(const WCHAR* file, const WCHAR* staged, const WCHAR* target) {
    const std::u16string targetSection = EscapedName(target);
    SectionLines stagedLines;
    SectionLines targetLines;
    const StagedRead read = ReadStagedAndTarget(file, staged, targetSection, &stagedLines, &targetLines);
    if (read != StagedRead::Lines) return read == StagedRead::Nothing ? TRUE : FALSE;
    for (const UserListKeys& list : kUserLists) {
        if (!HasKey(stagedLines, list.countKey)) continue;
        std::erase_if(targetLines, [&](const SectionLine& line) { return IsListKey(list, line.key); });
    }
    for (const SectionLine& line : stagedLines) PutLine(&targetLines, line);
    return WriteSectionLines(file, targetSection, targetLines) ? TRUE : FALSE;
}

}  // namespace tavl
