// Fuzz target: escapes sent to a device record of the sample model with any code, input and output
// sizes and payload bytes. Input and output buffers are exactly as large as announced, so that a
// read or write beyond them is caught (AddressSanitizer); the record must stay valid.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gr2k/device_record.h"
#include "gr2k/driver_hooks.h"
#include "gr2k/escapes/escape_codes.h"
#include "gr2k/stream/output_stream.h"
#include "sample_printer_fixture.h"

namespace {

tavl::fuzz::SamplePrinter& Printer() {
    static tavl::fuzz::SamplePrinter printer("tavl-escape-fuzz");
    return printer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavl;
    if (size < 4) return 0;
    // The code among the renderer's range (and a little beyond), the sizes, then the payload.
    const ULONG code = data[0] < 200 ? data[0] : 111 + data[0] % 31;
    const size_t outputSize = data[1] == 0xFF ? 0 : data[1];
    const bool nullInput = (data[2] & 1) != 0, withPassThrough = (data[2] & 2) != 0;
    std::vector<uint8_t> input(data + 3, data + size);
    std::vector<uint8_t> output(outputSize);

    fuzz::SamplePrinter& printer = Printer();
    PrinterContext context = printer.Context();
    DriverDevModeBlock devMode = printer.FreshDevMode();
    context.devMode = devMode.get();
    gr::DeviceMemoryPool* pool = gr::CreateDevicePool();
    auto* record = static_cast<gr::DeviceRecord*>(gr::AllocFromPool(pool, sizeof(gr::DeviceRecord)));
    std::memset(static_cast<void*>(record), 0, sizeof(gr::DeviceRecord));
    record->pool = pool;
    record->context = &context;
    record->headMagic = record->tailMagic = gr::kDeviceRecordMagic;
    record->passThrough = withPassThrough ? 1 : 0;
    record->pluginFileName = u"TVK7J123.DLL";
    record->stream.owner = record;
    gr::ResetOutputStream(&record->stream);
    SURFOBJ surface{};
    surface.dhpdev = reinterpret_cast<DHPDEV>(record);
    gr::DrvEscape(&surface, code, static_cast<ULONG>(input.size()), nullInput ? nullptr : input.data(),
                  static_cast<ULONG>(output.size()), output.empty() ? nullptr : output.data());
    if (!gr::IsValidDeviceRecord(record)) std::abort();
    gr::WipeEscapeSecrets(*record);
    gr::FreeStreamBlocks(&record->stream);
    gr::DestroyDevicePool(pool);
    return 0;
}
