// The printer vendor's print-notification library: tells the driver whether the device reports
// job completion and job errors, and which of them the user chose.
//
// Answers come from "TMPNInf.ini" in the system folder, one section per printer name:
//   Capability=<bits>   what the device can report (bit 0 job completion, bit 1 job errors)
//   Choices=<bits>      what the user chose to be told of
// A printer without a Capability key is one the library does not know: both entries fail.
#include <cstdint>

#include "platform/base/kernel32.h"

namespace {

constexpr int kNameChars = 261;
constexpr char16_t kIniName[] = u"\\TMPNInf.ini";
constexpr INT kMissing = -1;

// The printer named in the last capability call; the choices call has no name of its own.
thread_local char16_t lastPrinter[kNameChars] = {};

bool IniPath(char16_t* path, UINT capacity) {
    const UINT length = GetSystemDirectoryW(path, capacity);
    constexpr UINT nameLength = sizeof(kIniName) / sizeof(kIniName[0]);
    if (length == 0 || length + nameLength > capacity) return false;
    for (UINT i = 0; i < nameLength; ++i) path[length + i] = kIniName[i];
    return true;
}

INT ReadBits(const char16_t* printer, const char16_t* key) {
    char16_t path[kNameChars + 16] = {};
    if (!printer[0] || !IniPath(path, kNameChars + 16)) return kMissing;
    return static_cast<INT>(GetPrivateProfileIntW(printer, key, kMissing, path));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int TMGetPrintNotificationCapability(const char* printerName,
                                                                                       uint32_t* capabilities) {
    lastPrinter[0] = 0;
    if (!printerName || !capabilities) return 1;
    if (MultiByteToWideChar(0, 0, printerName, -1, lastPrinter, kNameChars) == 0) lastPrinter[0] = 0;
    const INT bits = ReadBits(lastPrinter, u"Capability");
    if (bits == kMissing) return 1;
    *capabilities = static_cast<uint32_t>(bits);
    return 0;
}

extern "C" __attribute__((visibility("default"))) int TMGetPrintNotificationValue(uint32_t* choices) {
    if (!choices) return 1;
    const INT bits = ReadBits(lastPrinter, u"Choices");
    if (bits == kMissing) return 1;
    *choices = static_cast<uint32_t>(bits);
    return 0;
}
