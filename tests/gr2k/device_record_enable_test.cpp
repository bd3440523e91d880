// Enabling, resetting and disabling a device record on the sample printer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/settings/setting_ids.h"
#include "gr2k/device_record.h"
#include "gr2k/driver_hooks.h"
#include "gr2k/fixtures/renderer_fixture.h"

namespace tavl::gr {
namespace {

using DeviceRecordEnable = test::StaticRenderer;

// Takes device records through their life from outside, using the Drv hooks: Enable makes one and
// fills gdiInfo_ and devInfo_, DrvCompletePDEV gives it the engine's handle, DrvResetPDEV hands a
// job from an old record to a new one, and DrvDisablePDEV ends it. A test that gets a record
// disables it before it returns. The refusal tests lean on the thread's last error, so they clear
// it just before the call under test.
TEST_F(DeviceRecordEnable, RecordCarriesMagicsContextAndDeviceDescription) {
    DeviceRecord* record = Enable(nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(IsValidDeviceRecord(record));
    EXPECT_EQ(record->headMagic, 0x19651013u);
    EXPECT_EQ(record->tailMagic, 0x19651013u);
    EXPECT_NE(record->context, nullptr);
    EXPECT_EQ(record->printer, printer_);
    EXPECT_EQ(record->stream.ownerHandle, printer_);
    EXPECT_EQ(record->stream.owner, record);
    EXPECT_EQ(record->devModeCopy, nullptr);
    EXPECT_NE(record->clipCache, nullptr);
    EXPECT_NE(record->pluginFileName, nullptr);
    EXPECT_GT(record->osVersion.dwMajorVersion, 0u);
    // The engine lays out pages from gdiInfo_ while the renderer works from the record, so the two
    // must state the same resolution and page width.
    EXPECT_EQ(gdiInfo_.ulLogPixelsX, record->resolution);
    EXPECT_EQ(gdiInfo_.ulHorzRes, record->surfaceWidth);
    EXPECT_GT(record->surfaceWidth, 0u);
    EXPECT_EQ(devInfo_.hpalDefault, record->palette);
    EXPECT_EQ(devInfo_.cFonts, 0u);
    DrvCompletePDEV(reinterpret_cast<DHPDEV>(record), reinterpret_cast<HDEV>(0x77));
    EXPECT_EQ(record->engineDevice, reinterpret_cast<HDEV>(0x77));
    DrvDisablePDEV(reinterpret_cast<DHPDEV>(record));
}

TEST_F(DeviceRecordEnable, ApplicationDevModeIsCopiedAndItsSettingsRead) {
    DriverDevModeBlock devMode = DevModeWith({{test::kImagePrintSetting, 1}, {kSettingPrintQuality, 300}});
    DeviceRecord* record = Enable(AsDevMode(devMode));
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->devModeCopy, nullptr);
    // The comparison stops at dmSize, the public part of the device mode; driver data that follows
    // it is not compared here.
    EXPECT_EQ(std::memcmp(record->devModeCopy, devMode->bytes, record->devModeCopy->dmSize), 0);
    EXPECT_EQ(record->rasterMode, 1);
    EXPECT_EQ(record->resolution, 300);
    EXPECT_EQ(gdiInfo_.ulHTPatternSize, 5u);
    // Masking before comparing demands all three bits of 0x430 and leaves the other capability
    // bits open.
    EXPECT_EQ(devInfo_.flGraphicsCaps & 0x430u, 0x430u);
    DrvDisablePDEV(reinterpret_cast<DHPDEV>(record));
}

// Both settings are on at once. Image print alone gives rasterMode 1, as the test above shows, so
// the 0 expected here proves that pass-through wins.
TEST_F(DeviceRecordEnable, PassThroughForcesVectorMode) {
    DriverDevModeBlock devMode = DevModeWith({{test::kImagePrintSetting, 1}, {test::kPassThroughSetting, 1}});
    DeviceRecord* record = Enable(AsDevMode(devMode));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->passThrough, 1);
    EXPECT_EQ(record->rasterMode, 0);
    DrvDisablePDEV(reinterpret_cast<DHPDEV>(record));
}

TEST_F(DeviceRecordEnable, NoRecordWithoutTheModuleHandle) {
    SetRendererModule(nullptr);
    EXPECT_EQ(Enable(nullptr), nullptr);
}

TEST_F(DeviceRecordEnable, InvalidRecordsAreRefused) {
    DeviceRecord* record = Enable(nullptr);
    ASSERT_NE(record, nullptr);
    record->tailMagic = 0;
    // Both hooks return nothing, so the last error is the one sign that they refused the record.
    SetLastError(0);
    DrvCompletePDEV(reinterpret_cast<DHPDEV>(record), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    SetLastError(0);
    DrvDisablePDEV(reinterpret_cast<DHPDEV>(record));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // The refused disable must have left the record allocated. With its magic restored, the second
    // disable is accepted and can end the record.
    record->tailMagic = kDeviceRecordMagic;
    DrvDisablePDEV(reinterpret_cast<DHPDEV>(record));
}

TEST_F(DeviceRecordEnable, ResetBeforeAnyDocumentDoesNothing) {
    DeviceRecord* first = Enable(nullptr);
    DeviceRecord* second = Enable(nullptr);
    ASSERT_TRUE(first && second);
    // The old record comes first and the new one second. With no document started on the old one,
    // the new one's jobFlags stay 0.
    EXPECT_TRUE(DrvResetPDEV(reinterpret_cast<DHPDEV>(first), reinterpret_cast<DHPDEV>(second)));
    EXPECT_EQ(second->jobFlags, 0u);
    SetLastError(0);
    EXPECT_FALSE(DrvResetPDEV(reinterpret_cast<DHPDEV>(first), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    DrvDisablePDEV(reinterpret_cast<DHPDEV>(second));
    DrvDisablePDEV(reinterpret_cast<DHPDEV>(first));
}

TEST_F(DeviceRecordEnable, ResetCarriesARunningJobOver) {
    DeviceRecord* first = Enable(nullptr);
    DeviceRecord* second = Enable(nullptr);
    ASSERT_TRUE(first && second);
    // This flag marks a running job; without it the reset carries nothing over, as in the test
    // above.
    first->jobFlags = kJobDocumentStarted;
    first->pageCount = 3;
    first->jobId = 42;
    char name[] = "Report";
    first->jobName = name;
    first->jobNameLength = 6;
    // Made-up handle values, used to recognise the same handles in the second record.
    first->stream.pluginJob = reinterpret_cast<HANDLE>(0x55);
    first->colourTransform = reinterpret_cast<HANDLE>(0x66);
    EXPECT_TRUE(DrvResetPDEV(reinterpret_cast<DHPDEV>(first), reinterpret_cast<DHPDEV>(second)));
    EXPECT_EQ(second->pageCount, 3u);
    EXPECT_EQ(second->jobId, 42u);
    EXPECT_EQ(second->jobFlags, kJobDocumentStarted | kJobContinuedAfterReset);
    EXPECT_TRUE(first->jobFlags & kJobContinuedAfterReset);
    ASSERT_NE(second->jobName, nullptr);
    // The new record needs its own copy of the name, because the two records are disabled
    // separately.
    EXPECT_NE(second->jobName, first->jobName);
    EXPECT_EQ(std::string(second->jobName, 6), "Report");
    EXPECT_EQ(second->stream.pluginJob, reinterpret_cast<HANDLE>(0x55));
    // The stream points back into the record that holds it. Pointers copied as they stand would
    // still lead into the first record and dangle once that is disabled, so owner and head must be
    // set anew.
    EXPECT_EQ(second->stream.owner, second);
    EXPECT_EQ(second->stream.head, &second->stream.firstBlock);
    EXPECT_EQ(second->colourTransform, reinterpret_cast<HANDLE>(0x66));
    EXPECT_EQ(second->glyphGeneration, first->glyphGeneration);
    // The name is a local array, so it is detached before the disable can come across it.
    first->jobName = nullptr;
    DrvDisablePDEV(reinterpret_cast<DHPDEV>(second));
    DrvDisablePDEV(reinterpret_cast<DHPDEV>(first));
}

}  // namespace
}  // namespace tavl::gr
