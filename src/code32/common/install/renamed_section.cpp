// Carrying the INI section of a printer's old name over to its new name.
#include "common/install/renamed_section.h"

#include <string>
#include <vector>

#include "common/ini/ini_access.h"
#include "common/ini/ini_section_read.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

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

void WriteSectionLines(const WCHAR* file, const std::u16string& section, const SectionLines& lines) {
    std::u16string block;
    for (const SectionLine& line : lines) {
        block += line.text;
        block += u'\0';
    }
    block += u'\0';
    WritePrivateProfileSectionW(section.c_str(), block.c_str(), file);
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, file);
}

bool HasKey(const SectionLines& lines, const std::u16string& key) {
    for (const SectionLine& line : lines) {
        if (WideCompareNoCase(line.key.c_str(), key.c_str()) == 0) return true;
    }
    return false;
}

bool IsListKey(const UserListKeys& list, const std::u16string& key) {
    const size_t prefix = WideLength(list.entryPrefix);
    return WideCompareNoCase(key.c_str(), list.countKey) == 0 ||
           (key.size() >= prefix && WideCompareNoCaseN(key.c_str(), list.entryPrefix, prefix) == 0);
}

// Both sections' lines; false when there is nothing to carry or either could not be read whole.
bool ReadBothSections(const WCHAR* file, const std::u16string& oldSection, const std::u16string& newSection,
                      SectionLines* oldLines, SectionLines* newLines) {
    if (file == nullptr || file[0] == 0) return false;
    return ReadSectionLines(file, oldSection, oldLines) && !oldLines->empty() &&
           ReadSectionLines(file, newSection, newLines);
}

}  // namespace

BOOL ReplaceWithOldSection(const WCHAR* file, const WCHAR* oldName, const WCHAR* newName) {
    const std::u16string oldSection = EscapedName(oldName);
    const std::u16string newSection = EscapedName(newName);
    SectionLines oldLines;
    SectionLines newLines;
    if (!ReadBothSections(file, oldSection, newSection, &oldLines, &newLines)) return FALSE;
    WriteSectionLines(file, newSection, oldLines);
    return TRUE;
}

void CarryUserListsOver(const WCHAR* file, const WCHAR* oldName, const WCHAR* newName) {
    const std::u16string oldSection = EscapedName(oldName);
    const std::u16string newSection = EscapedName(newName);
    SectionLines oldLines;
    SectionLines newLines;
    if (!ReadBothSections(file, oldSection, newSection, &oldLines, &newLines)) return;
    bool carried = false;
    for (const UserListKeys& list : kUserLists) {
        if (!HasKey(oldLines, list.countKey)) continue;
        std::erase_if(newLines, [&](const SectionLine& line) { return IsListKey(list, line.key); });
        for (const SectionLine& line : oldLines) {
            if (IsListKey(list, line.key)) newLines.push_back(line);
        }
        carried = true;
    }
    if (carried) WriteSectionLines(file, newSection, newLines);
}

}  // namespace tavl
