// The TAVLDrv calls of tavlexc resolved by name from the library loaded out of the sample printer's
// driver folder, with the model's API level and handles enabled at a level.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context_open.h"
#include "common/system/printer_paths.h"
#include "exc_library_fixture.h"
#include "tavl/tavldrv.h"

namespace tavl::test {

struct DrvApi {
    int (*CheckAPIVer)(const char*);
    TAVLDrvHandle* (*Enable)(const char*);
    int (*Init)(TAVLDrvHandle*, const TAVLDrvVersion*);
    intptr_t (*GetCaps)(TAVLDrvHandle*, uint32_t, void*);
    int (*GetStatus)(TAVLDrvHandle*, uint32_t, void*, uint32_t);
    int (*SetStatus)(TAVLDrvHandle*, uint32_t, void*, void*, uint32_t);
    int (*GetDevmode)(TAVLDrvHandle*, uint32_t, void*);
    int (*GetDevmodeEx)(TAVLDrvHandle*, uint32_t, void*, const void*, void*);
    int (*SaveQualityData)(TAVLDrvHandle*);
    int (*RestoreQualityData)(TAVLDrvHandle*);
    int (*GetLastError)(TAVLDrvHandle*);
    int (*Disable)(TAVLDrvHandle*);
};

// The access of the application library's contexts on the printer.
constexpr uint32_t kApiContextAccess = 0x200000;

class TavlDrvApi : public ExcLibrary {
protected:
    void SetUp() override {
        ExcLibrary::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        Bind(drv_.CheckAPIVer, "TAVLDrvCheckAPIVer");
        Bind(drv_.Enable, "TAVLDrvEnable");
        Bind(drv_.Init, "TAVLDrvInit");
        Bind(drv_.GetCaps, "TAVLDrvGetCaps");
        Bind(drv_.GetStatus, "TAVLDrvGetStatus");
        Bind(drv_.SetStatus, "TAVLDrvSetStatus");
        Bind(drv_.GetDevmode, "TAVLDrvGetDevmode");
        Bind(drv_.GetDevmodeEx, "TAVLDrvGetDevmodeEx");
        Bind(drv_.SaveQualityData, "TAVLDrvSaveQualityData");
        Bind(drv_.RestoreQualityData, "TAVLDrvRestoreQualityData");
        Bind(drv_.GetLastError, "TAVLDrvGetLastError");
        Bind(drv_.Disable, "TAVLDrvDisable");
    }
    void TearDown() override {
        if (sampleContext_) ClosePrinterContext(sampleContext_);
        if (samplePrinter_) {
            FlushContextCache(1);
            ClosePrinter(samplePrinter_);
        }
        for (TAVLDrvHandle* handle : drvHandles_) drv_.Disable(handle);
        ExcLibrary::TearDown();
    }

    // A driver context of the application library's kind on a handle of the sample printer of its
    // own (samplePrinter_), both closed when the test ends; null when either cannot be opened.
    PrinterContext* OpenSampleContext() {
        if (!OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &samplePrinter_, nullptr)) return nullptr;
        sampleContext_ = OpenPrinterContext(samplePrinter_, samplePrinter_, nullptr, kApiContextAccess);
        return sampleContext_;
    }

    // The model INI's "TAVLAPIVer" (null: removed).
    void SetModelApiVersion(const char16_t* value) {
        HANDLE printer = nullptr;
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer, nullptr));
        WCHAR path[261] = {};
        CopyModelIniPath(printer, path);
        ClosePrinter(printer);
        ASSERT_NE(path[0], 0);
        ASSERT_TRUE(WritePrivateProfileStringW(u"TAVLAPI", u"TAVLAPIVer", value, path));
    }
    TAVLDrvHandle* EnableAt(uint32_t version) {
        TAVLDrvHandle* handle = drv_.Enable(PrinterName().c_str());
        if (!handle) return nullptr;
        drvHandles_.push_back(handle);
        const TAVLDrvVersion record{0, version};
        EXPECT_EQ(drv_.Init(handle, &record), 1);
        return handle;
    }

    DrvApi drv_{};
    std::vector<TAVLDrvHandle*> drvHandles_;
    HANDLE samplePrinter_ = nullptr;
    PrinterContext* sampleContext_ = nullptr;

private:
    template <typename Entry>
    void Bind(Entry& entry, const char* name) {
        entry = reinterpret_cast<Entry>(GetProcAddress(module_, name));
        ASSERT_NE(entry, nullptr) << name;
    }
};

}  // namespace tavl::test
