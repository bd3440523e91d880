// Printer-data values that hold secrets: protected for the local machine when written, unprotected
// when read, and plain values of earlier installations taken once and protected at once.
#include "common/system/protected_printer_data.h"

#include <cstring>
#include <vector>

#include "platform/security/advapi32.h"
#include "platform/security/crypt32.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/winspool.h"

namespace tavl {
namespace {

// A protected value is a few dozen bytes more than its field; anything far larger is refused
// before it is read.
constexpr DWORD kMaxStoredBytes = 4096;

// The output of a data-protection call, freed with LocalFree and wiped first.
class ProtectedOutput {
public:
    ProtectedOutput() = default;
    ~ProtectedOutput() {
        if (blob.pbData) {
            WipeBytes(blob.pbData, blob.cbData);
            LocalFree(blob.pbData);
        }
    }
    ProtectedOutput(const ProtectedOutput&) = delete;
    ProtectedOutput& operator=(const ProtectedOutput&) = delete;
    DATA_BLOB blob{};
};


bool IsControlCharacter(BYTE c) { return c < 0x20 || c == 0x7F; }

void PlaceInField(BYTE* field, DWORD fieldSize, const BYTE* data, size_t size) {
    std::memcpy(field, data, size);
    std::memset(field + size, 0, fieldSize - size);
}

}  // namespace

void WipeBytes(void* data, size_t size) {
    volatile BYTE* bytes = static_cast<BYTE*>(data);
    for (size_t i = 0; i < size; ++i) bytes[i] = 0;
}

bool IsPlainFieldText(const BYTE* bytes, size_t size, size_t fieldSize) {
    if (size > fieldSize) return false;
    size_t end = 0;
    while (end < size && bytes[end] != 0) {
        if (IsControlCharacter(bytes[end])) return false;
        ++end;
    }
    // The terminator must lie inside the field: in the value, or in the zeros that fill the rest.
    if (end >= fieldSize) return false;
    for (size_t i = end; i < size; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

DWORD WriteProtectedPrinterData(HANDLE printer, const WCHAR* valueName, const BYTE* data, DWORD size) {
    DATA_BLOB input{size, const_cast<BYTE*>(data)};
    ProtectedOutput output;
    if (!CryptProtectData(&input, nullptr, nullptr, nullptr, nullptr,
                          CRYPTPROTECT_LOCAL_MACHINE | CRYPTPROTECT_UI_FORBIDDEN, &output.blob)) {
        return GetLastError();
    }
    return SetPrinterDataW(printer, const_cast<LPWSTR>(valueName), REG_BINARY, output.blob.pbData,
                           output.blob.cbData);
}

DWORD ReadProtectedPrinterData(HANDLE printer, const WCHAR* valueName, BYTE* field, DWORD fieldSize) {
    if (!field || !valueName) return ERROR_INVALID_PARAMETER;
    DWORD type = 0;
    DWORD needed = 0;
    DWORD result = GetPrinterDataW(printer, const_cast<LPWSTR>(valueName), &type, nullptr, 0, &needed);
    if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA) return result;
    if (needed > kMaxStoredBytes) return ERROR_INVALID_DATA;
    std::vector<BYTE> stored(needed);
    result = GetPrinterDataW(printer, const_cast<LPWSTR>(valueName), &type, stored.data(), needed, &needed);
    if (result != ERROR_SUCCESS) return result;
    stored.resize(needed);

    DATA_BLOB input{static_cast<DWORD>(stored.size()), stored.data()};
    ProtectedOutput plain;
    if (CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &plain.blob)) {
        if (plain.blob.cbData > fieldSize) return ERROR_INVALID_DATA;
        PlaceInField(field, fieldSize, plain.blob.pbData, plain.blob.cbData);
        return ERROR_SUCCESS;
    }
    // A value an earlier installation stored in the clear: taken only as text that fits the field,
    // and protected in its place at once.
    if (!IsPlainFieldText(stored.data(), stored.size(), fieldSize)) {
        WipeBytes(stored.data(), stored.size());
        return ERROR_INVALID_DATA;
    }
    PlaceInField(field, fieldSize, stored.data(), stored.size());
    WipeBytes(stored.data(), stored.size());
    return WriteProtectedPrinterData(printer, valueName, field, fieldSize);
}

}  // namespace tavl
