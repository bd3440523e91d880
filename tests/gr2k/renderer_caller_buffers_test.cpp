// tavlgr's exports, and the hooks it hands the engine that take a caller's bytes, with the buffers,
// sizes and device modes their callers hand them: null, short, announcing more than they hold, and
// garbage. tavlgr is loaded from the sample printer's driver folder as the engine loads it. Every
// caller's buffer ends at an inaccessible page, so a read or write past it stops the test.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "gr2k/fixtures/renderer_fixture.h"
#include "platform/base/kernel32.h"
#include "platform/engine/engine_host_control.h"
#include "support/caller_devmode_cases.h"
#include "support/guarded_bytes.h"
#include "test_page_print.h"

namespace tavl::test {
namespace {

using QueryDriverInfoEntry = BOOL (*)(DWORD, LPVOID, DWORD, LPDWORD);
using EnableDriverEntry = BOOL (*)(ULONG, ULONG, DRVENABLEDATA*);
using EnablePdevHook = DHPDEV (*)(DEVMODEW*, LPWSTR, ULONG, HSURF*, ULONG, ULONG*, ULONG, DEVINFO*, HDEV, LPWSTR, HANDLE);
using DisablePdevHook = void (*)(DHPDEV);
using EscapeHook = ULONG (*)(SURFOBJ*, ULONG, ULONG, LPVOID, ULONG, LPVOID);

constexpr uint8_t kUnwritten = 0xAB;
constexpr ULONG kPatternSlots = 6;

bool IsUnwritten(const GuardedBytes& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes.data()[i] != kUnwritten) return false;
    }
    return true;
}

template <typename Entry>
Entry AsEntry(PFN hook) {
    return reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(hook));
}

class RendererCallerBuffers : public RendererPrinter {
protected:
    void SetUp() override {
        RendererPrinter::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        const std::u16string path = printhost::RendererPath(setup::kSamplePrinterName);
        ASSERT_TRUE(host_.Load(path)) << GetLastError();
        module_ = LoadLibraryW(path.c_str());
        ASSERT_NE(module_, nullptr);
        enablePdev_ = AsEntry<EnablePdevHook>(host_.Hook(INDEX_DrvEnablePDEV));
        disablePdev_ = AsEntry<DisablePdevHook>(host_.Hook(INDEX_DrvDisablePDEV));
        ASSERT_NE(enablePdev_, nullptr);
        ASSERT_NE(disablePdev_, nullptr);
    }
    void TearDown() override {
        host_.Unload();
        if (module_) FreeLibrary(module_);
        RendererPrinter::TearDown();
    }
    // DrvEnablePDEV as the engine calls it, with the caller's sizes and buffers; the device is
    // disabled again at once. True when the driver gave a device.
    bool EnableAndDisable(DEVMODEW* devMode, ULONG gdiInfoSize, ULONG* gdiInfo, ULONG devInfoSize, DEVINFO* devInfo,
                          ULONG patternCount, HSURF* patterns) {
        std::u16string name(setup::kSamplePrinterName);
        const DHPDEV device = enablePdev_(devMode, nullptr, patternCount, patterns, gdiInfoSize, gdiInfo, devInfoSize,
                                          devInfo, nullptr, name.data(), printer_);
        if (device) disablePdev_(device);
        return device != nullptr;
    }

    engine::EngineHost host_;
    HMODULE module_ = nullptr;
    EnablePdevHook enablePdev_ = nullptr;
    DisablePdevHook disablePdev_ = nullptr;
};

// The driver query and the enabling: a null or short buffer is refused and left unwritten, a size
// announced larger than the buffer writes only the answer.
TEST_F(RendererCallerBuffers, DriverQueryAndEnablingWriteOnlyTheirAnswers) {
    const auto query = reinterpret_cast<QueryDriverInfoEntry>(GetProcAddress(module_, "DrvQueryDriverInfo"));
    const auto enable = reinterpret_cast<EnableDriverEntry>(GetProcAddress(module_, "DrvEnableDriver"));
    ASSERT_NE(query, nullptr);
    ASSERT_NE(enable, nullptr);
    DWORD needed = 0;
    EXPECT_FALSE(query(DRVQUERY_USERMODE, nullptr, 4096, &needed));
    EXPECT_EQ(needed, sizeof(DWORD));
    EXPECT_FALSE(query(DRVQUERY_USERMODE, nullptr, 0, nullptr));
    GuardedBytes shortAnswer(sizeof(DWORD) - 1, kUnwritten);
    EXPECT_FALSE(query(DRVQUERY_USERMODE, shortAnswer.data(), static_cast<DWORD>(shortAnswer.size()), &needed));
    EXPECT_TRUE(IsUnwritten(shortAnswer));
    GuardedBytes answer(sizeof(DWORD), kUnwritten);
    EXPECT_TRUE(query(DRVQUERY_USERMODE, answer.data(), 0xFFFFFFFF, nullptr));
    EXPECT_FALSE(query(0xFFFFFFFF, answer.data(), 0xFFFFFFFF, &needed));

    EXPECT_FALSE(enable(DDI_DRIVER_VERSION_NT5, sizeof(DRVENABLEDATA), nullptr));
    GuardedBytes shortData(sizeof(DRVENABLEDATA) - 1, kUnwritten);
    EXPECT_FALSE(enable(DDI_DRIVER_VERSION_NT5, static_cast<ULONG>(shortData.size()), shortData.As<DRVENABLEDATA>()));
    EXPECT_TRUE(IsUnwritten(shortData));
    GuardedBytes data(sizeof(DRVENABLEDATA), kUnwritten);
    EXPECT_TRUE(enable(DDI_DRIVER_VERSION_NT5, 0xFFFFFFFF, data.As<DRVENABLEDATA>()));
    EXPECT_EQ(data.As<DRVENABLEDATA>()->c, host_.EnableData().c);
}

// Enabling a device reads the application's device mode no further than the driver's layouts hold,
// whatever its sizes announce; a sound public part still turns the page.
TEST_F(RendererCallerBuffers, EnablingReadsNoMoreOfTheDeviceModeThanTheDriversLayoutsHold) {
    DriverDevModeBlock portrait = CopyOfContextDevMode();
    DriverDevModeBlock base = CopyOfContextDevMode();
    ASSERT_EQ(AsDevMode(base)->dmOrientation, DMORIENT_PORTRAIT);
    AsDevMode(base)->dmOrientation = DMORIENT_LANDSCAPE;
    for (const CallerDevModeCase& row : kCallerDevModeCases) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<GuardedBytes> devMode = PlaceCallerDevMode(row, base->bytes, kDriverFullSize);
        GDIINFO gdiInfo{};
        DEVINFO devInfo{};
        HSURF patterns[kPatternSlots] = {};
        // The printer's portrait settings first, so that no case sees what the one before merged.
        ASSERT_TRUE(EnableAndDisable(AsDevMode(portrait), sizeof gdiInfo, reinterpret_cast<ULONG*>(&gdiInfo),
                                     sizeof devInfo, &devInfo, kPatternSlots, patterns));
        ASSERT_LT(gdiInfo.ulHorzRes, gdiInfo.ulVertRes);
        EXPECT_TRUE(EnableAndDisable(devMode->As<DEVMODEW>(), sizeof gdiInfo, reinterpret_cast<ULONG*>(&gdiInfo),
                                     sizeof devInfo, &devInfo, kPatternSlots, patterns));
        EXPECT_GT(gdiInfo.ulHorzRes, 0u);
        if (!row.garbage) {
            EXPECT_EQ(gdiInfo.ulHorzRes > gdiInfo.ulVertRes, row.publicTaken);
        }
    }
}

// The engine's information records are written within the sizes it gives: none, a part, or all;
// a size announced larger than the record writes only the record's fields.
TEST_F(RendererCallerBuffers, EnablingWritesTheInformationRecordsWithinTheirSizes) {
    for (const size_t gdiBytes : {size_t{0}, size_t{4}, offsetof(GDIINFO, ulHTPatternSize), sizeof(GDIINFO)}) {
        for (const size_t devBytes : {size_t{0}, size_t{4}, offsetof(DEVINFO, cFonts), sizeof(DEVINFO)}) {
            SCOPED_TRACE(std::to_string(gdiBytes) + " / " + std::to_string(devBytes));
            GuardedBytes gdiInfo(gdiBytes, kUnwritten);
            GuardedBytes devInfo(devBytes, kUnwritten);
            HSURF patterns[kPatternSlots] = {};
            EnableAndDisable(nullptr, static_cast<ULONG>(gdiBytes), gdiInfo.As<ULONG>(), static_cast<ULONG>(devBytes),
                             devInfo.As<DEVINFO>(), kPatternSlots, patterns);
        }
    }
    GDIINFO gdiInfo{};
    DEVINFO devInfo{};
    EXPECT_FALSE(EnableAndDisable(nullptr, sizeof gdiInfo, nullptr, sizeof devInfo, &devInfo, 0, nullptr));
    EXPECT_FALSE(EnableAndDisable(nullptr, sizeof gdiInfo, reinterpret_cast<ULONG*>(&gdiInfo), sizeof devInfo, nullptr,
                                  0, nullptr));
    GuardedBytes exactGdi(sizeof(GDIINFO), kUnwritten);
    GuardedBytes exactDev(sizeof(DEVINFO), kUnwritten);
    GuardedBytes patterns(sizeof(HSURF) * 2, kUnwritten);
    EXPECT_TRUE(EnableAndDisable(nullptr, 0xFFFFFFFF, exactGdi.As<ULONG>(), 0xFFFFFFFF, exactDev.As<DEVINFO>(), 2,
                                 patterns.As<HSURF>()));
}

// Escapes of every code: null buffers announced with sizes, buffers exactly as large as announced
// with garbage inputs, and the sizes of nothing.
TEST_F(RendererCallerBuffers, EscapesStayWithinTheirBuffers) {
    ASSERT_TRUE(host_.EnablePDEV(nullptr, printer_, setup::kSamplePrinterName));
    ASSERT_TRUE(host_.EnableSurface());
    const auto escape = AsEntry<EscapeHook>(host_.Hook(INDEX_DrvEscape));
    ASSERT_NE(escape, nullptr);
    std::mt19937 random(46);
    for (ULONG code = 0; code <= 260; ++code) {
        SCOPED_TRACE(code);
        escape(host_.Surface(), code, 0, nullptr, 0, nullptr);
        escape(host_.Surface(), code, 4096, nullptr, 4096, nullptr);
        for (const size_t size : {size_t{1}, size_t{4}, size_t{300}, size_t{5000}}) {
            std::vector<uint8_t> garbage(size);
            for (uint8_t& byte : garbage) byte = static_cast<uint8_t>(random());
            GuardedBytes input(garbage.data(), garbage.size());
            GuardedBytes output(size, kUnwritten);
            escape(host_.Surface(), code, static_cast<ULONG>(size), input.data(), static_cast<ULONG>(size), output.data());
            escape(host_.Surface(), code, static_cast<ULONG>(size), input.data(), 0, nullptr);
        }
    }
}

}  // namespace
}  // namespace tavl::test
