// Damaged and foreign device modes handed to DocumentPropertiesW as an application hands them: the
// answer is never a damaged device mode with IDOK, and nothing is written past the output's size.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/devmode/devmode_header.h"
#include "common/devmode/devmode_layout.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/user32.h"
#include "ui2k/devmode_buffers.h"
#include "ui2k/sample_printer_fixture.h"

namespace tavl::test {
namespace {

constexpr size_t kPublicSize = 220;
constexpr size_t kPrivateSize = 1016;
constexpr size_t kFullSize = kPublicSize + kPrivateSize;
// An input holds the full device mode, whatever more its sizes announce: the driver reads no more
// of a caller's device mode than its own layouts hold (a sanitizer build sees any read past it).
constexpr size_t kInputBytes = kFullSize;
// Bytes after the output's announced size, which must stay as the caller left them.

using Bytes = std::vector<BYTE>;

DEVMODEW* AsDevMode(Bytes& bytes) { return reinterpret_cast<DEVMODEW*>(bytes.data()); }

template <typename T>
void Put(Bytes& bytes, size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

class DamagedDevMode : public SamplePrinter {
protected:
    void SetUp() override {
        SamplePrinter::SetUp();
        Bytes out(kFullSize);
        ASSERT_EQ(DocumentPropertiesW(nullptr, printer_, Name(), AsDevMode(out), nullptr, DM_OUT_BUFFER), IDOK);
        current_ = out;
    }
    // The printer's current device mode in an input buffer large enough for any announced size.
    Bytes Input() const {
        Bytes input(kInputBytes, 0);
        std::memcpy(input.data(), current_.data(), kFullSize);
        return input;
    }
    LONG Call(Bytes& output, Bytes& input) {
        return DocumentPropertiesW(nullptr, printer_, Name(), AsDevMode(output), AsDevMode(input), kInAndOut);
    }
    // The output of IDOK is the driver's own full device mode, accepted by the driver's own check of
    // a private part of this model (a newer version of it is handed back as it came).
    static void ExpectDriverDevMode(const Bytes& output) {
        const DEVMODEW* devmode = reinterpret_cast<const DEVMODEW*>(output.data());
        EXPECT_EQ(devmode->dmSize, kPublicSize);
        EXPECT_EQ(devmode->dmDriverExtra, kPrivateSize);
        EXPECT_EQ(devmode->dmSpecVersion, DM_SPECVERSION);
        DriverDevModeBlock copy = AllocDriverDevMode();
        std::memcpy(copy->bytes, output.data(), kFullSize);
        EXPECT_EQ(IsValidPrivateDevModeAnyVersion(copy.get()), 1);
    }
    static void ExpectNothingWrittenFrom(const Bytes& output, size_t from) {
        for (size_t i = from; i < output.size(); ++i) {
            ASSERT_EQ(output[i], kUnwritten) << "byte " << i << " written";
        }
    }

    Bytes current_;
};

struct Damage {
    const char* what;
    size_t offset;  // where the damage is written
    uint32_t value;
    size_t width;   // 2 or 4 bytes
};

constexpr size_t kSpecVersion = offsetof(DEVMODEW, dmSpecVersion);
constexpr size_t kDriverVersion = offsetof(DEVMODEW, dmDriverVersion);
constexpr size_t kSize = offsetof(DEVMODEW, dmSize);
constexpr size_t kExtra = offsetof(DEVMODEW, dmDriverExtra);

constexpr Damage kDamages[] = {
    {"dmSize 0", kSize, 0, 2},
    {"dmSize 1", kSize, 1, 2},
    {"dmSize 156", kSize, 156, 2},
    {"dmSize 219", kSize, 219, 2},
    {"dmSize 221", kSize, 221, 2},
    {"dmSize 0xFFFF", kSize, 0xFFFF, 2},
    {"dmDriverExtra 0", kExtra, 0, 2},
    {"dmDriverExtra 1", kExtra, 1, 2},
    {"dmDriverExtra 1015", kExtra, 1015, 2},
    {"dmDriverExtra 1017", kExtra, 1017, 2},
    {"dmDriverExtra 0xFFFF", kExtra, 0xFFFF, 2},
    {"dmSpecVersion 0", kSpecVersion, 0, 2},
    {"dmSpecVersion 0xFFFF", kSpecVersion, 0xFFFF, 2},
    {"dmDriverVersion 0", kDriverVersion, 0, 2},
    {"dmDriverVersion 0x300", kDriverVersion, 0x300, 2},
    {"private signature", devmode::kPrivateSignature, 0x12345678, 4},
    {"stored private size", devmode::kStoredPrivateSize, 1015, 4},
    {"private version 0", devmode::kPrivateVersion, 0, 4},
    {"private version 999", devmode::kPrivateVersion, 999, 4},
    {"private version 316", devmode::kPrivateVersion, 316, 4},
    {"section 2 offset", devmode::SectionOffsetField(2), 0xFFFF, 2},
    {"section 3 offset", devmode::SectionOffsetField(3), 0, 2},
    {"model class", devmode::kMachineId, 0xFF, 4},
    {"dmFields all set", offsetof(DEVMODEW, dmFields), 0xFFFFFFFF, 4},
};

TEST_F(DamagedDevMode, EveryIdokOutputIsTheDriversSoundDeviceMode) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        Bytes input = Input();
        if (damage.width == 2) {
            Put(input, damage.offset, static_cast<uint16_t>(damage.value));
        } else {
            Put(input, damage.offset, damage.value);
        }
        const Bytes before = input;
        Bytes output(kFullSize + kGuardBytes, kUnwritten);
        SetLastError(0);
        const LONG answer = Call(output, input);
        EXPECT_TRUE(answer == IDOK || answer < 0) << answer;
        if (answer == IDOK) {
            ExpectDriverDevMode(output);
        } else {
            EXPECT_NE(GetLastError(), 0u);
        }
        ExpectNothingWrittenFrom(output, kFullSize);
        EXPECT_EQ(input, before) << "the caller's device mode was written";
    }
}

TEST_F(DamagedDevMode, RandomBytesNeverComeBackAsADamagedDeviceMode) {
    std::mt19937 noise(20261215);
    for (int round = 0; round < 64; ++round) {
        SCOPED_TRACE(round);
        Bytes input = Input();
        // Either a whole buffer of noise or noise over the driver's own device mode.
        const size_t noisy = round % 2 == 0 ? kFullSize : 256 + noise() % (kFullSize - 256);
        for (size_t i = 0; i < noisy; ++i) input[i] = static_cast<BYTE>(noise());
        if (round % 4 == 1) Put(input, kSize, static_cast<uint16_t>(kPublicSize));
        if (round % 4 == 3) Put(input, kExtra, static_cast<uint16_t>(kPrivateSize));
        Bytes output(kFullSize + kGuardBytes, kUnwritten);
        const LONG answer = Call(output, input);
        EXPECT_TRUE(answer == IDOK || answer < 0) << answer;
        if (answer == IDOK) {
            ExpectDriverDevMode(output);
        }
        ExpectNothingWrittenFrom(output, kFullSize);
    }
}

TEST_F(DamagedDevMode, AnUnsoundInputIsNotMerged) {
    Bytes input = Input();
    AsDevMode(input)->dmSize = 219;
    AsDevMode(input)->dmFields = DM_ORIENTATION;
    AsDevMode(input)->dmOrientation = DMORIENT_LANDSCAPE;
    Bytes output(kFullSize + kGuardBytes, kUnwritten);
    ASSERT_EQ(Call(output, input), IDOK);
    ExpectDriverDevMode(output);
    EXPECT_EQ(AsDevMode(output)->dmOrientation, DMORIENT_PORTRAIT);
}

// An application that still hands over an older public layout gets its own layout back, and no
// byte past the size its device mode announces is written.
TEST_F(DamagedDevMode, AnOlderLayoutShapesTheOutputWithinItsSize) {
    struct Layout {
        WORD publicSize;
        WORD privateSize;
        WORD specVersion;
    };
    for (const Layout& layout : {Layout{212, 1016, 0x400}, Layout{212, 0, 0x400}, Layout{188, 1016, 0x320},
                                 Layout{188, 0, 0x320}}) {
        SCOPED_TRACE(std::to_string(layout.publicSize) + "+" + std::to_string(layout.privateSize));
        Bytes input(kInputBytes, 0);
        std::memcpy(input.data(), current_.data(), layout.publicSize);
        std::memcpy(input.data() + layout.publicSize, current_.data() + kPublicSize, layout.privateSize);
        AsDevMode(input)->dmSize = layout.publicSize;
        AsDevMode(input)->dmDriverExtra = layout.privateSize;
        AsDevMode(input)->dmSpecVersion = layout.specVersion;
        const size_t announced = size_t{layout.publicSize} + layout.privateSize;
        Bytes output(announced + kGuardBytes, kUnwritten);
        ASSERT_EQ(Call(output, input), IDOK);
        EXPECT_EQ(AsDevMode(output)->dmSize, layout.publicSize);
        EXPECT_EQ(AsDevMode(output)->dmDriverExtra, layout.privateSize);
        EXPECT_EQ(AsDevMode(output)->dmSpecVersion, layout.specVersion);
        ExpectNothingWrittenFrom(output, announced);
    }
}

}  // namespace
}  // namespace tavl::test
