// Status records of any bytes handed to the items with records of their own, set and read through
// the status dispatcher on the sample printer. Each record is allocated at exactly the size of the
// version it is read in, so a read or write past it is caught.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/feature_modules/feature_module_table.h"
#include "common/feature_modules/pageless_feature_modules.h"
#include "common/library_variant/library_variant.h"
#include "common/system/printer_paths.h"
#include "exclude/api_session.h"
#include "exclude/status/status_items.h"
#include "exclude/status/status_table.h"
#include "exclude/status/status_values.h"
#include "machine_setup.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/winspool.h"
#include "scratch_machine.h"
#include "tavl/tavldrv.h"

namespace {

constexpr uint32_t kRecordItems[] = {1, 7, 8, 10, 16, 26, 34, 35, 47, 50, 55, 56, 59, 60};

// One machine with the sample printer and one API handle at level 12 for the whole run.
tavl::exc::ApiSession* SampleSession() {
    static tavl::exc::ApiSession* session = [] {
        tavl::InstallLibraryVariant(&tavl::ApplicationLibraryVariant());
        tavl::InstallFeatureModuleTable(&tavl::PagelessFeatureModules());
        if (!tavl::setup::UseScratchSampleMachine("status-record-fuzz")) std::abort();
        HANDLE printer = nullptr;
        if (!OpenPrinterW(const_cast<LPWSTR>(tavl::setup::kSamplePrinterName), &printer, nullptr)) std::abort();
        WCHAR path[261] = {};
        tavl::CopyModelIniPath(printer, path);
        ClosePrinter(printer);
        WritePrivateProfileStringW(u"TAVLAPI", u"TAVLAPIVer", u"12", path);
        const std::u16string wide(tavl::setup::kSamplePrinterName);
        const std::string name(wide.begin(), wide.end());
        TAVLDrvCheckAPIVer(name.c_str());
        TAVLDrvHandle* handle = TAVLDrvEnable(name.c_str());
        const TAVLDrvVersion version{0, 12};
        if (!handle || TAVLDrvInit(handle, &version) != 1) std::abort();
        return reinterpret_cast<tavl::exc::ApiSession*>(handle);
    }();
    return session;
}

// The record of the input's bytes at exactly the size of the version the item reads it in.
std::vector<uint8_t> RecordOf(uint32_t id, const uint8_t* data, size_t size) {
    uint8_t head[4] = {};
    std::memcpy(head, data, std::min<size_t>(size, 4));
    const uint32_t version = tavl::exc::ServedRecordVersion(id, head);
    const int32_t bytes = tavl::exc::GetStatusRecordSize(id, version);
    std::vector<uint8_t> record(bytes > 4 ? static_cast<size_t>(bytes) : 4);
    std::memcpy(record.data(), data, std::min(size, record.size()));
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 4096) return 0;
    tavl::exc::ApiSession* session = SampleSession();
    const uint32_t id = kRecordItems[data[0] % std::size(kRecordItems)];
    const uint32_t getVersion = data[1] % 4;
    data += 2;
    size -= 2;
    std::vector<uint8_t> record = RecordOf(id, data, size);
    uint8_t report[64] = {};
    tavl::exc::SetStatusItem(session, id, record.data(), report, 0);

    // A get writes no further than the size of the version it serves.
    const int32_t needed = tavl::exc::GetStatusItem(session, id, nullptr, getVersion);
    if (needed <= 0) return 0;
    std::vector<uint8_t> read(static_cast<size_t>(needed));
    std::memcpy(read.data(), data, std::min(size, read.size()));
    const int32_t filled = tavl::exc::GetStatusItem(session, id, read.data(), getVersion);
    if (filled > needed) std::abort();
    return 0;
}
