// The name tables of the description language and the one lookup over them.
#include "common/model_compiler/model_parser_names.h"

#include "common/model_image/model_image_layout.h"

namespace tavl {
namespace {

constexpr ValueName kItemKindRows[] = {
    {"PickOne", image::kind::kPickOne},     {"PickMany", image::kind::kPickMany},
    {"Boolean", image::kind::kBoolean},     {"Numeric", image::kind::kNumeric},
    {"String", image::kind::kString},       {"PickPage", image::kind::kPickPage},
    {"PickSlot", image::kind::kPickSlot},   {"FontTbl", image::kind::kFontTable},
    {"Identity", image::kind::kIdentity},   {"TypeUnknown", image::kind::kTypeUnknown},
};
constexpr ValueName kCharacterSetRows[] = {
    {"MultiByte", 0x01}, {"ASCII", 0x02}, {"Numeric", 0x04}, {"Capital", 0x08}, {"Small", 0x10},
};
constexpr ValueName kDisplayBitRows[] = {
    {"Password", 0x100}, {"ShowCapital", 0x200}, {"ShowSmall", 0x400},
};
constexpr ValueName kTruthRows[] = {
    {"True", 1}, {"False", 0},
};
constexpr ValueName kCommandEntryKindRows[] = {
    {"Command", 1}, {"Type", 2},
};
constexpr ValueName kCommandTypeRows[] = {
    {"GroupType", 1}, {"StringType", 2}, {"FontType", 4},
};
constexpr ValueName kJobPointRows[] = {
    {"JobStart", 1}, {"JobEnd", 2}, {"PageStart", 3}, {"PageEnd", 4}, {"DocReset", 5},
};
constexpr ValueName kIconRows[] = {
    {"MB_ICONEXCLAMATION", 0x30}, {"MB_ICONINFORMATION", 0x40}, {"MB_ICONQUESTION", 0x20}, {"MB_ICONSTOP", 0x10},
};
constexpr ValueName kButtonsRows[] = {
    {"MB_ABORTRETRYIGNORE", 2}, {"MB_OK", 0}, {"MB_OKCANCEL", 1},
    {"MB_RETRYCANCEL", 5},      {"MB_YESNO", 4}, {"MB_YESNOCANCEL", 3},
};
constexpr ValueName kAlertModeRows[] = {
    {"AlertAtOnce", 0}, {"AlertProperty", 1}, {"AlertOkApply", 2}, {"AlertDialog", 3},
};

// Names not in the three message-box tables give -1, stored as 0xFFFF.
constexpr uint32_t kNoName = 0xFFFF;

constexpr ValueNameTable kItemKinds{kItemKindRows, image::kind::kPickOne};
constexpr ValueNameTable kCharacterSets{kCharacterSetRows, 1};
constexpr ValueNameTable kDisplayBits{kDisplayBitRows, 0};
constexpr ValueNameTable kTruths{kTruthRows, 0};
constexpr ValueNameTable kCommandEntryKinds{kCommandEntryKindRows, 0};
constexpr ValueNameTable kCommandTypes{kCommandTypeRows, 0};
constexpr ValueNameTable kJobPoints{kJobPointRows, 0};
constexpr ValueNameTable kIcons{kIconRows, kNoName};
constexpr ValueNameTable kButtons{kButtonsRows, kNoName};
constexpr ValueNameTable kAlertModes{kAlertModeRows, kNoName};

}  // namespace

uint32_t LookupValueName(const ValueNameTable& table, const char* name) {
    if (name == nullptr) return table.otherValue;
    const std::string_view text(name);
    for (const ValueName& row : table.rows) {
        if (row.name == text) return row.value;
    }
    return table.otherValue;
}

const ValueNameTable& ItemKindNames() { return kItemKinds; }
const ValueNameTable& CharacterSetNames() { return kCharacterSets; }
const ValueNameTable& DisplayBitNames() { return kDisplayBits; }
const ValueNameTable& CommandEntryKindNames() { return kCommandEntryKinds; }
const ValueNameTable& CommandTypeNames() { return kCommandTypes; }
const ValueNameTable& JobPointNames() { return kJobPoints; }

uint32_t LookupBooleanName(const char* name) { return LookupValueName(kTruths, name); }
uint16_t LookupIconName(const char* name) { return static_cast<uint16_t>(LookupValueName(kIcons, name)); }
uint16_t LookupButtonsName(const char* name) { return static_cast<uint16_t>(LookupValueName(kButtons, name)); }
uint16_t LookupAlertModeName(const char* name) { return static_cast<uint16_t>(LookupValueName(kAlertModes, name)); }

}  // namespace tavl
