// The job-control library's function table and entries, as the driver and the library agree on them.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

// The library ZORJC32.DLL hands out a table of plain functions through JCGetInterface; the table
// itself is never passed back to them. Results are 0 for success, kJcBadItemType for an item type
// it does not know, and otherwise the library's own codes.

namespace tavl {

// Value formats of JcGetValue and JcSetValue.
enum : uint32_t {
    kJcFormatText = 1,    // UTF-16 text, NUL-terminated and zero-padded to the buffer size
    kJcFormatNumber = 4,  // a 32-bit number
};

// Result codes the driver relies on.
enum : uint32_t {
    kJcSuccess = 0,
    kJcOpenFailed = 0x20000000u,   // the printer's store cannot be opened (not prepared)
    kJcBadItemType = 0x20000001u,  // an item type outside the table
};

// Bit 0 of JcQueryValueInfo's info word: the store holds a value of the type.
constexpr uint32_t kJcInfoHasValue = 0x1;

// Interface versions: JcGetValueEx is present from 0x103.
enum : uint16_t {
    kJcVersion101 = 0x101,
    kJcVersion102 = 0x102,
    kJcVersion103 = 0x103,
    kJcVersion104 = 0x104,
};

using JcOperationEntry = uint32_t (*)(const WCHAR* printerName);
using JcOpenEntry = uint32_t (*)(const WCHAR* printerName, uint32_t* connection);
using JcCloseEntry = uint32_t (*)(uint32_t connection);
using JcQueryValueInfoEntry = uint32_t (*)(uint32_t connection, uint32_t type, uint32_t* info);
using JcGetValueEntry = uint32_t (*)(uint32_t connection, uint32_t type, uint32_t format, void* buffer,
                                     uint32_t size, uint32_t* needed);
using JcSetValueEntry = uint32_t (*)(uint32_t connection, uint32_t type, uint32_t format, const void* data,
                                     uint32_t size);
using JcControlEntry = uint32_t (*)(uint32_t connection, uint32_t code);
// As JcGetValue, for the value of the named user (null: the store's own value).
using JcGetValueExEntry = uint32_t (*)(uint32_t connection, uint32_t type, uint32_t format, const WCHAR* userName,
                                       void* buffer, uint32_t size, uint32_t* needed);

// The 11 slots in order; slots 9 and 10 are not used.
struct JobControlInterface {
    JcOperationEntry JcOperation1;  // prepares a printer whose store cannot be opened
    JcOperationEntry JcOperation2;  // not called by the driver
    JcOpenEntry JcOpen;
    JcCloseEntry JcClose;
    JcQueryValueInfoEntry JcQueryValueInfo;
    JcGetValueEntry JcGetValue;
    JcSetValueEntry JcSetValue;
    JcControlEntry JcControl;
    void* unused9;
    void* unused10;
    JcGetValueExEntry JcGetValueEx;  // from version 0x103
};

// The library's two named entries: JCGetInterface(version, out table) answers 0 with a table;
// JCDisposeInterface(table) gives it back.
using JcGetInterfaceEntry = uint32_t (*)(uint16_t version, JobControlInterface** table);
using JcDisposeInterfaceEntry = uint32_t (*)(JobControlInterface* table);

// The credential interface: JCGetInterface with the number 385 (asked of a library that accepts
// version 0x104) hands out this table instead of the job-control one; JCDisposeInterface gives it
// back. A context of a kind turns ANSI text into the form the kind gives it; what it computes is the
// library's. Results as above.
constexpr uint16_t kJcCredentialInterface = 385;
enum : uint32_t {
    kJcCredentialPrintable = 1,  // the printable form the printer takes
    kJcCredentialKeyed = 2,      // keyed with the user name and network key (secure mode)
    kJcCredentialSealed = 4,     // sealed without a key
};
using JcCredentialCreateEntry = uint32_t (*)(uint32_t kind, uint32_t* context);
// Keys a context of kind 2 with the authentication user name and network key (ANSI, either empty).
using JcCredentialKeyEntry = uint32_t (*)(uint32_t context, const char* userName, const char* networkKey);
// The text (length bytes) passed through the context into out (size bytes, NUL-terminated); needed
// is the size the answer takes with its NUL. A short out answers 234 and writes nothing.
using JcCredentialPassEntry = uint32_t (*)(uint32_t context, const char* text, uint32_t length, char* out,
                                           uint32_t size, uint32_t* needed);
using JcCredentialDestroyEntry = uint32_t (*)(uint32_t context);
struct JcCredentialInterface {
    JcCredentialCreateEntry JcCredentialCreate;
    JcCredentialKeyEntry JcCredentialKey;
    JcCredentialPassEntry JcCredentialPass;
    JcCredentialDestroyEntry JcCredentialDestroy;
};

constexpr char kJcGetInterfaceName[] = "JCGetInterface";
constexpr char kJcDisposeInterfaceName[] = "JCDisposeInterface";
constexpr WCHAR kJobControlLibraryName[] = u"ZORJC32.DLL";

}  // namespace tavl
