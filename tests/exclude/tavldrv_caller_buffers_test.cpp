// The TAVLDrv calls with the buffers, records and device modes an application hands them: null,
// short, announcing more than they hold, and garbage. Every caller's buffer ends at an inaccessible
// page, so a read or write past it stops the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "exclude/status/status_values.h"
#include "support/caller_devmode_cases.h"
#include "support/guarded_bytes.h"
#include "tavl/tavldrv.h"
#include "tavldrv_fixture.h"

namespace tavl::test {
namespace {

constexpr int kFullSize = static_cast<int>(kDriverFullSize);
constexpr uint32_t kRequestStored = 1, kRequestDefault = 2, kRequestCurrent = 4, kRequestValidate = 8;
constexpr int kErrorMissingArgument = TAVLDRV_ERROR_MISSING_ARGUMENT;

std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
    return bytes;
}

const DEVMODEW* PublicPart(const uint8_t* bytes) { return reinterpret_cast<const DEVMODEW*>(bytes); }

class TavlDrvCallerBuffers : public TavlDrvApi {
protected:
    void SetUp() override {
        TavlDrvApi::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        SetModelApiVersion(u"12");
        handle_ = EnableAt(12);
        ASSERT_NE(handle_, nullptr);
    }

    // The status ids the handle offers, from its support bitmap.
    std::vector<uint32_t> OfferedStatusIds() {
        const intptr_t length = drv_.GetCaps(handle_, TAVLDRV_CAPS_STATUS_BITMAP, nullptr);
        EXPECT_GT(length, 0);
        std::vector<uint8_t> bitmap(static_cast<size_t>(length > 0 ? length : 0));
        drv_.GetCaps(handle_, TAVLDRV_CAPS_STATUS_BITMAP, bitmap.data());
        std::vector<uint32_t> ids;
        for (uint32_t id = 1; id <= bitmap.size() * 8; ++id) {
            if (bitmap[(id - 1) >> 3] & (0x80 >> ((id - 1) & 7))) ids.push_back(id);
        }
        return ids;
    }
    // The version a get of the id serves when none is asked for, read through a roomy record.
    uint32_t ServedVersion(uint32_t id) {
        std::vector<uint8_t> roomy(4096, 0);
        drv_.GetStatus(handle_, id, roomy.data(), 0);
        uint32_t version = 0;
        std::memcpy(&version, roomy.data(), sizeof version);
        return version;
    }

    TAVLDrvHandle* handle_ = nullptr;
};

// Request 8 takes a caller's device mode: whatever its sizes announce, no more is read than the
// layouts this driver writes can hold, and the answer is always the driver's own full device mode,
// with the caller's public fields when its public part is sound.
TEST_F(TavlDrvCallerBuffers, ValidationReadsNoMoreOfTheCallersDeviceModeThanTheDriversLayoutsHold) {
    std::vector<uint8_t> base(kDriverFullSize);
    ASSERT_EQ(drv_.GetDevmode(handle_, kRequestCurrent, base.data()), kFullSize);
    ASSERT_EQ(PublicPart(base.data())->dmOrientation, DMORIENT_PORTRAIT);
    reinterpret_cast<DEVMODEW*>(base.data())->dmOrientation = DMORIENT_LANDSCAPE;
    for (const CallerDevModeCase& row : kCallerDevModeCases) {
        SCOPED_TRACE(row.name);
        // Every case starts from the printer's portrait device mode.
        std::vector<uint8_t> reset(kDriverFullSize);
        ASSERT_EQ(drv_.GetDevmode(handle_, kRequestStored, reset.data()), kFullSize);
        const std::unique_ptr<GuardedBytes> caller = PlaceCallerDevMode(row, base.data(), base.size());
        GuardedBytes answer(kDriverFullSize, kCallerBufferFill);
        ASSERT_EQ(drv_.GetDevmodeEx(handle_, kRequestValidate, answer.data(), caller->data(), nullptr), kFullSize);
        const DEVMODEW* handedOut = PublicPart(answer.data());
        EXPECT_EQ(handedOut->dmSize, kDriverPublicSize);
        EXPECT_EQ(handedOut->dmDriverExtra, kDriverPrivateSize);
        if (!row.garbage) {
            EXPECT_EQ(handedOut->dmOrientation, row.publicTaken ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
        }
    }
}

// Device-mode requests: a null buffer answers the size, a buffer of exactly that size is filled to
// its end, a null device mode or unknown flags are refused.
TEST_F(TavlDrvCallerBuffers, DeviceModeRequestsWriteNoFurtherThanTheDeviceMode) {
    for (const uint32_t flags : {kRequestStored, kRequestDefault, kRequestCurrent, 0xFFFFFFFFu}) {
        SCOPED_TRACE(flags);
        EXPECT_EQ(drv_.GetDevmode(handle_, flags, nullptr), kFullSize);
        GuardedBytes buffer(kDriverFullSize, kCallerBufferFill);
        EXPECT_EQ(drv_.GetDevmode(handle_, flags, buffer.data()), kFullSize);
        EXPECT_EQ(drv_.GetDevmodeEx(handle_, flags, buffer.data(), nullptr, nullptr), kFullSize);
    }
    EXPECT_EQ(drv_.GetDevmode(handle_, 0, nullptr), -1);
    GuardedBytes buffer(kDriverFullSize, kCallerBufferFill);
    EXPECT_EQ(drv_.GetDevmodeEx(handle_, kRequestValidate, buffer.data(), nullptr, nullptr), -1);
    EXPECT_EQ(drv_.GetLastError(handle_), kErrorMissingArgument);
    GuardedBytes devmode(kDriverFullSize);
    std::memcpy(devmode.data(), buffer.data(), kDriverFullSize);
    EXPECT_EQ(drv_.GetDevmodeEx(handle_, kRequestValidate, nullptr, devmode.data(), nullptr), kFullSize);
    EXPECT_EQ(drv_.GetDevmodeEx(handle_, kRequestValidate | 0x100, buffer.data(), devmode.data(), nullptr), -1);
}

// Printer names: null, empty, longer than any path, and bytes of no printer.
TEST_F(TavlDrvCallerBuffers, PrinterNamesOfAnyLengthAndBytes) {
    const std::string names[] = {"", std::string(100000, 'P'), std::string(259, 'P'), std::string(260, 'P'),
                                 "\xff\xfe\x81\x40\x82", PrinterName() + std::string(300, ' ')};
    EXPECT_EQ(drv_.CheckAPIVer(nullptr), 0);
    EXPECT_EQ(drv_.Enable(nullptr), nullptr);
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        const std::unique_ptr<GuardedBytes> text = GuardedText(name);
        drv_.CheckAPIVer(text->As<char>());
        TAVLDrvHandle* handle = drv_.Enable(text->As<char>());
        EXPECT_EQ(handle, nullptr);
        if (handle) drvHandles_.push_back(handle);
    }
}

// The version record: null is refused, an 8-byte record of any value is read within its bytes.
TEST_F(TavlDrvCallerBuffers, VersionRecordsAreReadWithinTheirEightBytes) {
    EXPECT_EQ(drv_.Init(handle_, nullptr), 0);
    for (const uint32_t version : {0u, 5u, 12u, 13u, 0x80000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        GuardedBytes record(sizeof(TAVLDrvVersion), 0xEE);
        record.Put<uint32_t>(offsetof(TAVLDrvVersion, apiVersion), version);
        EXPECT_EQ(drv_.Init(handle_, record.As<TAVLDrvVersion>()), 1);
    }
    const TAVLDrvVersion back{0, 12};
    EXPECT_EQ(drv_.Init(handle_, &back), 1);
}

// Capabilities: every id answers with a null buffer; a count is filled within that many of the
// largest entries (names of TAVLDRV_CAPS_NAME_SIZE bytes), and the support bitmap within the length
// it answers.
TEST_F(TavlDrvCallerBuffers, CapabilitiesFillNoMoreThanTheirCounts) {
    const intptr_t bitmapLength = drv_.GetCaps(handle_, TAVLDRV_CAPS_STATUS_BITMAP, nullptr);
    ASSERT_EQ(bitmapLength, 64);
    GuardedBytes bitmap(static_cast<size_t>(bitmapLength), kCallerBufferFill);
    EXPECT_EQ(drv_.GetCaps(handle_, TAVLDRV_CAPS_STATUS_BITMAP, bitmap.data()), bitmapLength);
    EXPECT_EQ(drv_.GetCaps(handle_, TAVLDRV_CAPS_FREE_ALL, nullptr), 1);
    for (uint32_t id = 1; id <= 300; ++id) {
        SCOPED_TRACE(id);
        const intptr_t count = drv_.GetCaps(handle_, id, nullptr);
        if (count <= 0 || count > 4096) continue;
        GuardedBytes entries(static_cast<size_t>(count) * TAVLDRV_CAPS_NAME_SIZE, kCallerBufferFill);
        drv_.GetCaps(handle_, id, entries.data());
    }
    for (const uint32_t id : {0x7FFFFFFFu, 0x80000000u, 0x80000003u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(id);
        GuardedBytes small(4, kCallerBufferFill);
        EXPECT_EQ(drv_.GetCaps(handle_, id, small.data()), 0);
    }
}

// Status gets: a null record, a record of exactly the served version's size, and versions the item
// does not have (refused, nothing written).
TEST_F(TavlDrvCallerBuffers, StatusGetsWriteWithinTheServedVersionsRecord) {
    const std::vector<uint32_t> ids = OfferedStatusIds();
    ASSERT_FALSE(ids.empty());
    for (const uint32_t id : ids) {
        SCOPED_TRACE(id);
        drv_.GetStatus(handle_, id, nullptr, 0);
        const uint32_t version = ServedVersion(id);
        const int32_t size = exc::GetStatusRecordSize(id, version);
        if (size <= 0) continue;
        GuardedBytes record(static_cast<size_t>(size), kCallerBufferFill);
        drv_.GetStatus(handle_, id, record.data(), 0);
        drv_.GetStatus(handle_, id, record.data(), version);
        for (const uint32_t beyond : {version + 1, 0xFFFFFFFFu}) {
            GuardedBytes unwritten(static_cast<size_t>(size), kCallerBufferFill);
            EXPECT_EQ(drv_.GetStatus(handle_, id, unwritten.data(), beyond), -1);
            EXPECT_EQ(std::vector<uint8_t>(unwritten.data(), unwritten.data() + size),
                      std::vector<uint8_t>(static_cast<size_t>(size), kCallerBufferFill));
        }
    }
}

// Status sets: a null record is refused; a record of the served version's exact size with garbage
// fields, or announcing a version newer than the item's, is read within the item's version; the
// change report is written within the length of the support bitmap.
TEST_F(TavlDrvCallerBuffers, StatusSetsReadWithinTheAnnouncedVersionsRecord) {
    const std::vector<uint32_t> ids = OfferedStatusIds();
    const intptr_t reportLength = drv_.GetCaps(handle_, TAVLDRV_CAPS_STATUS_BITMAP, nullptr);
    for (const uint32_t id : ids) {
        SCOPED_TRACE(id);
        GuardedBytes report(static_cast<size_t>(reportLength), kCallerBufferFill);
        EXPECT_EQ(drv_.SetStatus(handle_, id, nullptr, report.data(), 0), -1);
        EXPECT_EQ(drv_.GetLastError(handle_), kErrorMissingArgument);
        const uint32_t version = ServedVersion(id);
        const int32_t size = exc::GetStatusRecordSize(id, version);
        if (size <= 0) continue;
        for (const uint32_t seed : {1u, 2u, 3u}) {
            const std::vector<uint8_t> garbage = RandomBytes(static_cast<size_t>(size), id * 7 + seed);
            GuardedBytes record(garbage.data(), garbage.size());
            record.Put<uint32_t>(0, version);
            drv_.SetStatus(handle_, id, record.data(), report.data(), 0);
            drv_.SetStatus(handle_, id, record.data(), nullptr, seed);
        }
        // A newer version is read as the item's own: the answer is that version, or -1.
        for (const uint32_t beyond : {version + 1, 0xFFFFFFFFu}) {
            GuardedBytes record(static_cast<size_t>(size), 0);
            record.Put<uint32_t>(0, beyond);
            const int result = drv_.SetStatus(handle_, id, record.data(), report.data(), 0);
            EXPECT_TRUE(result == -1 || result == static_cast<int>(version)) << result;
        }
    }
}

}  // namespace
}  // namespace tavl::test
