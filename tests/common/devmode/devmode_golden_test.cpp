// The sample printer's default device mode, byte for byte: the public part and the private part
// that the spooler stores and callers receive (1,236 bytes), as a fresh full context builds them
// from the compiled sample model, with the values the header checks and the defaults must produce
// checked by name. TAVL_UPDATE_GOLDEN=1 rewrites the golden file after a deliberate change to the
// defaults; the named checks hold the file to what the driver must write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/devmode/devmode_header.h"
#include "common/devmode/devmode_layout.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "machine_setup.h"
#include "platform/base/win32.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

const std::string kGoldenPath = std::string(TAVL_SOURCE_DIR) + "/tests/common/fixtures/default_devmode.bin";

std::vector<uint8_t> ReadGolden() {
    std::ifstream in(kGoldenPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The full device mode in a zero-filled work buffer, so the header operations can read it.
DriverDevModeBlock InBuffer(const std::vector<uint8_t>& full) {
    DriverDevModeBlock devmode = AllocDriverDevMode();
    if (devmode) std::memcpy(devmode->bytes, full.data(), std::min(full.size(), size_t{devmode::kFullSize}));
    return devmode;
}

// What a default of the sample model must hold, by field.
void ExpectSampleDefault(const std::vector<uint8_t>& full) {
    ASSERT_EQ(full.size(), size_t{devmode::kFullSize});
    const DriverDevModeBlock devmode = InBuffer(full);
    ASSERT_TRUE(devmode);
    const DEVMODEW* publicPart = GetPublicDevMode(devmode.get());
    EXPECT_EQ(publicPart->dmSize, 220);
    EXPECT_EQ(publicPart->dmDriverExtra, 1016);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(devmode->bytes + devmode::kPrivateTag), 4), "TAVL");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(devmode->bytes + devmode::kPrivateSignature), 4), "priv");
    EXPECT_EQ(DmGetStoredPrivateSize(devmode.get()), 1016u);
    EXPECT_EQ(DmGetPrivateVersion(devmode.get()), 317u);
    EXPECT_EQ(GetDevModeSectionStart(devmode.get(), 1), 0);
    EXPECT_EQ(GetDevModeSectionStart(devmode.get(), 2), 1236);
    EXPECT_EQ(GetDevModeSectionStart(devmode.get(), 3), 2256);
    EXPECT_EQ(devmode->bytes[devmode::kHeaderUnused], 0);
    EXPECT_EQ(DmGetMachineId(devmode.get()), 195) << "tdmMachineID is the model class";
    EXPECT_EQ(DmGetDriverType(devmode.get()), 0) << "tdmDriverType";
    EXPECT_EQ(static_cast<int8_t>(DmReadU8(devmode.get(), devmode::kPresetNo)), 0) << "tdmPresetNo";
    // The public fields: the model's values where the sample describes the field, else the defaults.
    EXPECT_EQ(publicPart->dmSpecVersion, 0x401);
    EXPECT_EQ(publicPart->dmDriverVersion, 0x400);
    EXPECT_EQ(publicPart->dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(publicPart->dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(publicPart->dmCopies, 1);
    EXPECT_EQ(publicPart->dmScale, 100);
    EXPECT_EQ(publicPart->dmPrintQuality, 600);
    EXPECT_EQ(publicPart->dmYResolution, 600);
    EXPECT_EQ(publicPart->dmColor, DMCOLOR_COLOR);
    EXPECT_EQ(publicPart->dmTTOption, 3);
    EXPECT_EQ(std::u16string(publicPart->dmFormName), u"A4");
    EXPECT_EQ(publicPart->dmFields & (DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY),
              DWORD{DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY});
    EXPECT_EQ(publicPart->dmFields & DM_FORMNAME, 0u) << "no form check";
    // The sample's sort switch offers collation; it is on by default.
    EXPECT_NE(publicPart->dmFields & DM_COLLATE, 0u);
    EXPECT_EQ(publicPart->dmCollate, DMCOLLATE_TRUE);
    // Settings the model does not name take the handler table's values.
    const struct {
        const char* name;
        uint16_t offset;
        uint16_t size;
        uint32_t value;
    } handled[] = {
        {"tdmCoverInputTray", 550, 2, 7},
        {"tdmEmulation", 596, 1, 255},
        {"tdmTAVLVer", 808, 2, 16},
        {"tdmSkipCount", 893, 1, 2},
        {"tdmPrintSpeed", 894, 1, 3},
        {"tdmCopyProtectDensity", 906, 1, 3},
        {"tdmCopyProtectFontPoint", 1008, 2, 100},
        {"tdmRotationMode", 1066, 2, 1},
    };
    for (const auto& field : handled) {
        const uint32_t value = field.size == 1 ? DmReadU8(devmode.get(), field.offset) : DmReadU16(devmode.get(), field.offset);
        EXPECT_EQ(value, field.value) << field.name;
    }
    // The job's own output size starts at its model items' default, A4 in 1/1200 inch.
    EXPECT_EQ(DmReadU32(devmode.get(), 840), 9921u) << "tdmPrintFreeSizeWidth";
    EXPECT_EQ(DmReadU32(devmode.get(), 844), 14031u) << "tdmPrintFreeSizeLength";
    // tdmActionSecurity, Proof, Stored, StoredPrn and Remote (bits 0-3 and 5).
    EXPECT_EQ(DmReadU8(devmode.get(), 734) & 0x3F, 0x2F) << "tdmAction bits";
    // The cross-driver block: model texts, the marker and its version, an empty request and report.
    const auto text = [&](uint16_t offset) { return std::string(reinterpret_cast<const char*>(devmode->bytes + offset)); };
    EXPECT_EQ(text(228), "TVK7K170.ini") << "tdmIniFileName";
    EXPECT_EQ(text(244), "01.00") << "tdmiCDCVerStr";
    EXPECT_EQ(text(260), "01.00") << "tdmiTPJLVerStr";
    EXPECT_EQ(text(276), "TCOMMON") << "tdmTcomMark";
    EXPECT_EQ(devmode->bytes[284], 5) << "tdmTcomVersion";
    for (uint16_t offset = 285; offset < 349; ++offset) EXPECT_EQ(devmode->bytes[offset], 0) << offset;
    // The print quality and both vertical resolutions follow the model's default resolution.
    EXPECT_EQ(publicPart->dmPrintQuality, 600);
    EXPECT_EQ(publicPart->dmYResolution, 600);
    EXPECT_EQ(DmReadU16(devmode.get(), 374), 600) << "tdmDstResolutionH";
    // The resolution pair is the model rule's for 600 dpi, as every merge leaves it.
    EXPECT_EQ(devmode->bytes[575], 36) << "tdmDstResolutionBoth";
    // The bytes between the last setting and the state bytes belong to no setting.
    for (uint16_t offset = devmode::kSettingFieldsEnd; offset < devmode::kStateFlags; ++offset) {
        EXPECT_EQ(devmode->bytes[offset], 0) << offset;
    }
    // The sample queue has the bidirectional attribute, which the state byte of the device mode says.
    EXPECT_EQ(devmode->bytes[1226], 1) << "tdmBidiSupport";
    // The driver takes back what it wrote.
    EXPECT_EQ(IsValidPrivateDevMode(devmode.get()), 1);
    EXPECT_EQ(IsCompatiblePrivateDevMode(devmode.get()), 1);
    EXPECT_EQ(IsValidPrivateDevModeAnyVersion(devmode.get()), 1);
}

TEST(DefaultDevMode, SamplePrinterMatchesTheGoldenBytes) {
    test::TestMachine machine;
    std::string report;
    ASSERT_TRUE(setup::InstallSamplePrinter(report)) << report;
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer, nullptr));

    PrinterContext* context = OpenPrinterContext(printer, printer, nullptr, kAccessPropertySheets);
    ASSERT_NE(context, nullptr);
    ASSERT_NE(context->modelImage, nullptr) << "the sample model did not compile";
    ASSERT_NE(context->devMode, nullptr);
    const uint8_t* bytes = context->devMode->bytes;
    const std::vector<uint8_t> built(bytes, bytes + devmode::kFullSize);
    ClosePrinterContext(context);
    FlushContextCache(1);
    ClosePrinter(printer);

    if (std::getenv("TAVL_UPDATE_GOLDEN")) {
        std::ofstream out(kGoldenPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(built.data()), static_cast<std::streamsize>(built.size()));
    }
    {
        SCOPED_TRACE("built");
        ExpectSampleDefault(built);
    }
    const std::vector<uint8_t> golden = ReadGolden();
    {
        SCOPED_TRACE("golden file");
        ExpectSampleDefault(golden);
    }
    ASSERT_EQ(golden.size(), size_t{devmode::kFullSize});
    for (size_t i = 0; i < golden.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(built[i], golden[i]) << "first difference at byte " << i;
    }
}

}  // namespace
}  // namespace tavl
