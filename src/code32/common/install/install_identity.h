// Install-time identity and authentication defaults: the user code, user id, owner and
// authentication keys of a printer's install INI section, applied once to the context, sent to
// the job-control library and mirrored in printer data.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// The job-control code that says the authentication user name is being emptied.
constexpr uint32_t kJobControlCodeUserNameEmptied = 9;

// ContextWorkArea::installOverrideFlags: which authentication values came from the install INI.
enum : uint8_t {
    kInstallOverrideMode = 0x01,
    kInstallOverrideSecureMode = 0x02,
    kInstallOverrideNetworkKey = 0x04,
    kInstallOverrideNetworkKeyEmptied = 0x08,
    kInstallOverrideUserName = 0x10,
    kInstallOverrideUserNameEmptied = 0x20,
};

// Longest values the fields take.
constexpr size_t kUserCodeDigits = 8;
constexpr size_t kUserIdChars = 8;
constexpr size_t kOwnerNameBytes = 16;
constexpr size_t kAuthenticationTextChars = 32;

// "SetUserCode": digits (read into room for 8, so a longer code is cut to its first eight) switch
// the user code on with that code, an empty value switches it off; either is sent to the job-control library and
// printer data. The key is deleted once read. *touched (when given) says whether the key was
// there. TRUE.
BOOL ApplyInstallUserCode(const WCHAR* iniPath, const WCHAR* section, BOOL* touched, PrinterContext* context);
// "SetUserID", "SetOwnerID" and, with the extended job-control items, the authentication keys;
// TRUE when at least one held a value. Each key read is deleted.
BOOL ApplyInstallIdentity(const WCHAR* iniPath, const WCHAR* section, PrinterContext* context);
// The authentication keys alone, whatever the model says: adds the job items they changed to
// *mask, sets *modeGiven for an explicit mode, raises installOverrideFlags; TRUE when a key held a
// value.
BOOL ApplyInstallAuthentication(const WCHAR* iniPath, const WCHAR* section, PrinterContext* context,
                                uint32_t* mask, bool* modeGiven);

}  // namespace tavl
