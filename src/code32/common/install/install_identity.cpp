// Install-time identity and authentication defaults of a printer's install INI section.
#include "common/install/install_identity.h"

#include "common/context/printer_context.h"
#include "common/devmode/dm_state_flags.h"
#include "common/feature_modules/model_feature_hooks.h"
#include "common/files/file_ops.h"
#include "common/ini/ini_access.h"
#include "common/install/common_user_code.h"
#include "common/install/install_ini_keys.h"
#include "common/install/install_markers.h"
#include "common/install/install_needs.h"
#include "common/install/install_text_checks.h"
#include "common/job_control/job_control.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/settings_store/setting_store_item.h"

namespace tavl {

namespace {


// Read buffers, terminator included. The user code's holds exactly the longest code, so a longer
// one is cut to its first eight digits by the read; the others hold one character more than the
// longest accepted value, so a longer value is seen and refused.
constexpr DWORD kUserCodeBufferChars = kUserCodeDigits + 1;
constexpr DWORD kUserIdBufferChars = kUserIdChars + 2;
constexpr DWORD kOwnerBufferChars = kOwnerNameBytes + 2;
constexpr DWORD kAuthenticationBufferChars = kAuthenticationTextChars + 2;
constexpr DWORD kModeBufferChars = 3;

void SetText(PrinterContext* context, uint16_t id, const WCHAR* text) {
    SetItemText(context, FindSettingItem(context, id), text);
}

void MirrorToPrinterData(PrinterContext* context, uint16_t id) {
    WriteSettingToPrinterData(context->printer, context, FindSettingItem(context, id));
}

// The user code (empty text: off) into the settings, the job-control library and printer data.
void StoreUserCode(PrinterContext* context, const WCHAR* code, bool inUse) {
    SetItemValue(context, kSettingLogCodeUse, inUse ? 1 : 0);
    SetLogCodeUseFlag(context, inUse ? 1 : 0);
    SetText(context, kSettingLogCode, code);
    SetText(context, kSettingUserCode, code);
    WriteJobControlItems(context, kJobUserCode);
    SaveJobControlItemsToPrinterData(context, kJobUserCode);
    MirrorToPrinterData(context, kSettingLogCodeUse);
    MirrorToPrinterData(context, kSettingLogCode);
}

// "0" or "1" as an option value; -1 for any other text.
int ParseModeText(const WCHAR* text) {
    if (text[0] == u'0' && text[1] == 0) return 0;
    if (text[0] == u'1' && text[1] == 0) return 1;
    return -1;
}

void RaiseOverrides(PrinterContext* context, uint8_t bits) { context->workArea->installOverrideFlags |= bits; }

// A text key of the authentication group: an empty value empties the setting, a valid one is
// stored; either adds the job item and raises the flags given. TRUE when the key was there.
bool ApplyAuthenticationText(const WCHAR* iniPath, const WCHAR* section, const WCHAR* key, PrinterContext* context,
                             uint16_t id, uint32_t jobItem, uint8_t emptiedFlags, uint8_t valueFlags,
                             uint32_t* mask) {
    WCHAR value[kAuthenticationBufferChars];
    const InstallKeyState state = ReadInstallKey(iniPath, section, key, value, kAuthenticationBufferChars);
    if (state == InstallKeyState::Absent) return false;
    if (state == InstallKeyState::Empty) {
        SetText(context, id, u"");
        *mask |= jobItem;
        RaiseOverrides(context, emptiedFlags);
    } else if (IsLettersAndDigitsText(value, kAuthenticationTextChars)) {
        SetText(context, id, value);
        *mask |= jobItem;
        RaiseOverrides(context, valueFlags);
    }
    return true;
}

// A mode key: empty gives 0, "0" or "1" that value (an explicit mode); other text leaves the
// setting. The flags are raised for empty and explicit values. TRUE when the key was there.
bool ApplyModeKey(const WCHAR* iniPath, const WCHAR* section, const WCHAR* key, PrinterContext* context,
                  uint16_t id, uint8_t flags, bool* modeGiven) {
    WCHAR value[kModeBufferChars];
    const InstallKeyState state = ReadInstallKey(iniPath, section, key, value, kModeBufferChars);
    if (state == InstallKeyState::Absent) return false;
    const int mode = state == InstallKeyState::Empty ? 0 : ParseModeText(value);
    if (mode >= 0) {
        SetItemOptionValue(context, id, mode);
        RaiseOverrides(context, flags);
        if (state == InstallKeyState::Value) *modeGiven = true;
    }
    return true;
}

// Sends the changed job values and marks the section for the next context open.
void SendIdentityJobValues(const WCHAR* iniPath, const WCHAR* section, PrinterContext* context, uint32_t mask) {
    const uint8_t flags = context->workArea->installOverrideFlags;
    if (mask != 0) {
        if (flags & kInstallOverrideNetworkKeyEmptied) {
            mask &= ~uint32_t{kJobAuthenticationNetworkKey};
            SetText(context, kSettingNetworkKey, u"");
            WriteJobControlItems(context, kJobAuthenticationNetworkKey);
        }
        if (flags & kInstallOverrideUserNameEmptied) {
            mask &= ~uint32_t{kJobAuthenticationUserName};
            SendJobControlCode(context, kJobControlCodeUserNameEmptied);
        }
        WriteJobControlItems(context, mask);
        SaveJobControlItemsToPrinterData(context, mask);
    }
    ClearReadOnly(iniPath);
    MarkDrvInstSet(iniPath, section, 1);
}

}  // namespace

BOOL ApplyInstallUserCode(const WCHAR* iniPath, const WCHAR* section, BOOL* touched, PrinterContext* context) {
    if (touched) *touched = FALSE;
    if (context == nullptr || context->workArea == nullptr) return TRUE;
    context->workArea->installUserCodeSet = 0;
    WCHAR code[kUserCodeBufferChars];
    const InstallKeyState state =
        ReadInstallKey(iniPath, section, install_key::kSetUserCode, code, kUserCodeBufferChars);
    if (state == InstallKeyState::Absent) return TRUE;
    if (touched) *touched = TRUE;
    if (state == InstallKeyState::Value && IsDigitsText(code, kUserCodeDigits)) {
        StoreUserCode(context, code, true);
        context->workArea->installUserCodeSet = 1;
        SetSetupUserCodeFlag(context, 1);
        DeleteInstallKey(iniPath, section, install_key::kSetUserCode);
        return TRUE;
    }
    if (state == InstallKeyState::Empty) {
        WriteCommonUserCode(section, kCommonUserCodeOff, context);
        context->workArea->installUserCodeSet = 1;
        StoreUserCode(context, u"", false);
    }
    SetSetupUserCodeFlag(context, 0);
    DeleteInstallKey(iniPath, section, install_key::kSetUserCode);
    return TRUE;
}

BOOL ApplyInstallAuthentication(const WCHAR* iniPath, const WCHAR* section, PrinterContext* context,
                                uint32_t* mask, bool* modeGiven) {
    bool result = false;
    // A network key means secured authentication: both modes are forced on and their keys dropped.
    if (ApplyAuthenticationText(iniPath, section, install_key::kSetAuthenticationNetworkKey, context,
                                kSettingNetworkKey, kJobAuthenticationNetworkKey, 0x0F, 0x07, mask)) {
        SetItemOptionValue(context, kSettingAuthenticationSecureMode, 1);
        SetItemOptionValue(context, kSettingAuthenticationMode, 1);
        DeleteInstallKey(iniPath, section, install_key::kSetAuthenticationSecureMode);
        DeleteInstallKey(iniPath, section, install_key::kSetAuthenticationMode);
        result = true;
    }
    // The key's text is overwritten before the key goes, so the file never keeps it.
    WriteIniString(section, install_key::kSetAuthenticationNetworkKey, u" ", iniPath);
    DeleteInstallKey(iniPath, section, install_key::kSetAuthenticationNetworkKey);

    if (ApplyModeKey(iniPath, section, install_key::kSetAuthenticationSecureMode, context, kSettingAuthenticationSecureMode,
                     kInstallOverrideMode | kInstallOverrideSecureMode, modeGiven)) {
        SetItemOptionValue(context, kSettingAuthenticationMode, 1);
        DeleteInstallKey(iniPath, section, install_key::kSetAuthenticationMode);
        result = true;
    }
    DeleteInstallKey(iniPath, section, install_key::kSetAuthenticationSecureMode);

    if (ApplyAuthenticationText(iniPath, section, install_key::kSetAuthenticationUserName, context,
                                kSettingAuthenticationUserName, kJobAuthenticationUserName, 0x31, 0x11, mask)) {
        SetItemOptionValue(context, kSettingAuthenticationMode, 1);
        DeleteInstallKey(iniPath, section, install_key::kSetAuthenticationMode);
        result = true;
    }
    DeleteInstallKey(iniPath, section, install_key::kSetAuthenticationUserName);

    if (ApplyModeKey(iniPath, section, install_key::kSetAuthenticationMode, context, kSettingAuthenticationMode,
                     kInstallOverrideMode, modeGiven)) {
        result = true;
    }
    DeleteInstallKey(iniPath, section, install_key::kSetAuthenticationMode);
    return result ? TRUE : FALSE;
}

BOOL ApplyInstallIdentity(const WCHAR* iniPath, const WCHAR* section, PrinterContext* context) {
    if (context == nullptr || context->workArea == nullptr) return FALSE;
    uint32_t mask = 0;
    bool modeGiven = false;
    bool result = false;
    context->workArea->installOverrideFlags = 0;

    WCHAR userId[kUserIdBufferChars];
    if (ReadIniString(section, install_key::kSetUserId, u"", userId, kUserIdBufferChars, iniPath) != 0) {
        result = true;
        if (IsLettersAndDigitsText(userId, kUserIdChars)) {
            SetText(context, kSettingUserId, userId);
            mask |= kJobUserId;
        }
    }
    DeleteInstallKey(iniPath, section, install_key::kSetUserId);

    WCHAR owner[kOwnerBufferChars];
    if (ReadIniString(section, install_key::kSetOwnerId, u"", owner, kOwnerBufferChars, iniPath) != 0) {
        result = true;
        if (FitsAnsiBytes(owner, kOwnerNameBytes)) {
            SetText(context, kSettingOwnerName, owner);
            mask |= kJobOwnerName;
        }
    }
    DeleteInstallKey(iniPath, section, install_key::kSetOwnerId);

    if (QueryModelFeature(context, kFeatureExtendedJobControl, nullptr) != 0 &&
        ApplyInstallAuthentication(iniPath, section, context, &mask, &modeGiven)) {
        result = true;
    }
    if (mask != 0 || modeGiven) SendIdentityJobValues(iniPath, section, context, mask);
    return result ? TRUE : FALSE;
}

}  // namespace tavl
