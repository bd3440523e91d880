// Fuzz target: arbitrary bytes as a settings file, loaded into a context of the sample model under
// every kind of load (whole settings, presets, qualities, stamps, custom sizes, bundles, the
// printer-level and transfer-file sections). The reader must stay within the file's bytes and its
// section, and the printer's own name must be back in its slot when the load returns.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/devmode/devmode_defaults.h"
#include "common/devmode/devmode_layout.h"
#include "common/settings_files/settings_file_load_save.h"
#include "common/settings_files/settings_file_mask.h"
#include "common/settings_files/settings_file_transfer.h"
#include "common/system/printer_identity.h"
#include "platform/windows/message_box_control.h"
#include "platform/base/wide_string.h"
#include "sample_printer_fixture.h"

namespace {

constexpr char16_t kInputPath[] = u"C:\\fuzz\\input.tst";

tavl::fuzz::SamplePrinter& Printer() {
    static tavl::fuzz::SamplePrinter printer("tavl-settings-file-fuzz");
    return printer;
}

// The loads the system makes; the input's last byte chooses one.
constexpr uint32_t kMasks[] = {
    0,
    tavl::kPartQuiet,
    tavl::kPartPreset | tavl::kPartQuiet,
    tavl::kPartQuality,
    tavl::kPartQuality | tavl::kPartLanguageBound,
    tavl::kPartQuality | tavl::kPartExtendedOnly,
    tavl::kPartStamp,
    tavl::kPartFreeSize,
    tavl::kPartSourceFreeSize,
    tavl::kPartBundle,
    tavl::kPartPrinterLevel | tavl::kPartQuiet,
    tavl::kPartTsdSection | tavl::kPartQuiet,
    tavl::kPartPreset | tavl::kPartDriverSection | tavl::kPartQuiet,
};

bool WriteInput(const uint8_t* data, size_t size) {
    HANDLE file = CreateFileW(kInputPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool done = size == 0 || (WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) && written == size);
    CloseHandle(file);
    return done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > tavl::kMaxSettingsFileBytes) return 0;
    tavl::fuzz::SamplePrinter& printer = Printer();
    static const bool folder = CreateDirectoryW(u"C:\\fuzz", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
    if (!folder || !WriteInput(data, size - 1)) std::abort();

    tavl::PrinterContext context = printer.Context();
    tavl::DriverDevModeBlock own = printer.FreshDevMode();
    context.devMode = own.get();

    // The printer's own name, in its slot before the load as after it.
    tavl::GetPrinterName(&context);
    const uint32_t mask = kMasks[data[size - 1] % (sizeof kMasks / sizeof kMasks[0])];
    tavl::LoadSettingsFile(printer.printer, kInputPath, mask, &context);
    tavl::machine::ClearMessageBoxes();
    if (tavl::WideCompare(context.workArea->printerName, u"Fuzz Printer") != 0) std::abort();
    return 0;
}
