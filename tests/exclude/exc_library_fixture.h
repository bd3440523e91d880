// The sample printer installed in a fresh machine and tavlexc loaded from its driver folder the
// way an application loads it, with the Exc entry points resolved by name.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/files/settings_folders.h"
#include "machine_setup.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/winspool.h"
#include "support/test_machine.h"

namespace tavl::test {

struct ExcHandle;

// The Exc family as an application sees it.
struct ExcApi {
    ExcHandle* (*GetExclusive)(const char*);
    void (*FreeExclusive)(ExcHandle*);
    int (*GetIniFileName)(const char*, int, char*, int*);
    int (*GetDriverDevmode)(const char*, int, int, void*, int*);
    int (*SetCommandBase)(ExcHandle*, const char*, int*);
    int (*UpdateCommand)(ExcHandle*, const char*, int*);
    int (*GetCommandBase)(ExcHandle*, int, char*, int*);
    int (*GetCommandChange)(ExcHandle*, int, char*, int*);
    int (*GetCommandValue)(ExcHandle*, const char*, int, int, char*, int*);
    int (*GetPrinterOption)(ExcHandle*, const char*, int, char*, int*);
    int (*GetPrinterValue)(ExcHandle*, const char*, int, char*, int*);
    int (*GetWaterMarkList)(ExcHandle*, int, int, char*, int*);
};

// A header of the four required commands with values the sample model accepts.
inline constexpr char kRequiredHeader[] =
    "@PJL SET APLPAGESIZE = A4 \r\n"
    "@PJL SET APLPAGELAYOUT = PORTRAIT \r\n"
    "@PJL SET PAPER = A4 \r\n"
    "@PJL SET TRAY = TRAY1 \r\n";

// The strings of a multi-string list.
inline std::vector<std::string> SplitList(const std::string& bytes) {
    std::vector<std::string> items;
    for (size_t at = 0; at < bytes.size() && bytes[at] != '\0';) {
        const size_t end = bytes.find('\0', at);
        items.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    return items;
}

class ExcLibrary : public testing::Test {
public:
    static std::string PrinterName() {
        const std::u16string wide(setup::kSamplePrinterName);
        return std::string(wide.begin(), wide.end());
    }

protected:
    void SetUp() override {
        std::string report;
        ASSERT_TRUE(setup::InstallSamplePrinter(report)) << report;
        HANDLE printer = nullptr;
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer, nullptr));
        ASSERT_TRUE(CreateSettingsRootDirectory(printer));
        DWORD needed = 0;
        GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
        std::string buffer(needed, '\0');
        ASSERT_TRUE(GetPrinterDriverW(printer, nullptr, 2, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed));
        ClosePrinter(printer);
        const std::u16string config(reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data())->pConfigFile);
        driverFolder_ = config.substr(0, config.find_last_of(u'\\') + 1);
        module_ = LoadLibraryW(DriverFolderFile(u"tavlexc.DLL").c_str());
        ASSERT_NE(module_, nullptr);
        Resolve(api_.GetExclusive, "ExcGetExclusive");
        Resolve(api_.FreeExclusive, "ExcFreeExclusive");
        Resolve(api_.GetIniFileName, "ExcGetIniFileName");
        Resolve(api_.GetDriverDevmode, "ExcGetDriverDevmode");
        Resolve(api_.SetCommandBase, "ExcSetCommandBase");
        Resolve(api_.UpdateCommand, "ExcUpdateCommand");
        Resolve(api_.GetCommandBase, "ExcGetCommandBase");
        Resolve(api_.GetCommandChange, "ExcGetCommandChange");
        Resolve(api_.GetCommandValue, "ExcGetCommandValue");
        Resolve(api_.GetPrinterOption, "ExcGetPrinterOption");
        Resolve(api_.GetPrinterValue, "ExcGetPrinterValue");
        Resolve(api_.GetWaterMarkList, "ExcGetWaterMarkList");
    }
    void TearDown() override {
        for (ExcHandle* handle : handles_) api_.FreeExclusive(handle);
        if (module_) FreeLibrary(module_);
    }

    // A file of the printer's driver folder (a Windows path).
    std::u16string DriverFolderFile(const std::u16string& name) const { return driverFolder_ + name; }

    // Rewrites the sample model's description file and removes its compiled cache, so the next
    // context compiles the edited text; false when the file cannot be read or written.
    bool EditModelDescription(const std::function<std::string(const std::string&)>& edit) {
        HANDLE printer = nullptr;
        if (!OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer, nullptr)) return false;
        DWORD needed = 0;
        GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
        std::string buffer(needed, '\0');
        const bool read = GetPrinterDriverW(printer, nullptr, 2, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed);
        ClosePrinter(printer);
        if (!read) return false;
        const std::u16string description = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data())->pDataFile;
        const std::string text = machine_.ReadHostFile(description);
        if (text.empty() || !machine_.WriteHostFile(description, edit(text))) return false;
        DeleteFileW((description.substr(0, description.rfind(u'.')) + u".TIB").c_str());
        return true;
    }

    // Stores the printer's default device mode as another program would (an administrator's
    // SetPrinterW at level 2), edited through a context of the printer; false when a step fails.
    static bool StorePrinterDefault(const std::function<void(PrinterContext*)>& edit) {
        HANDLE printer = nullptr;
        PRINTER_DEFAULTSW administer{nullptr, nullptr, PRINTER_ALL_ACCESS};
        if (!OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer, &administer)) return false;
        PrinterContext* context = OpenPrinterContext(printer, printer, nullptr, 0x100000);
        bool stored = context != nullptr;
        if (context) {
            edit(context);
            std::string full(reinterpret_cast<const char*>(GetContextDevMode(context)->bytes), GetFullDevModeSize());
            ClosePrinterContext(context);
            FlushContextCache(1);
            DWORD needed = 0;
            GetPrinterW(printer, 2, nullptr, 0, &needed);
            std::string info(needed, '\0');
            stored = GetPrinterW(printer, 2, reinterpret_cast<LPBYTE>(info.data()), needed, &needed);
            if (stored) {
                reinterpret_cast<PRINTER_INFO_2W*>(info.data())->pDevMode = reinterpret_cast<DEVMODEW*>(full.data());
                stored = SetPrinterW(printer, 2, reinterpret_cast<LPBYTE>(info.data()), 0);
            }
        }
        ClosePrinter(printer);
        return stored;
    }

    ExcHandle* Open() {
        ExcHandle* handle = api_.GetExclusive(PrinterName().c_str());
        if (handle) handles_.push_back(handle);
        return handle;
    }
    // A handed-out text: the export's result, its size and its bytes.
    struct Answer {
        int result;
        int size;
        std::string bytes;
    };
    template <typename Call>
    static Answer Ask(Call call) {
        Answer answer{0, -7, {}};
        answer.result = call(0, nullptr, &answer.size);
        if (answer.result != 1 || answer.size <= 0) return answer;
        answer.bytes.assign(static_cast<size_t>(answer.size), '\x7f');
        answer.result = call(answer.size, answer.bytes.data(), &answer.size);
        return answer;
    }
    Answer Base(ExcHandle* handle) {
        return Ask([&](int size, char* buffer, int* needed) { return api_.GetCommandBase(handle, size, buffer, needed); });
    }
    Answer Change(ExcHandle* handle) {
        return Ask([&](int size, char* buffer, int* needed) { return api_.GetCommandChange(handle, size, buffer, needed); });
    }
    Answer Values(ExcHandle* handle, const char* name, int allowedOnly) {
        return Ask([&](int size, char* buffer, int* needed) {
            return api_.GetCommandValue(handle, name, allowedOnly, size, buffer, needed);
        });
    }

    TestMachine machine_;
    HMODULE module_ = nullptr;
    ExcApi api_{};
    std::vector<ExcHandle*> handles_;

private:
    std::u16string driverFolder_;
    template <typename Entry>
    void Resolve(Entry& entry, const char* name) {
        entry = reinterpret_cast<Entry>(GetProcAddress(module_, name));
        ASSERT_NE(entry, nullptr) << name;
    }
};

}  // namespace tavl::test
