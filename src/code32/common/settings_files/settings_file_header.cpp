// The header of a settings file's section: written with every save, checked on every load.

#include "common/settings_files/settings_file_header.h"

#include "common/context/printer_context.h"
#include "common/devmode/devmode_conversion.h"
#include "common/ini/ini_access.h"
#include "common/ini/ini_buffer.h"
#include "common/library_variant/library_variant.h"
#include "common/model_tables/model_record.h"
#include "common/resources/driver_messages.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings_files/section_output.h"
#include "common/settings_files/settings_file_mask.h"
#include "common/settings_store/setting_store_item.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

// Writes and checks the keys that tie a settings-file section to a version, a model and a
// language. ProcessSettingsFileHeader is the entry point and chooses by mask between writing the
// header, checking it and letting the section through unchecked. A write goes key by key into the
// section being built in memory or straight into the file. A read compares the keys with the
// context's model record and language setting, then either refuses the file or converts the
// settings from an older version.
constexpr int32_t kAbsent = 0xFFFF;
// Versions from this one on know the conversion actions.
constexpr uint32_t kFirstConvertibleVersion = 300;

struct HeaderValue {
    const WCHAR* key;
    uint32_t value;
};

uint32_t ModelSettingsFileVersion(const PrinterContext* context) { return context->modelRecord->settingsFileVersion; }

BOOL WriteHeaderValue(const WCHAR* path, SectionOutput* output, const WCHAR* section, const HeaderValue& header) {
    WCHAR text[kNumberTextChars];
    FormatWide(text, kNumberTextChars, u"%u", static_cast<unsigned>(header.value));
    if (output == nullptr) return WriteIniString(section, header.key, text, path);
    // Room has to be made before the view's fields are read, since growing moves the text to a new
    // block and changes the capacity. kNumberTextChars stands for the value's length because the
    // text was formatted into a buffer of that size.
    if (!output->ReserveLine(WideLength(header.key), kNumberTextChars)) return FALSE;
    const IniOutput* view = output->View();
    return AppendIniBufferKey(view->position, header.key, text, view->text, view->capacity);
}

// With a model version of 312, a file of version 305 passes when allowSameMajor is set, as both
// have major 3, and is refused otherwise.
bool PassesVersionRule(uint32_t fileVersion, uint32_t modelVersion, bool allowSameMajor) {
    return allowSameMajor ? IsSameMajorVersion(fileVersion, modelVersion) != FALSE : fileVersion == modelVersion;
}

// A file of an older minor version of this major has its settings stepped up before any is read.
void ConvertOlderVersion(PrinterContext* context, uint32_t fileVersion) {
    const uint32_t modelVersion = ModelSettingsFileVersion(context);
    // Both the file's version and the model's device-mode version, a separate field from its
    // settings-file version, must reach 300. A file of version 250 accepted for a model of version
    // 260 is therefore read without conversion.
    if (fileVersion >= kFirstConvertibleVersion && context->modelRecord->devModeVersion >= kFirstConvertibleVersion &&
        CompareSettingsVersion(fileVersion, modelVersion) == 1) {
        RunDevModeConversion(fileVersion, modelVersion, context);
    }
}

int32_t ReadHeaderKey(const WCHAR* key, const char* sectionText) {
    // A missing section makes each key read as absent, which the full check refuses and the
    // version-only check accepts.
    if (sectionText == nullptr) return kAbsent;
    uint32_t position = 0;
    // The default doubles as the marker for a missing key, so a stored value of 65535 also counts
    // as absent.
    return ReadIniBufferInt(key, kAbsent, sectionText, &position);
}

// The answer is FALSE whether or not a message is shown, so the check can return it directly.
BOOL Refuse(const WCHAR* path, uint32_t mask, bool showMessage, PrinterContext* context) {
    // The libraries without a user interface refuse a file silently.
    if (showMessage && !(mask & kPartQuality) && !GetLibraryVariant().silentSettingsFileHeader) {
        ShowWarningWithText(context, context->workArea ? context->workArea->ownerWindow : nullptr,
                            kMessageSettingsFileRefused, path);
    }
    return FALSE;
}

}  // namespace

// Both values are cut to 16 bits before the integer division: 300 and 399 share major 3, and 65836
// counts as 300.
BOOL IsSameMajorVersion(uint32_t a, uint32_t b) {
    return static_cast<uint16_t>(a) / 100 == static_cast<uint16_t>(b) / 100;
}

BOOL WriteSettingsFileHeader(const WCHAR* path, SectionOutput* output, PrinterContext* context, const WCHAR* section,
                             bool versionOnly) {
    // The version must stay first, because a version-only header stops after the first entry.
    const HeaderValue values[] = {
        {kKeyTstVersion, ModelSettingsFileVersion(context)},
        {kKeyTstMachine, context->modelRecord->modelClass},
        {kKeyTstLanguage, static_cast<uint32_t>(GetItemValue(context, kSettingLanguageId))},
        {kKeyTstOsKind, static_cast<uint32_t>(GetItemValue(context, kSettingOsKind))},
    };
    BOOL result = TRUE;
    for (const HeaderValue& header : values) {
        // A key that fails does not stop the others; the failure is only remembered for the
        // result.
        if (!WriteHeaderValue(path, output, section, header)) result = FALSE;
        if (versionOnly) break;
    }
    return result;
}

BOOL ProcessSettingsFileHeader(const WCHAR* path, const WCHAR* section, uint32_t mask, bool showMessage,
                               PrinterContext* context, const char* sectionText, SectionOutput* output,
                               bool allowSameMajor) {
    const bool versionOnly = (mask & (kPartStamp | kPartFreeSize)) != 0;
    // Bundles and source free sizes carry no header in either direction, unless the mask also has
    // the stamp or free-size flag, which calls for the version key.
    if ((mask & (kPartBundle | kPartSourceFreeSize)) && !versionOnly) return TRUE;
    if (mask & kPartWrite) {
        WriteSettingsFileHeader(path, output, context, section, versionOnly);
        return TRUE;
    }
    // Only reads get this far. A language-bound one is accepted with no check and no conversion.
    if (mask & kPartLanguageBound) return TRUE;

    const int32_t version = ReadHeaderKey(kKeyTstVersion, sectionText);
    // A stamp or free-size section without a version is accepted as it stands and is not
    // converted.
    if (versionOnly && version == kAbsent) return TRUE;
    const uint32_t modelVersion = ModelSettingsFileVersion(context);
    if (!versionOnly) {
        const int32_t machine = ReadHeaderKey(kKeyTstMachine, sectionText);
        const int32_t language = ReadHeaderKey(kKeyTstLanguage, sectionText);
        // Version, machine and language must all be present, and the last two must match exactly.
        // The OS kind is written with them but not compared here.
        if (version == kAbsent || machine == kAbsent || language == kAbsent ||
            machine != context->modelRecord->modelClass || language != GetItemValue(context, kSettingLanguageId)) {
            return Refuse(path, mask, showMessage, context);
        }
    }
    if (!PassesVersionRule(static_cast<uint32_t>(version), modelVersion, allowSameMajor)) {
        return Refuse(path, mask, showMessage, context);
    }
    // Conversion comes after the checks so that a refused file leaves the context's settings
    // unchanged.
    ConvertOlderVersion(context, static_cast<uint32_t>(version));
    return TRUE;
}

}  // namespace tavl
