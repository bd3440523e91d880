// Status records of any bytes set and read through the TAVLDrv calls on the sample printer: the
// input chooses the status id, the record's version, the set's mode and the version asked of the
// get; the rest is the record. Records live in buffers of exactly the largest size their item
// takes, so a handler that reads or writes past its record's layout is caught.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/feature_modules/feature_module_table.h"
#include "common/feature_modules/pageless_feature_modules.h"
#include "common/library_variant/library_variant.h"
#include "exclude/status/status_values.h"
#include "common/system/printer_paths.h"
#include "machine_setup.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/winspool.h"
#include "scratch_machine.h"
#include "tavl/tavldrv.h"

namespace {

// The status ids: 1 to 60 and 257 to 269.
constexpr uint32_t kStatusIds = 73;
constexpr size_t kReportBytes = 64;
constexpr size_t kHeaderBytes = 4;

// The model's API level 12, so that every status id the model supports reaches its item.
void SetModelApiLevel() {
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<LPWSTR>(tavl::setup::kSamplePrinterName), &printer, nullptr)) std::abort();
    WCHAR path[261] = {};
    tavl::CopyModelIniPath(printer, path);
    ClosePrinter(printer);
    if (!path[0] || !WritePrivateProfileStringW(u"TAVLAPI", u"TAVLAPIVer", u"12", path)) std::abort();
}

// One machine with the sample printer and one handle at the highest level for the whole run.
TAVLDrvHandle* SampleHandle() {
    static TAVLDrvHandle* handle = [] {
        tavl::InstallLibraryVariant(&tavl::ApplicationLibraryVariant());
        tavl::InstallFeatureModuleTable(&tavl::PagelessFeatureModules());
        if (!tavl::setup::UseScratchSampleMachine("status-record-fuzz")) std::abort();
        SetModelApiLevel();
        const std::u16string wide(tavl::setup::kSamplePrinterName);
        TAVLDrvHandle* enabled = TAVLDrvEnable(std::string(wide.begin(), wide.end()).c_str());
        if (!enabled) std::abort();
        const TAVLDrvVersion version{0, 12};
        TAVLDrvInit(enabled, &version);
        if (TAVLDrvGetStatus(enabled, 9, nullptr, 0) != 32) std::abort();
        return enabled;
    }();
    return handle;
}

uint32_t StatusIdOf(uint8_t pick) {
    const uint32_t index = pick % kStatusIds;
    return index < 60 ? index + 1 : 257 + (index - 60);
}

// The largest record any version of the item takes.
size_t LargestRecord(uint32_t id) {
    int32_t largest = 0;
    for (uint32_t version = 1; version <= 3; ++version) largest = std::max(largest, tavl::exc::GetStatusRecordSize(id, version));
    return static_cast<size_t>(std::max(largest, 32));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeaderBytes || size > 4096) return 0;
    TAVLDrvHandle* handle = SampleHandle();
    const uint32_t id = StatusIdOf(data[0]);
    const uint32_t recordVersion = data[1] % 5;
    const uint32_t mode = data[2] % 3;
    const uint32_t askedVersion = data[3] % 5;
    const size_t recordBytes = LargestRecord(id);
    std::vector<uint8_t> record(recordBytes, 0);
    std::memcpy(record.data(), data + kHeaderBytes, std::min(recordBytes, size - kHeaderBytes));
    std::memcpy(record.data(), &recordVersion, sizeof recordVersion);
    std::vector<uint8_t> report(kReportBytes, 0);
    const int set = TAVLDrvSetStatus(handle, id, record.data(), report.data(), mode);
    if (set < -1 || set > 3) std::abort();
    const int needed = TAVLDrvGetStatus(handle, id, nullptr, askedVersion);
    std::vector<uint8_t> out(recordBytes, 0);
    const int got = TAVLDrvGetStatus(handle, id, out.data(), askedVersion);
    if (got > static_cast<int>(recordBytes) || needed > static_cast<int>(recordBytes)) std::abort();
    return 0;
}
