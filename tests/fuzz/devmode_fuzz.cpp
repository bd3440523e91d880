// Fuzz target: arbitrary bytes stored as the printer's default device mode, then a context's device
// mode created from it over the sample model's compiled image. The created device mode must carry
// this driver's section starts, and no step may read outside the stored bytes (AddressSanitizer
// watches). The stored default is held in memory (devmode_stored_default.h) and the context has no
// printer, so an input costs no registry or spooler work.
//
// With TAVL_FUZZ_WRITE_SEED=<file> the target writes the device mode built from the sample's
// defaults to the file and exits: the seed that reaches the adoption of a stored default.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/context/printer_context.h"
#include "common/devmode/devmode_defaults.h"
#include "common/devmode/devmode_layout.h"
#include "devmode_stored_default.h"
#include "sample_printer_fixture.h"
#include "platform/machine/machine_control.h"
#include "platform/base/win32.h"

namespace {

// A resource DLL of the build, copied into the machine and loaded as a data file.
HMODULE LoadBuiltResourceDll(const std::string& name) {
    const std::u16string windowsPath = u"C:\\TAVL\\" + std::u16string(name.begin(), name.end());
    std::error_code error;
    const std::filesystem::path host = tavl::machine::HostPath(windowsPath);
    std::filesystem::create_directories(host.parent_path(), error);
    std::filesystem::copy_file(std::string(TAVL_BINARY_DIR) + "/package/" + name, host,
                               std::filesystem::copy_options::overwrite_existing, error);
    return error ? nullptr : LoadLibraryExW(windowsPath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

// The sample printer and model for the whole run, with the language DLL a context keeps loaded.
struct FuzzFixture {
    tavl::fuzz::SamplePrinter sample{"tavl-devmode-fuzz"};
    HMODULE languageDll = LoadBuiltResourceDll("TVK7K1us.DLL");

    FuzzFixture() {
        if (!languageDll) std::abort();
    }
    ~FuzzFixture() { FreeLibrary(languageDll); }

    // A device mode created without a printer handle, so the stored default comes from memory.
    tavl::DriverDevModeBlock Create(uint16_t kind) {
        tavl::PrinterContext context = sample.Context();
        context.printer = nullptr;
        context.languageResourceDll = languageDll;
        return tavl::DriverDevModeBlock(tavl::CreateContextDevMode(&context, kind));
    }
};

FuzzFixture& Fixture() {
    static FuzzFixture fixture;
    return fixture;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* seedPath = std::getenv("TAVL_FUZZ_WRITE_SEED");
    if (!seedPath) return 0;
    tavl::fuzz::StoreDefaultDevMode(nullptr, 0);
    tavl::DriverDevModeBlock devmode = Fixture().Create(0);
    std::ofstream out(seedPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(devmode.get()), tavl::GetFullDevModeSize());
    std::exit(out ? 0 : 1);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFixture& fixture = Fixture();
    if (!tavl::fuzz::StoreDefaultDevMode(data, size)) return 0;
    for (uint16_t kind : {0, 3}) {
        tavl::DriverDevModeBlock devmode = fixture.Create(kind);
        if (!devmode) std::abort();
        if (tavl::DmReadU16(devmode.get(), 361) != 0 || tavl::DmReadU16(devmode.get(), 363) != 1236 ||
            tavl::DmReadU16(devmode.get(), 365) != 2256) {
            std::abort();
        }
    }
    return 0;
}
