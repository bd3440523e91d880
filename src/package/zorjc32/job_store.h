// The job-control library's store: which printers are prepared and the driver's facts in "ZORJC32.ini"
// of the system folder; each user's job values per printer in her own "ZORJC32.ini" (local
// application data, "ZORVI").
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

// Job values (types 1-11) are the calling user's, kept in her own file and sealed for her
// (CryptProtectData at user scope), so no other user reads or unseals them. The driver's facts
// (types from 256 on) are the machine's, in the system folder's file, sealed for the machine and
// written by the install. No value is in a file in the clear. A value that is missing, unreadable or
// does not unprotect is no value.
std::optional<StoredValue> ReadValue(const std::u16string& printer, uint32_t type);
// Writing a value the store holds already leaves the file as it is.
bool WriteValue(const std::u16string& printer, uint32_t type, const StoredValue& value);
bool DeleteValue(const std::u16string& printer, uint32_t type);

}  // namespace zorjc32
