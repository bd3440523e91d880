// IsValidDevmodeW: the structural check of a device mode's public part against its buffer.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "platform/base/kernel32.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winspool.h"

namespace tavl {
namespace {

// Runs IsValidDevmodeW over device modes built in memory and checks whether the sizes are
// accepted, which last error a refusal leaves, and what the call changes in a device mode it
// accepts. DevModeBytes supplies the starting bytes, with both names empty and only the
// orientation announced, and the tests then alter single members through a DEVMODEW pointer into
// the same vector. Because the call edits its argument in place, a test of untouched bytes has to
// copy them before the call.
constexpr size_t kBufferBytes = 2048;

// A buffer filled with 0xcc holding a device mode of the given sizes.
std::vector<BYTE> DevModeBytes(WORD size, WORD extra) {
    std::vector<BYTE> bytes(kBufferBytes, 0xcc);
    auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
    devmode->dmSpecVersion = DM_SPECVERSION;
    devmode->dmSize = size;
    devmode->dmDriverExtra = extra;
    devmode->dmFields = DM_ORIENTATION;
    devmode->dmDeviceName[0] = 0;
    devmode->dmFormName[0] = 0;
    return bytes;
}

struct CheckRow {
    const char* what;
    WORD size;
    WORD extra;
    size_t bufferSize;
    BOOL valid;
};

// Two rules meet here: dmSize must be an accepted layout size, and dmSize plus dmDriverExtra must
// fit bufferSize. With 220 + 1016 = 1236, a buffer of 1236 passes and 1235 fails. The 71-byte row
// ends one byte before dmDriverExtra does, so the sizes themselves cannot be read.
constexpr CheckRow kRows[] = {
    {"NT 3.51 layout", 188, 0, 188, TRUE},
    {"NT 4 layout", 212, 0, 212, TRUE},
    {"Windows 2000 layout", 220, 0, 220, TRUE},
    {"a private part that fits exactly", 220, 1016, 1236, TRUE},
    {"a larger buffer than announced", 220, 1016, 2048, TRUE},
    {"a later, larger public layout", 240, 8, 248, TRUE},
    {"a private part one byte beyond the buffer", 220, 1016, 1235, FALSE},
    {"a public part beyond the buffer", 220, 0, 219, FALSE},
    {"dmSize 0", 0, 0, 2048, FALSE},
    {"dmSize 1", 1, 0, 2048, FALSE},
    {"dmSize of no layout", 156, 0, 2048, FALSE},
    {"dmSize one short of a layout", 219, 0, 2048, FALSE},
    {"dmSize between two layouts", 200, 0, 2048, FALSE},
    {"an odd dmSize beyond the newest layout", 221, 0, 2048, FALSE},
    {"a buffer too short to hold the sizes", 220, 0, 71, FALSE},
    {"an empty buffer", 220, 0, 0, FALSE},
};

TEST(IsValidDevmode, SizesAreCheckedAgainstTheLayoutsAndTheBuffer) {
    for (const CheckRow& row : kRows) {
        SCOPED_TRACE(row.what);
        std::vector<BYTE> bytes = DevModeBytes(row.size, row.extra);
        SetLastError(0xdeadbeef);
        EXPECT_EQ(IsValidDevmodeW(reinterpret_cast<DEVMODEW*>(bytes.data()), row.bufferSize), row.valid);
        if (!row.valid) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
        }
    }
}

TEST(IsValidDevmode, NullIsRefused) {
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(IsValidDevmodeW(nullptr, 220));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(IsValidDevmode, NamesWithoutATerminatorAreCutAtTheirLastCharacter) {
    std::vector<BYTE> bytes = DevModeBytes(220, 0);
    auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
    // Both arrays are filled to their last element, so the terminator can only come from the call,
    // which overwrites the final character and keeps the one before it.
    for (WCHAR& c : devmode->dmDeviceName) c = u'D';
    for (WCHAR& c : devmode->dmFormName) c = u'F';
    ASSERT_TRUE(IsValidDevmodeW(devmode, 220));
    EXPECT_EQ(devmode->dmDeviceName[CCHDEVICENAME - 2], u'D');
    EXPECT_EQ(devmode->dmDeviceName[CCHDEVICENAME - 1], 0);
    EXPECT_EQ(devmode->dmFormName[CCHFORMNAME - 2], u'F');
    EXPECT_EQ(devmode->dmFormName[CCHFORMNAME - 1], 0);
}

TEST(IsValidDevmode, ATerminatedNameIsLeftAsItIs) {
    std::vector<BYTE> bytes = DevModeBytes(220, 0);
    auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
    for (WCHAR& c : devmode->dmFormName) c = u'F';
    devmode->dmFormName[3] = 0;
    // The comparison covers all 2048 bytes, so the characters behind the terminator at index 3
    // must survive too.
    const std::vector<BYTE> before = bytes;
    ASSERT_TRUE(IsValidDevmodeW(devmode, 220));
    EXPECT_EQ(bytes, before);
}

TEST(IsValidDevmode, FieldsTheLayoutDoesNotHoldAreNoLongerAnnounced) {
    struct Row {
        WORD size;
        DWORD kept;
    };
    // Each longer layout holds more of these members: 188 bytes end before dmICMMethod and 212
    // before dmPanningWidth, so the matching bits must be cleared from dmFields.
    const DWORD announced = DM_ORIENTATION | DM_COPIES | DM_ICMMETHOD | DM_MEDIATYPE | DM_DITHERTYPE |
                            DM_PANNINGWIDTH | DM_PANNINGHEIGHT;
    for (const Row& row : {Row{188, DM_ORIENTATION | DM_COPIES},
                           Row{212, DM_ORIENTATION | DM_COPIES | DM_ICMMETHOD | DM_MEDIATYPE | DM_DITHERTYPE},
                           Row{220, announced}}) {
        SCOPED_TRACE(row.size);
        std::vector<BYTE> bytes = DevModeBytes(row.size, 0);
        auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
        devmode->dmFields = announced;
        ASSERT_TRUE(IsValidDevmodeW(devmode, row.size));
        EXPECT_EQ(devmode->dmFields, row.kept);
    }
}

TEST(IsValidDevmode, NothingPastTheCheckedBufferIsRead) {
    // Exactly the bytes the device mode announces, so a read past them trips the sanitizers.
    const std::vector<BYTE> bytes = DevModeBytes(188, 0);
    std::vector<BYTE> exact(bytes.begin(), bytes.begin() + 188);
    EXPECT_TRUE(IsValidDevmodeW(reinterpret_cast<DEVMODEW*>(exact.data()), exact.size()));
    // At 72 bytes both sizes are readable but the announced 188 do not fit, so the refusal must
    // come from the sizes alone.
    std::vector<BYTE> sizesOnly(bytes.begin(), bytes.begin() + 72);
    EXPECT_FALSE(IsValidDevmodeW(reinterpret_cast<DEVMODEW*>(sizesOnly.data()), sizesOnly.size()));
}

}  // namespace
}  // namespace tavl
