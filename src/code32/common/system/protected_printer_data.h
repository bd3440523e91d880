// Printer-data values that hold secrets, kept protected with the machine's data protection.
#pragma once

#include <cstddef>

#include "platform/base/win_types.h"

namespace tavl {

// Writes size bytes of data as a REG_BINARY printer-data value protected for the local machine
// (CryptProtectData with CRYPTPROTECT_LOCAL_MACHINE). Nothing is written when the data cannot be
// protected: a secret never reaches printer data in the clear. ERROR_SUCCESS, or the error.
DWORD WriteProtectedPrinterData(HANDLE printer, const WCHAR* valueName, const BYTE* data, DWORD size);

// Reads a protected printer-data value into field (fieldSize bytes; what the value does not fill is
// zeroed). A value that does not unprotect is taken only when it is plain text that fits the field:
// at most fieldSize bytes, no control characters, ended by a NUL inside the field, zeros after it.
// Such a plain value is written back protected at once. A value that unprotects to more than
// fieldSize bytes, or is neither, leaves field as it was. ERROR_SUCCESS, or the error
// (ERROR_INVALID_DATA for a value that is refused).
DWORD ReadProtectedPrinterData(HANDLE printer, const WCHAR* valueName, BYTE* field, DWORD fieldSize);

// Overwrites size bytes with zeros in a way the compiler keeps (for buffers that held a secret).
void WipeBytes(void* data, size_t size);

// Whether bytes hold plain text for a field of fieldSize bytes, as ReadProtectedPrinterData takes it.
bool IsPlainFieldText(const BYTE* bytes, size_t size, size_t fieldSize);

}  // namespace tavl
