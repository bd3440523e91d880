// Fuzz target: arbitrary bytes as a caller's device mode, merged into a context of the sample
// model under every kind of merge. No step may read past the caller's announced bytes nor past the
// full device mode, whatever more the sizes announce (AddressSanitizer watches), and what the merge
// leaves is always this driver's own device mode.
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "common/devmode/devmode_defaults.h"
#include "common/devmode/devmode_header.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/devmode_merge.h"
#include "sample_printer_fixture.h"

namespace {

tavl::fuzz::SamplePrinter& Printer() {
    static tavl::fuzz::SamplePrinter printer("tavl-merge-fuzz");
    return printer;
}

// The flags of the entry points that merge a device mode.
constexpr uint32_t kFlagSets[] = {
    tavl::kMergeInBuffer,
    tavl::kMergeInBuffer | tavl::kMergeUserPrompt | tavl::kMergeDocumentSheets,
    tavl::kMergeDocumentSheets | tavl::kMergeApplicationApi,
    tavl::kMergeInBuffer | tavl::kMergeSettingsFile,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The caller's device mode holds what its header announces (dmSize + dmDriverExtra bytes), but
    // never more than this driver's full device mode; the spooler refuses one whose dmSize does not
    // reach past dmDriverExtra.
    if (size < offsetof(DEVMODEW, dmFields) + 1) return 0;
    DEVMODEW header{};
    std::memcpy(&header, data, std::min(size, sizeof header));
    if (header.dmSize < offsetof(DEVMODEW, dmFields)) return 0;
    std::vector<uint8_t> caller(std::min<size_t>(size_t{header.dmSize} + header.dmDriverExtra, tavl::devmode::kFullSize));
    std::memcpy(caller.data(), data, std::min(size, caller.size()));

    tavl::fuzz::SamplePrinter& printer = Printer();
    const uint32_t flags = kFlagSets[data[size - 1] % (sizeof kFlagSets / sizeof kFlagSets[0])];
    tavl::PrinterContext context = printer.Context();
    tavl::DriverDevModeBlock own = printer.FreshDevMode();
    context.devMode = own.get();
    // The caller's bytes are passed as they are: only the announced sizes may be read.
    tavl::MergeInputDevMode(&context, reinterpret_cast<const tavl::DriverDevMode*>(caller.data()), flags);
    if (tavl::IsValidPrivateDevModeAnyVersion(own.get()) != 1) std::abort();
    if (tavl::DmReadU16(own.get(), 361) != 0 || tavl::DmReadU16(own.get(), 363) != 1236) std::abort();
    return 0;
}
