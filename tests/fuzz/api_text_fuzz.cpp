// Texts and stored device-mode values an application hands to the TAVLDrv calls: the name and
// path checks and the stored-value decoder over any bytes. Every answer stays within the input.
#include <cstdint>
#include <cstring>
#include <string>

#include "common/settings/setting_item.h"
#include "exclude/api_devmode.h"
#include "exclude/api_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavl::exc;
    const std::string text(reinterpret_cast<const char*>(data), size);
    IsValidFileName(text.c_str());
    IsValidPathText(text.c_str());
    IsValidOverlayPath(text.c_str());
    size_t length = 0;
    const char* extension = FindExtensionA(text.c_str(), &length);
    if (extension < text.c_str() || extension + length > text.c_str() + text.size()) __builtin_trap();
    FindFileNamePartA(text.c_str());
    // The first six bytes choose a setting's type word and offset; the rest is the stored buffer.
    if (size >= 6) {
        tavl::SettingItem item{};
        std::memcpy(&item.typeWord, data, 4);
        std::memcpy(&item.offset, data + 4, 2);
        DecodeStoredOptionValue(item, data + 6, static_cast<uint32_t>(size - 6));
    }
    return 0;
}
