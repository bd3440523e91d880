// One machine with one printer for a whole fuzzing run, and the sample model compiled once, so that
// each input exercises the driver's paths over a real model without touching the disk again.
#pragma once

#include <cstdlib>
#include <cstring>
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
#include "common/model_tables/model_record.h"
#include "common/settings/setting_catalogue.h"
#include "platform/machine/machine_control.h"
#include "platform/base/win32.h"

namespace tavl::fuzz {

inline ModelImageBlock CompileSampleModel() {
    std::ifstream in(std::string(TAVL_SOURCE_DIR) + "/samples/TAVL5000.TPD", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string description = text.str();
    DescriptionReader reader(description.data(), description.size());
    std::unique_ptr<ParseState> state = ParseModelDescriptionFrom(reader);
    return state ? BuildModelImage(*state) : nullptr;
}

struct SamplePrinter {
    HANDLE printer = nullptr;
    ModelRecord model = *GetTemplateModelRecord();
    std::vector<SettingItem> rows;
    SettingItemTable table{};
    std::unique_ptr<ContextWorkArea> workArea = std::make_unique<ContextWorkArea>();
    ModelImageBlock image;
    std::string root;

    explicit SamplePrinter(const char* name) {
        root = (std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()))).string();
        if (!machine::Create(root) || !machine::SetRoot(root)) std::abort();
        machine::DriverSetup driver;
        driver.name = u"TAVL Fuzz Driver";
        driver.driverFile = u"tavlgr.dll";
        driver.configFile = u"tavlui.dll";
        driver.dataFile = u"model.tmd";
        machine::PrinterSetup setup;
        setup.name = u"Fuzz Printer";
        setup.driverName = driver.name;
        setup.runDriver = false;  // the targets run the driver's first install themselves
        if (!machine::InstallDriver(driver) || !machine::InstallPrinter(setup)) std::abort();
        std::u16string printerName = setup.name;
        if (!OpenPrinterW(printerName.data(), &printer, nullptr)) std::abort();
        const auto catalogue = GetSettingCatalogue();
        rows.assign(catalogue.begin(), catalogue.end());
        table = SettingItemTable{static_cast<int16_t>(rows.size()), rows.data()};
        workArea->testAdministrator = 1;
        image = CompileSampleModel();
        if (!image) std::abort();
    }
    ~SamplePrinter() {
        ClosePrinter(printer);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // A context over the printer's tables and the compiled model, without a device mode yet.
    PrinterContext Context() {
        PrinterContext context{};
        context.printer = printer;
        context.modelRecord = &model;
        context.settingItems = &table;
        context.workArea = workArea.get();
        context.modelImage = image.get();
        return context;
    }

    // A copy of the device mode a fresh open of the printer builds (built once per run).
    DriverDevModeBlock FreshDevMode() {
        if (freshDevMode.empty()) {
            PrinterContext context = Context();
            DriverDevModeBlock built(CreateContextDevMode(&context, 0));
            if (!built) std::abort();
            freshDevMode.assign(built->bytes, built->bytes + GetDevModeBufferSize());
        }
        DriverDevModeBlock copy = AllocDriverDevMode();
        if (!copy) std::abort();
        std::memcpy(copy->bytes, freshDevMode.data(), freshDevMode.size());
        return copy;
    }

private:
    std::vector<uint8_t> freshDevMode;
};

}  // namespace tavl::fuzz
