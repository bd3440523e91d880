// An application that makes its choices through the application library and prints with the device
// mode they gave it: tavlexc loaded from the sample printer's driver folder as an application loads
// it, a handle enabled at the level the sample model's INI offers, and the handle's current device
// mode for the printer device context.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/devmode/devmode_layout.h"
#include "gr2k/document/document_print_fixture.h"
#include "platform/spooler/winspool.h"
#include "tavl/tavldrv.h"
#include "tavl/tavldrv_status.h"
#include "tavl/tavlexc.h"

namespace tavl::gr::test {

// The API level the sample model's INI offers.
inline constexpr uint32_t kSampleApiLevel = 12;

class ApiPrintTest : public DocumentPrintTest {
protected:
    void TearDown() override {
        if (api_ && handle_) disable_(handle_);
        if (api_) FreeLibrary(api_);
        FlushContextCache(1);
        DocumentPrintTest::TearDown();
    }

    // Loads the library and enables a handle on the sample printer at the sample's level.
    bool EnableApi() {
        if (!LoadApi()) return false;
        const std::u16string wide(setup::kSamplePrinterName);
        handle_ = enable_(std::string(wide.begin(), wide.end()).c_str());
        EXPECT_NE(handle_, nullptr);
        if (!handle_) return false;
        const TAVLDrvVersion version{0, kSampleApiLevel};
        return init_(handle_, &version) == 1;
    }
    // Sets a status item; 0 when taken, as the library answers.
    int SetStatus(uint32_t id, void* record) { return setStatus_(handle_, id, record, nullptr, 0); }
    int LastError() { return lastError_(handle_); }
    // Hands a job header to the library's command engine as an application that builds its own
    // header does (ExcSetCommandBase on a handle of its own); the engine's answer, the base text it
    // keeps and the change text it reports.
    int SetCommandBase(const std::string& header, std::string& base) {
        std::string change;
        return SetCommandBase(header, base, change);
    }
    int SetCommandBase(const std::string& header, std::string& base, std::string& change) {
        if (!api_ && !LoadApi()) return -100;
        TAVLExcHandle* (*getExclusive)(const char*) = nullptr;
        void (*freeExclusive)(TAVLExcHandle*) = nullptr;
        int (*setCommandBase)(TAVLExcHandle*, const char*, int*) = nullptr;
        int (*getCommandBase)(TAVLExcHandle*, int, char*, int*) = nullptr;
        int (*getCommandChange)(TAVLExcHandle*, int, char*, int*) = nullptr;
        if (!Bind(getExclusive, "ExcGetExclusive") || !Bind(freeExclusive, "ExcFreeExclusive") ||
            !Bind(setCommandBase, "ExcSetCommandBase") || !Bind(getCommandBase, "ExcGetCommandBase") ||
            !Bind(getCommandChange, "ExcGetCommandChange")) {
            return -100;
        }
        const std::u16string wide(setup::kSamplePrinterName);
        TAVLExcHandle* exc = getExclusive(std::string(wide.begin(), wide.end()).c_str());
        EXPECT_NE(exc, nullptr);
        if (!exc) return -100;
        int changeSize = 0;
        const int result = setCommandBase(exc, header.c_str(), &changeSize);
        const auto text = [exc](int (*get)(TAVLExcHandle*, int, char*, int*)) {
            int needed = 0;
            std::string out(16384, '\0');
            if (get(exc, static_cast<int>(out.size()), out.data(), &needed) != 0 || needed <= 0) return std::string();
            out.resize(static_cast<size_t>(needed) - 1);
            return out;
        };
        base = text(getCommandBase);
        change = text(getCommandChange);
        freeExclusive(exc);
        return result;
    }
    // The handle's current device mode, as the application passes it to CreateDCW.
    std::vector<BYTE> CurrentDevMode() {
        std::vector<BYTE> output(GetFullDevModeSize(), 0);
        EXPECT_EQ(getDevmode_(handle_, TAVLDRV_DM_CURRENT, output.data()), static_cast<int>(output.size()));
        return output;
    }

private:
    bool LoadApi() {
        DWORD needed = 0;
        GetPrinterDriverW(printer_, nullptr, 2, nullptr, 0, &needed);
        std::string buffer(needed, '\0');
        EXPECT_TRUE(GetPrinterDriverW(printer_, nullptr, 2, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed));
        const std::u16string config(reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data())->pConfigFile);
        api_ = LoadLibraryW((config.substr(0, config.find_last_of(u'\\') + 1) + u"tavlexc.DLL").c_str());
        EXPECT_NE(api_, nullptr);
        if (!api_) return false;
        return Bind(enable_, "TAVLDrvEnable") && Bind(init_, "TAVLDrvInit") && Bind(setStatus_, "TAVLDrvSetStatus") &&
               Bind(getDevmode_, "TAVLDrvGetDevmode") && Bind(lastError_, "TAVLDrvGetLastError") &&
               Bind(disable_, "TAVLDrvDisable");
    }
    template <typename Entry>
    bool Bind(Entry& entry, const char* name) {
        entry = reinterpret_cast<Entry>(GetProcAddress(api_, name));
        EXPECT_NE(entry, nullptr) << name;
        return entry != nullptr;
    }

    HMODULE api_ = nullptr;
    TAVLDrvHandle* handle_ = nullptr;
    TAVLDrvHandle* (*enable_)(const char*) = nullptr;
    int (*init_)(TAVLDrvHandle*, const TAVLDrvVersion*) = nullptr;
    int (*setStatus_)(TAVLDrvHandle*, uint32_t, void*, void*, uint32_t) = nullptr;
    int (*getDevmode_)(TAVLDrvHandle*, uint32_t, void*) = nullptr;
    int (*lastError_)(TAVLDrvHandle*) = nullptr;
    int (*disable_)(TAVLDrvHandle*) = nullptr;
};

// The job-command lines of a decoded job, for a failure's message.
inline std::string HeaderLines(const std::string& job) {
    std::string lines;
    for (size_t at = job.find("@PJL SET "); at != std::string::npos; at = job.find("@PJL SET ", at + 1)) {
        lines += job.substr(at, job.find('\n', at) + 1 - at);
    }
    return lines;
}

}  // namespace tavl::gr::test
