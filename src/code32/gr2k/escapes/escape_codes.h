// The escape codes the renderer answers, and the settings the job-value escapes write.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl::gr {

struct DeviceRecord;

namespace escape {
inline constexpr ULONG kQueryEscSupport = 8;
inline constexpr ULONG kSetCopyCount = 17;
inline constexpr ULONG kPassThrough = 19;
inline constexpr ULONG kGetTechnology = 20;
inline constexpr ULONG kGetDeviceUnits = 42;
inline constexpr ULONG kTelLine = 117;
inline constexpr ULONG kPaperSource = 119;
inline constexpr ULONG kPrintMethod = 120;
inline constexpr ULONG kSettingsIniPath = 121;
inline constexpr ULONG kLocalizedStrings = 122;
inline constexpr ULONG kApiUseFlag = 126;
inline constexpr ULONG kGraphicsCoreVersion = 140;
inline constexpr ULONG kOutputPluginName = 141;
}  // namespace escape

// The highest copy count SETCOPYCOUNT sets, and QUERYESCSUPPORT's answer about SETCOPYCOUNT.
inline constexpr int32_t kMostCopies = 999;

// One job value an escape writes into the job's device mode.
struct JobValueEscape {
    ULONG code;
    uint16_t settingId;
    bool secret;  // a password or key: wiped from the job's device mode when the device context goes
};
inline constexpr JobValueEscape kJobValueEscapes[] = {
    {111, 203, false},   // tdmUserCode
    {112, 204, false},   // tdmOwnerName
    {113, 207, true},    // tdmJOBPassword
    {114, 202, false},   // tdmUserID
    {115, 206, false},   // tdmDocumentName
    {116, 231, false},   // tdmTelNo
    {117, 232, false},   // tdmTelLine, a number given as decimal text
    {118, 208, true},    // tdmStoredPassword
    {123, 1027, false},  // wdmAuthenticationUserName
    {124, 1029, true},   // wdmAuthenticationNetworkKey
    {125, 1028, true},   // wdmAuthenticationPassword
};

// The job-value row of an escape code; null for other codes.
const JobValueEscape* FindJobValueEscape(ULONG code);

// Whether the code is answered by the record at this moment (19 only with pass-through on).
bool IsSupportedEscape(const DeviceRecord& record, ULONG code);

// Writes a job value from the escape's input (ANSI text within inputSize; null input clears a text
// field, leaves a number as it was). Answers 1, whatever was written.
ULONG WriteJobValue(DeviceRecord& record, const JobValueEscape& row, const void* input, ULONG inputSize);

// Zeroes the passwords and the network key the record's escapes wrote into the job's device mode
// (when the device context goes: they serve every document printed on it).
void WipeEscapeSecrets(DeviceRecord& record);

// The signed decimal number at the start of text of the given length: leading blanks, an optional
// sign, then digits up to the first other character; 0 without digits.
int32_t LeadingDecimal(const char* text, size_t length);

}  // namespace tavl::gr
