// The sample printer's default device mode, byte for byte: the public part and the private part
// that the spooler stores and callers receive (1,236 bytes), as a fresh full context builds them
// from the compiled sample model. TAVL_UPDATE_GOLDEN=1 rewrites the golden file after a deliberate
// change to the defaults.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/devmode/devmode_layout.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "machine_setup.h"
#include "platform/win32.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

const std::string kGoldenPath = std::string(TAVL_SOURCE_DIR) + "/tests/common/fixtures/default_devmode.bin";

std::vector<uint8_t> ReadGolden() {
    std::ifstream in(kGoldenPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
    const std::vector<uint8_t> golden = ReadGolden();
    ASSERT_EQ(golden.size(), size_t{devmode::kFullSize});
    for (size_t i = 0; i < golden.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(built[i], golden[i]) << "first difference at byte " << i;
    }
}

}  // namespace
}  // namespace tavl
