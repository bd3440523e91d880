// Fuzz target: arbitrary bytes stored as the printer's default device mode, then a context's device
// mode created from it. The created device mode must carry this driver's section starts, and no
// step may read outside the stored bytes (AddressSanitizer watches).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/model_tables/context_template.h"
#include "common/devmode/devmode_defaults.h"
#include "common/devmode/devmode_layout.h"
#include "common/context/printer_context.h"
#include "common/settings/setting_catalogue.h"
#include "platform/machine_control.h"
#include "platform/win32.h"

namespace {

// One machine with one printer for the whole run, and a context over it.
struct FuzzPrinter {
    HANDLE user = nullptr;
    HANDLE admin = nullptr;
    tavl::ModelRecord model = *tavl::GetTemplateModelRecord();
    std::vector<tavl::SettingItem> rows;
    tavl::SettingItemTable table{};
    std::unique_ptr<tavl::ContextWorkArea> workArea = std::make_unique<tavl::ContextWorkArea>();
    std::string root;

    FuzzPrinter() {
        root = (std::filesystem::temp_directory_path() / ("tavl-devmode-fuzz-" + std::to_string(getpid()))).string();
        if (!tavl::machine::Create(root) || !tavl::machine::SetRoot(root)) std::abort();
        tavl::machine::DriverSetup driver;
        driver.name = u"TAVL Fuzz Driver";
        driver.driverFile = u"tavlgr.dll";
        driver.configFile = u"tavlui.dll";
        driver.dataFile = u"model.tmd";
        tavl::machine::PrinterSetup printer;
        printer.name = u"Fuzz Printer";
        printer.driverName = driver.name;
        if (!tavl::machine::InstallDriver(driver) || !tavl::machine::InstallPrinter(printer)) std::abort();
        std::u16string name = printer.name;
        PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
        if (!OpenPrinterW(name.data(), &user, nullptr) || !OpenPrinterW(name.data(), &admin, &defaults)) std::abort();
        const auto catalogue = tavl::GetSettingCatalogue();
        rows.assign(catalogue.begin(), catalogue.end());
        table = tavl::SettingItemTable{static_cast<int16_t>(rows.size()), rows.data()};
        workArea->testAdministrator = 1;
    }
    ~FuzzPrinter() {
        ClosePrinter(user);
        ClosePrinter(admin);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

FuzzPrinter& Printer() {
    static FuzzPrinter printer;
    return printer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzPrinter& printer = Printer();
    // The spooler copies dmSize + dmDriverExtra bytes (at most 2 x 65,535): the input, then zeros.
    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize(std::max<size_t>(size, 2 * 65536), 0);
    PRINTER_INFO_2W info{};
    info.pDevMode = reinterpret_cast<DEVMODEW*>(bytes.data());
    if (!SetPrinterW(printer.admin, 2, reinterpret_cast<LPBYTE>(&info), 0)) return 0;

    for (uint16_t kind : {0, 3}) {
        tavl::PrinterContext context{};
        context.printer = printer.user;
        context.modelRecord = &printer.model;
        context.settingItems = &printer.table;
        context.workArea = printer.workArea.get();
        tavl::DriverDevModeBlock devmode(tavl::CreateContextDevMode(&context, kind));
        if (!devmode) std::abort();
        if (tavl::DmReadU16(devmode.get(), 361) != 0 || tavl::DmReadU16(devmode.get(), 363) != 1236 ||
            tavl::DmReadU16(devmode.get(), 365) != 2256) {
            std::abort();
        }
    }
    return 0;
}
