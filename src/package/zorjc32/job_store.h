// The job-control library's store: per printer, its job values in "ZORJC32.ini" of the system folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorjc32 {

// A stored value: its format (1 text, 4 number) and its bytes (text without terminator).
struct StoredValue {
    uint32_t format = 0;
    std::vector<uint8_t> bytes;
};

// A printer's store exists once it was prepared; before that it cannot be opened.
bool IsPrepared(const std::u16string& printer);
bool Prepare(const std::u16string& printer);

// Values are kept protected for the machine (CryptProtectData), so no job value, secret or not, is
// in the file in the clear. A value that is missing, unreadable or does not unprotect is no value.
std::optional<StoredValue> ReadValue(const std::u16string& printer, uint32_t type);
bool WriteValue(const std::u16string& printer, uint32_t type, const StoredValue& value);
bool DeleteValue(const std::u16string& printer, uint32_t type);

}  // namespace zorjc32
