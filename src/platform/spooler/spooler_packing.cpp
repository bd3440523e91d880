// Packing info records' strings and bytes into a caller's buffer.
#include "spooler/spooler_packing.h"

namespace tavl::platform::spooler {

// The offset advances even without a target, so the measuring pass and the writing pass reach the
// same layout if they make the same calls.
BYTE* InfoPacker::Reserve(size_t size, size_t alignment) {
    // Rounds up to the next multiple of alignment: offset 13 with alignment 2 gives 14.
    offset_ = (offset_ + alignment - 1) / alignment * alignment;
    BYTE* place = target_ ? target_ + offset_ : nullptr;
    offset_ += size;
    return place;
}

WCHAR* InfoPacker::AddString(const std::u16string& text) {
    // Counted from size(), not up to the first null, so the embedded terminators from
    // AddMultiString are copied too.
    size_t bytes = (text.size() + 1) * sizeof(WCHAR);
    BYTE* place = Reserve(bytes, alignof(WCHAR));
    if (place) std::memcpy(place, text.c_str(), bytes);
    return reinterpret_cast<WCHAR*>(place);
}

WCHAR* InfoPacker::AddOptionalString(const std::u16string& text) {
    return text.empty() ? nullptr : AddString(text);
}

WCHAR* InfoPacker::AddMultiString(const std::vector<std::u16string>& texts) {
    if (texts.empty()) return nullptr;
    std::u16string all;
    for (const auto& text : texts) {
        all += text;
        // {"a", "b"} becomes a, null, b, null: four units before the last terminator.
        all += u'\0';
    }
    return AddString(all);  // the string's own terminator ends the list
}

BYTE* InfoPacker::AddBytes(const std::vector<BYTE>& bytes) {
    if (bytes.empty()) return nullptr;
    BYTE* place = Reserve(bytes.size(), alignof(std::max_align_t));
    if (place) std::memcpy(place, bytes.data(), bytes.size());
    return place;
}

}  // namespace tavl::platform::spooler
