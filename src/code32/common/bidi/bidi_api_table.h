// The function table the device-query libraries (tv4manNT.dll, tv5manNT.dll) fill for the driver,
// with the query codes, modes and categories both sides speak. Shared by the driver and the
// libraries' stand-ins, so it holds plain types only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

// Slot 1: opens the printer's device; non-zero with *status non-zero when the device answers.
using BidiOpenFn = BOOL (*)(const WCHAR* printerName, HANDLE* device, DWORD* status);
// Slot 2: closes a device handle and every query handle opened on it.
using BidiCloseFn = void (*)(HANDLE device);
// Slot 3: starts a query of a mode; non-zero when started (zero with last error 102 also counts).
using BidiBeginQueryFn = BOOL (*)(HANDLE device, HANDLE* query, DWORD mode, DWORD* reserved);
// Slot 4: opens a category on the device, the same way.
using BidiOpenCategoryFn = BOOL (*)(HANDLE device, HANDLE* query, DWORD category, DWORD one);
// Slot 5: the device's model name into buffer of chars characters; non-zero when placed.
using BidiGetModelNameFn = BOOL (*)(HANDLE device, DWORD zero, WCHAR* buffer, DWORD chars);
// Slot 7: one reply item. With a null buffer and size 0 only *needed (bytes) is set. The result is
// the number of 32-bit entries placed (non-zero for text), -1 on failure.
using BidiGetItemFn = LONG (*)(HANDLE query, DWORD code, void* buffer, DWORD size, DWORD* needed);
// Slot 8: one item of a category, the same way; non-zero when done.
using BidiGetCategoryItemFn = BOOL (*)(HANDLE query, DWORD category, DWORD subCode, void* buffer,
                                       DWORD size, DWORD* needed);
using BidiUnusedFn = void (*)();

// The table: a header, then fifteen slots in this order. The header's size is 68, the size the
// table has with 32-bit slots; the slots are pointer-sized here.
struct BidiApiTable {
    uint32_t size;
    uint32_t version;
    BidiOpenFn open;
    BidiCloseFn close;
    BidiBeginQueryFn beginQuery;
    BidiOpenCategoryFn openCategory;
    BidiGetModelNameFn getModelName;
    BidiUnusedFn unused6;
    BidiGetItemFn getItem;
    BidiGetCategoryItemFn getCategoryItem;
    BidiUnusedFn unused9to15[7];
};
static_assert(offsetof(BidiApiTable, open) == 8);
static_assert(sizeof(BidiApiTable) == 8 + 15 * sizeof(void*));

constexpr uint32_t kBidiApiTableSize = 68;
constexpr uint32_t kBidiApiVersion2 = 0x300;

// The libraries' initialisation entries: fill the table; non-zero on success.
using BidiInitializeFn = BOOL (*)(BidiApiTable* table);
constexpr char kBidiInitEntry1[] = "ZorviInitializeBidiApiW";
constexpr char kBidiInitEntry2[] = "ZorviInitializeBidiApi2W";

// Last error of a start or category open that counts as success.
constexpr DWORD kBidiStartedAnyway = 102;

// Query modes of BidiBeginQuery.
enum : DWORD {
    kBidiModeFullConfig = 0x2011C,
    kBidiModeInformation1 = 0x104,
    kBidiModeInformation2 = 0x400104,
    kBidiModeGamma2 = 0x1000400,
};

// Query codes of BidiGetItem.
enum : DWORD {
    kBidiCodeTrays = 1,
    kBidiCodeOptions = 2,
    kBidiCodeSystemVersion = 8,
    kBidiCodeMemory = 11,
    kBidiCodeCounterCodes = 16,
    kBidiCodeGammaCodes = 18,
    kBidiCodeTrayPapers = 20,
    kBidiCodeTrayMedia = 21,
    kBidiCodeTrayAttributes = 23,
    kBidiCodeCounterValues = 50,
    kBidiCodeGammaValues = 70,
};

// Category 15 and its sub-codes.
constexpr DWORD kBidiCategoryDevice = 15;
enum : DWORD {
    kBidiSubEmulationVersion = 2,
    kBidiSubMemoryType = 258,
    kBidiSubOther = 259,
};

// Attribute bits of a tray (code 23).
enum : uint32_t {
    kTrayLocked = 1u << 0,
    kTrayDefaultCover = 1u << 2,
    kTrayDefaultMp = 1u << 3,
    kTrayDefaultReverseCover = 1u << 9,
};

}  // namespace tavl
