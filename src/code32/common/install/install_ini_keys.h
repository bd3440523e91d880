// The install INI "TAVL.ini": its file name and path, the key names of a printer's section, and
// the "*" reading convention of keys whose absence means no change.
#pragma once

#include <cstddef>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

namespace install_key {
constexpr WCHAR kDefaultTst[] = u"DefaultTst";
constexpr WCHAR kDefaultTstName[] = u"DefaultTstName";
constexpr WCHAR kSetUserCode[] = u"SetUserCode";
constexpr WCHAR kSetUserId[] = u"SetUserID";
constexpr WCHAR kSetOwnerId[] = u"SetOwnerID";
constexpr WCHAR kSetAuthenticationMode[] = u"SetAuthenticationMode";
constexpr WCHAR kSetAuthenticationSecureMode[] = u"SetAuthenticationSecureMode";
constexpr WCHAR kSetAuthenticationNetworkKey[] = u"SetAuthenticationNetworkKey";
constexpr WCHAR kSetAuthenticationUserName[] = u"SetAuthenticationUserName";
constexpr WCHAR kTavlDirectory[] = u"TAVLDirectory";
constexpr WCHAR kSpoolDirectory[] = u"SpoolDirectory";
constexpr WCHAR kSpoolDirectoryAll[] = u"SpoolDirectoryAll";
constexpr WCHAR kBatchInstallDone[] = u"BatchInstallDone";
constexpr WCHAR kDrvInstSet[] = u"DrvInstSet";
}  // namespace install_key

// "TAVL.ini".
const WCHAR* GetInstallIniFileName();
// The system folder + "\TAVL.ini" into buffer; filled only when capacity is at least 260
// characters (a smaller buffer is left untouched). Returns buffer.
WCHAR* BuildMachineInstallIniPath(WCHAR* buffer, size_t capacity);
// The install INI path, built once into the context's work area; null without a work area.
const WCHAR* GetMachineInstallIniPath(PrinterContext* context);

// The three states of a key read with the default text "*".
enum class InstallKeyState { Absent, Empty, Value };
// Reads key with the default "*" into buffer (capacity characters, cut to fit as the profile call
// cuts): a key reading "*" counts as absent, one with no characters as present and empty.
InstallKeyState ReadInstallKey(const WCHAR* iniPath, const WCHAR* section, const WCHAR* key, WCHAR* buffer,
                               DWORD capacity);
// Deletes a consumed key (written with a null value).
void DeleteInstallKey(const WCHAR* iniPath, const WCHAR* section, const WCHAR* key);
// Deletes a key keeping the file's last-write time.
void DeleteInstallKeyKeepTime(const WCHAR* iniPath, const WCHAR* section, const WCHAR* key);

}  // namespace tavl
