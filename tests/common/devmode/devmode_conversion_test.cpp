// Device-mode conversion between public layouts and private versions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/devmode/devmode_conversion.h"
#include "common/devmode/devmode_layout.h"
#include "common/fixtures/rules/rules_fixture.h"
#include "common/model_tables/model_record.h"
#include "common/settings/setting_access.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/winddiui.h"

namespace tavl {
namespace {

// A device mode buffer with the given public size and private size, its bytes numbered so copies
// can be traced.
struct DevModeBuffer {
    // The buffer holds at least 2048 bytes, more than the 1236 of a full device mode, so a write
    // past the announced sizes lands in memory the tests can inspect. The fill goes in first and
    // the four header words overwrite it.
    DevModeBuffer(WORD size, WORD extra, WORD driverVersion = 0x0100, BYTE fill = 0) : bytes(std::max<size_t>(size + extra, 2048), fill) {
        Get()->dmSize = size;
        Get()->dmDriverExtra = extra;
        Get()->dmDriverVersion = driverVersion;
        Get()->dmSpecVersion = 0x401;
    }
    DEVMODEW* Get() { return reinterpret_cast<DEVMODEW*>(bytes.data()); }
    // Copies the two bytes out because the offsets read here, such as 353, are odd and a direct
    // 16-bit access would be misaligned.
    uint16_t U16(size_t offset) const {
        uint16_t v;
        std::memcpy(&v, bytes.data() + offset, 2);
        return v;
    }
    std::vector<BYTE> bytes;
};

DevModeBuffer NumberedSource(WORD size, WORD extra, WORD driverVersion = 0x0100) {
    DevModeBuffer source(size, extra, driverVersion);
    // Each byte gets its offset times 7, modulo 256: byte 72 holds 504 - 256 = 248. As 7 is odd,
    // no value repeats within 256 consecutive bytes, so a block copied to a slightly wrong place
    // fails the comparison. Bytes 64 to 71 are skipped because they hold the version and size
    // words set by the constructor.
    for (size_t i = 8; i < size + extra; ++i) {
        if (i < 64 || i >= 72) source.bytes[i] = static_cast<BYTE>(i * 7);
    }
    return source;
}

TEST(DevModeConversion, SpecVersionFollowsThePublicSize) {
    struct Case {
        WORD size;
        WORD spec;
        uint16_t expected;
    };
    // The sizes 188, 212 and 220 decide the result whatever the stored word says: 188 gives 0x320
    // although 0x401 is stored. An unlisted size such as 200 falls back on the stored word, even
    // when that is 0.
    for (const Case& c : {Case{188, 0x401, 0x320}, Case{212, 0, 0x400}, Case{220, 0, 0x401}, Case{200, 0x300, 0x300},
                          Case{200, 0, 0}}) {
        DevModeBuffer d(c.size, 0);
        d.Get()->dmSpecVersion = c.spec;
        EXPECT_EQ(GetDevModeSpecVersion(d.Get()), c.expected) << c.size;
    }
    EXPECT_EQ(GetDevModeSpecVersion(nullptr), 0);
}

TEST(DevModeConversion, VersionsCompareByMajorAndMinor) {
    struct Case {
        uint32_t version, model;
        int expected;
    };
    // A version equal to or above the model's gives 0. Among the older ones here, those from 300
    // up give 1 and those below 300 give 2. The row 250 against 260 shows that 2 does not need a
    // different hundreds digit.
    for (const Case& c : {Case{317, 317, 0}, Case{315, 317, 1}, Case{318, 317, 0}, Case{417, 317, 0},
                          Case{217, 317, 2}, Case{300, 317, 1}, Case{299, 317, 2}, Case{250, 260, 2}}) {
        EXPECT_EQ(CompareSettingsVersion(c.version, c.model), c.expected) << c.version << " " << c.model;
    }
}

TEST(DevModeConversion, ConvertWritesTheTargetsAnnouncedSizes) {
    DevModeBuffer source = NumberedSource(220, 1016);
    DevModeBuffer target(212, 1016);
    // The size goes in as the room available and comes back as the bytes used, here 1228. The
    // target's own dmSize of 212 selects the layout.
    DWORD size = 212 + 1016;
    ASSERT_EQ(ConvertDevModeForSpooler(nullptr, source.Get(), target.Get(), &size, CDM_CONVERT), 1);
    EXPECT_EQ(size, 1228u);
    EXPECT_EQ(target.Get()->dmSpecVersion, 0x400);
    EXPECT_EQ(target.Get()->dmSize, 212);
    EXPECT_EQ(0, std::memcmp(target.bytes.data() + 72, source.bytes.data() + 72, 212 - 72));
    // The private part lands at 212, with this driver's section offsets at its +141.
    EXPECT_EQ(0, std::memcmp(target.bytes.data() + 212, source.bytes.data() + 220, 141));
    // 212 + 141 = 353. These three words replace the source's numbered bytes, which is why the
    // comparison above stops after 141. They keep the values 1236 and 2256 although this device
    // mode ends at 1228.
    EXPECT_EQ(target.U16(353), 0);
    EXPECT_EQ(target.U16(355), 1236);
    EXPECT_EQ(target.U16(357), 2256);
    // A too-small output, or a source that is not of this layout, is a parameter error.
    size = 100;
    // Clears the last error so that the code read next must come from this conversion.
    SetLastError(0);
    EXPECT_EQ(ConvertDevModeForSpooler(nullptr, source.Get(), target.Get(), &size, CDM_CONVERT), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(ConvertDevModeForSpooler(nullptr, source.Get(), target.Get(), nullptr, CDM_CONVERT), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(DevModeConversion, Nt351AndDriverDefaultReportTheSizesTheyNeed) {
    DevModeBuffer source = NumberedSource(220, 1016);
    DWORD size = 100;
    // Unlike CDM_CONVERT, this mode answers a short buffer with the size it needs, 188 + 1016 =
    // 1204, so a caller can ask first with a null output.
    EXPECT_EQ(ConvertDevModeForSpooler(nullptr, source.Get(), nullptr, &size, CDM_CONVERT351), 0);
    EXPECT_EQ(size, 1204u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    DevModeBuffer target(0, 0);
    target.bytes.resize(2000);
    size = 1204;
    ASSERT_EQ(ConvertDevModeForSpooler(nullptr, source.Get(), target.Get(), &size, CDM_CONVERT351), 1);
    EXPECT_EQ(target.Get()->dmSize, 188);
    EXPECT_EQ(target.Get()->dmSpecVersion, 0x320);
    EXPECT_EQ(target.Get()->dmDriverVersion, 0x350);
    EXPECT_EQ(target.Get()->dmDriverExtra, 1016);

    DevModeBuffer untouched(220, 1016, 0x0100, 0xAB);
    const std::vector<BYTE> before = untouched.bytes;
    size = 1236;
    // With enough room the result is 2, not 1, and the output stays as it was: success here does
    // not mean that a device mode was written.
    EXPECT_EQ(ConvertDevModeForSpooler(nullptr, source.Get(), untouched.Get(), &size, CDM_DRIVER_DEFAULT), 2);
    EXPECT_EQ(size, 1236u);
    EXPECT_EQ(untouched.bytes, before);
    size = 10;
    EXPECT_EQ(ConvertDevModeForSpooler(nullptr, source.Get(), untouched.Get(), &size, CDM_DRIVER_DEFAULT), 0);
    EXPECT_EQ(size, 1236u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

// The output takes the reference's sizes only when they are a layout this driver writes; any other
// reference gets the driver's full device mode. Nothing past the sizes chosen is written.
TEST(DevModeConversion, AReferenceShapesTheOutputOnlyAsALayoutOfThisDriver) {
    struct Row {
        const char* what;
        bool withReference;
        WORD size, extra;          // the reference's sizes
        WORD outSize, outExtra;    // the output's
    };
    // Four size pairs are accepted: 220 with 1016, 212 with 1016 or 0, and 188 with 0. A refused
    // reference can make the output larger than itself: 220 with 0 yields 1236 bytes, so the
    // output needs room for the full device mode.
    const Row rows[] = {
        {"no reference", false, 0, 0, 220, 1016},
        {"the driver's own layout", true, 220, 1016, 220, 1016},
        {"NT 4 with the private part", true, 212, 1016, 212, 1016},
        {"NT 4 without a private part", true, 212, 0, 212, 0},
        {"NT 3.51 without a private part", true, 188, 0, 188, 0},
        {"a public part alone", true, 220, 0, 220, 1016},
        {"one private byte", true, 220, 1, 220, 1016},
        {"a private part one byte short", true, 220, 1015, 220, 1016},
        {"dmSize 0", true, 0, 1016, 220, 1016},
        {"dmSize 219", true, 219, 1016, 220, 1016},
    };
    DevModeBuffer source = NumberedSource(220, 1016);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        DevModeBuffer reference(row.size, row.extra);
        // The target announces sizes of 0, so the expected sizes can only come from the reference
        // or the fallback.
        DevModeBuffer target(0, 0, 0, 0xcc);
        ASSERT_EQ(CopyDevModeWithinSizes(source.Get(),
                                         row.withReference ? reference.Get() : nullptr, target.Get()),
                  1);
        EXPECT_EQ(target.Get()->dmSize, row.outSize);
        EXPECT_EQ(target.Get()->dmDriverExtra, row.outExtra);
        // For the row 212 with 0, every byte from 212 to the end of the buffer must still be 0xcc.
        const size_t written = size_t{row.outSize} + row.outExtra;
        EXPECT_TRUE(std::all_of(target.bytes.begin() + written, target.bytes.end(), [](BYTE b) { return b == 0xcc; }));
    }
}

TEST(DevModeConversion, AForeignDevModeGivesOnlyItsPublicFields) {
    DevModeBuffer target(220, 1016, 0x0100, 0x11);
    const std::vector<BYTE> ownPrivate(target.bytes.begin() + 220, target.bytes.begin() + 1236);
    // Another driver version: public bytes taken, private part kept, result -1.
    DevModeBuffer other = NumberedSource(212, 1016, 0x0300);
    // A result of -1 does not mean an unchanged target: here the public bytes from 72 to 211 are
    // taken, while the 188-byte source below gives the same result and changes nothing.
    EXPECT_EQ(ConvertForeignDevMode(other.Get(), target.Get()), -1);
    EXPECT_EQ(target.Get()->dmSize, 220);
    EXPECT_EQ(0, std::memcmp(target.bytes.data() + 72, other.bytes.data() + 72, 212 - 72));
    EXPECT_TRUE(std::equal(ownPrivate.begin(), ownPrivate.end(), target.bytes.begin() + 220));
    // The 188-byte layout is refused outright.
    DevModeBuffer old = NumberedSource(188, 1016);
    const std::vector<BYTE> before = target.bytes;
    EXPECT_EQ(ConvertForeignDevMode(old.Get(), target.Get()), -1);
    EXPECT_EQ(target.bytes, before);
    // This driver's own: everything.
    DevModeBuffer own = NumberedSource(220, 1016);
    // The result is the full size taken over, 220 + 1016.
    EXPECT_EQ(ConvertForeignDevMode(own.Get(), target.Get()), 1236);
    EXPECT_EQ(0, std::memcmp(target.bytes.data() + 220, own.bytes.data() + 220, 141));
}

TEST(DevModeConversion, UpgradesStepThroughEveryVersionAndStampTheModels) {
    test::RulesContext rules;
    ASSERT_TRUE(rules.CompileSample());
    PrinterContext* context = rules.Context();
    ModelRecord model{};
    model.devModeVersion = 317;
    // The context keeps a plain pointer to this local record, so the record must outlive the calls
    // below.
    context->modelRecord = &model;
    EXPECT_EQ(RunDevModeConversion(315, 317, context), 1);
    EXPECT_EQ(GetItemValue(context, 935), 317);

    DevModeBuffer input(220, 1016);
    const uint32_t older = 315;
    // The version sits 137 bytes into the private part, at 220 + 137 = 357, and is copied bytewise
    // because that offset is odd.
    std::memcpy(input.bytes.data() + 220 + 137, &older, 4);
    EXPECT_EQ(CheckDevModeVersion(input.Get()), 1);
    EXPECT_EQ(UpgradeDevModeVersion(input.Get(), context), 1);
    // The upgraded version is looked up in the context's device mode, not in the input.
    EXPECT_EQ(DmReadU32(context->devMode, devmode::kPrivateVersion), 317u);
    // A current or newer version is left alone.
    const uint32_t newer = 400;
    std::memcpy(input.bytes.data() + 220 + 137, &newer, 4);
    EXPECT_EQ(CheckDevModeVersion(input.Get()), 0);
    EXPECT_EQ(UpgradeDevModeVersion(input.Get(), context), 0);
    // A private part too short to hold a version is not read.
    DevModeBuffer tiny(220, 8);
    // The version takes private bytes 137 to 140, so at least 141 are needed and 8 are announced.
    // The buffer itself is longer, so dmDriverExtra has to be what limits the read.
    EXPECT_EQ(CheckDevModeVersion(tiny.Get()), -1);
    // The record is destroyed before the rules context, having been declared later, so the pointer
    // is cleared to keep the context from referring to a dead object.
    context->modelRecord = nullptr;
}

}  // namespace
}  // namespace tavl
