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
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/context/printer_context.h"
#include "common/devmode/devmode_defaults.h"
#include "common/devmode/devmode_layout.h"
#include "common/model_compiler/model_description_file.h"
#include "common/model_compiler/model_lexer.h"
#include "common/model_image/model_image_builder.h"
#include "common/model_tables/context_template.h"
#include "common/settings/setting_catalogue.h"
#include "devmode_stored_default.h"
#include "platform/machine_control.h"
#include "platform/win32.h"

namespace {

// The sample model compiled once: its items' defaults are what the device mode is built from.
tavl::ModelImageBlock CompileSampleModel() {
    std::ifstream in(std::string(TAVL_SOURCE_DIR) + "/samples/TAVL5000.TPD", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string description = text.str();
    tavl::DescriptionReader reader(description.data(), description.size());
    std::unique_ptr<tavl::ParseState> state = tavl::ParseModelDescriptionFrom(reader);
    return state ? tavl::BuildModelImage(*state) : nullptr;
}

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

// One machine for the whole run, the sample's image, the language DLL a context keeps loaded, and
// the setting table.
struct FuzzFixture {
    tavl::ModelRecord model = *tavl::GetTemplateModelRecord();
    std::vector<tavl::SettingItem> rows;
    tavl::SettingItemTable table{};
    std::unique_ptr<tavl::ContextWorkArea> workArea = std::make_unique<tavl::ContextWorkArea>();
    tavl::ModelImageBlock image;
    HMODULE languageDll = nullptr;
    std::string root;

    FuzzFixture() {
        root = (std::filesystem::temp_directory_path() / ("tavl-devmode-fuzz-" + std::to_string(getpid()))).string();
        if (!tavl::machine::Create(root) || !tavl::machine::SetRoot(root)) std::abort();
        const auto catalogue = tavl::GetSettingCatalogue();
        rows.assign(catalogue.begin(), catalogue.end());
        table = tavl::SettingItemTable{static_cast<int16_t>(rows.size()), rows.data()};
        workArea->testAdministrator = 1;
        image = CompileSampleModel();
        languageDll = LoadBuiltResourceDll("TVK7K1us.DLL");
        if (!image || !languageDll) std::abort();
    }
    ~FuzzFixture() {
        FreeLibrary(languageDll);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    tavl::DriverDevModeBlock Create(uint16_t kind) {
        tavl::PrinterContext context{};
        context.modelRecord = &model;
        context.settingItems = &table;
        context.workArea = workArea.get();
        context.modelImage = image.get();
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
