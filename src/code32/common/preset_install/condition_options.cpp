// The [condition] and [disable] sections of default preset and quality files.
#include "common/preset_install/condition_options.h"

#include <cstring>

#include "common/base/text_convert.h"
#include "common/ini/ini_access.h"
#include "common/model_tables/option_lookup.h"
#include "common/rules/rules_items.h"
#include "common/rules/rules_option_state.h"
#include "common/system/printer_identity.h"
#include "platform/base/win32.h"

namespace tavl {
namespace {

// Decides from a settings file's own sections whether the file applies. EvaluateConditionOptions
// supplies two callbacks, one reading a condition line and one testing an option name.
// EvaluateConditionGroups walks the lines, EvaluateConditionLine combines the names of a line, and
// ParseConditionToken takes off one name at a time; these three touch neither file nor context
// themselves. IsSettingsFileEnabled is a separate check by driver name.
constexpr char kConditionOptionKey[] = "TPD_ConditionOption";
constexpr size_t kLineChars = 260;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool EndsName(char c) { return c == 0 || IsBlank(c) || c == '|' || c == '&'; }

}  // namespace

// Returns the characters used up, by which the caller moves on: " !ABC & DEF" gives the name ABC,
// negate and isAnd set, and 7. isAnd is false both for '|' and at the end of the line.
size_t ParseConditionToken(const char* text, char* name, size_t nameCapacity, bool* negate, bool* isAnd) {
    size_t at = 0;
    *negate = false;
    *isAnd = false;
    if (nameCapacity) name[0] = 0;
    while (IsBlank(text[at])) ++at;
    if (text[at] == '!') {
        *negate = true;
        ++at;
    }
    const size_t start = at;
    while (!EndsName(text[at])) ++at;
    const size_t length = at - start;
    if (nameCapacity) {
        // A name that is too long is cut in the buffer only; the position still passes all of it.
        const size_t kept = std::min(length, nameCapacity - 1);
        std::memcpy(name, text + start, kept);
        name[kept] = 0;
    }
    while (IsBlank(text[at])) ++at;
    // Just one operator character is taken. In "A && B" the second '&' yields an empty name, which
    // ends the line in EvaluateConditionLine.
    if (text[at] == '|' || text[at] == '&') {
        *isAnd = text[at] == '&';
        ++at;
    }
    return at;
}

bool EvaluateConditionLine(const char* line, bool running, const ConditionNameTest& test) {
    bool result = running;
    // Starts as true so that the first name is tested even when running is true.
    bool previousIsAnd = true;
    size_t at = 0;
    char name[kConditionNameChars];
    for (;;) {
        bool negate = false;
        bool isAnd = false;
        at += ParseConditionToken(line + at, name, sizeof name, &negate, &isAnd);
        if (!name[0]) return result;
        // After a true result and '|' the name is skipped untested, but its own operator counts.
        // The line thus runs from left to right without precedence: "A | B & C" means (A or B) and
        // C.
        if (result && !previousIsAnd) {
            previousIsAnd = isAnd;
            continue;
        }
        const std::optional<bool> known = test(name);
        // An unknown name makes the result false, with or without '!'.
        result = known.has_value() && (negate ? !*known : *known);
        // A false name before '&' settles the whole line: in "A & B | C" with A false, C is not
        // looked at.
        if (!result && isAnd) return false;
        previousIsAnd = isAnd;
    }
}

bool EvaluateConditionGroups(const ConditionLineReader& read, const ConditionNameTest& test) {
    bool result = true;
    for (char group = '0'; group <= '9' && result; ++group) {
        // Lines of a group are alternatives, while every group that has lines must hold. The first
        // empty line ends its group, so a gap hides later lines; an empty group changes nothing,
        // and a file without conditions passes.
        for (char line = '0'; line <= '9'; ++line) {
            const std::string text = read(group, line);
            if (text.empty()) break;
            result = EvaluateConditionLine(text.c_str(), result, test);
            if (result) break;
        }
    }
    return result;
}

BOOL EvaluateConditionOptions(const WCHAR* file, PrinterContext* context) {
    const OptionKeyEntry* key = FindOptionKeyByName(kConditionOptionKey);
    if (!key || !file) return TRUE;
    const ImageRecord item = LookupImageItemByKey(key->optionKey, context);
    if (!item) return TRUE;
    const ConditionLineReader read = [file](char group, char line) {
        WCHAR keyName[] = u"ConditionOption0_0";
        // Positions 15 and 17 are the two digits: group '2' and line '1' give
        // "ConditionOption2_1".
        keyName[15] = static_cast<WCHAR>(group);
        keyName[17] = static_cast<WCHAR>(line);
        WCHAR value[kLineChars] = {};
        ReadIniString(u"condition", keyName, u"", value, kLineChars, file);
        // Twice the size, as a character may take two bytes in a double-byte code page.
        char text[kLineChars * 2] = {};
        CopyWideToAnsi(text, value, static_cast<int>(sizeof text));
        return std::string(text);
    };
    const ConditionNameTest test = [item, context](std::string_view name) -> std::optional<bool> {
        const OptionValueEntry* value = FindOptionValueByName(std::string(name).c_str());
        if (!value) return std::nullopt;
        // A name holds when its option is disabled, so "!X" asks for X not to be disabled.
        return IsOptionDisabled(item, value->optionValue, context) != 0;
    };
    return EvaluateConditionGroups(read, test) ? TRUE : FALSE;
}

BOOL IsSettingsFileEnabled(const WCHAR* file, PrinterContext* context) {
    const WCHAR* driver = GetDriverName(context);
    if (!file || !driver) return TRUE;
    // A missing key reads as 0 and leaves the file enabled; any other number turns it off for this
    // driver.
    return ReadIniInt(u"disable", driver, 0, file) == 0 ? TRUE : FALSE;
}

}  // namespace tavl
