// The simulated printer the device-query libraries answer for: read from the device description
// file "TavlDevices.ini" in the system folder, one section per printer name (docs/bidi_devices.md).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace tavl::bidi_device {

// How the device behaves when asked.
enum class Behaviour {
    Normal,
    Fail,          // the device is there but reports a status of 0 at open
    TimeoutOpen,   // the device never answers the open
    TimeoutQuery,  // the device opens but never answers the start of a query
};

// A reply the device gets wrong on purpose.
enum class BadReply {
    None,
    Count,  // claims more entries than the bytes it sends
    Size,   // reports a size far beyond any reply
};

struct DeviceDescription {
    std::u16string model;
    Behaviour behaviour = Behaviour::Normal;
    DWORD replyTimeMs = 3000;
    uint32_t generations = 3;  // bit 0: first generation, bit 1: second
    DWORD badReplyCode = 0;
    BadReply badReply = BadReply::None;
    // Lists and numbers by query code, texts by code or category sub-code.
    std::vector<std::pair<DWORD, std::vector<uint32_t>>> lists;
    std::vector<std::pair<DWORD, std::u16string>> texts;
    std::vector<std::pair<DWORD, std::u16string>> categoryTexts;
    std::optional<uint32_t> memoryType;

    const std::vector<uint32_t>* List(DWORD code) const;
    const std::u16string* Text(DWORD code) const;
    const std::u16string* CategoryText(DWORD subCode) const;
};

// The description of a printer; nothing when the file has no section for it.
std::optional<DeviceDescription> LoadDeviceDescription(const WCHAR* printerName);

// The most entries a list of the description holds; further entries are ignored.
constexpr size_t kMaxListEntries = 1024;
// The longest reply wait a description may ask for.
constexpr DWORD kMaxReplyTimeMs = 60000;

}  // namespace tavl::bidi_device
