// Converting device modes between public layouts and private versions, and taking the printer's
// stored default into a context.

#include "common/devmode/devmode_conversion.h"

#include <algorithm>
#include <cstring>

#include "common/base/memory.h"
#include "common/devmode/caller_devmode.h"
#include "common/devmode/devmode_header.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/devmode_printer_default.h"
#include "common/context/printer_context.h"
#include "common/model_tables/context_template.h"
#include "common/model_tables/model_record.h"
#include "common/model_tables/option_lookup.h"
#include "common/model_tables/option_names.h"
#include "common/rules/action_list.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/system/spooler_queries.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"

namespace tavl {
namespace {

// The private version's place behind the public part.
constexpr uint32_t kPrivateVersionOffset = 137;
// wdmConvertVersion: the version step the conversion actions test.
// The public layout of Windows NT 3.51.
constexpr uint16_t kNt351PublicSize = 188;
constexpr uint16_t kNt351SpecVersion = 0x320;
constexpr uint16_t kNt351DriverVersion = 0x350;

const BYTE* Bytes(const DEVMODEW* devmode) { return reinterpret_cast<const BYTE*>(devmode); }
BYTE* Bytes(DEVMODEW* devmode) { return reinterpret_cast<BYTE*>(devmode); }

// Copies the shared public bytes, then gives the target back its own sizes and versions.
void CopyPublicFields(const DEVMODEW* source, DEVMODEW* target, uint16_t targetSpec) {
    // The copy below overwrites these header fields. Without saving them the target would announce
    // the source's sizes, and CopyPrivatePart would place the private bytes by the wrong dmSize.
    const WORD driverVersion = target->dmDriverVersion;
    const WORD size = target->dmSize;
    const WORD extra = target->dmDriverExtra;
    // The shorter public part sets the length: from 220 to 188 bytes, the last 32 source bytes are
    // dropped.
    std::memmove(target, source, std::min(source->dmSize, target->dmSize));
    target->dmSpecVersion = targetSpec;
    target->dmDriverVersion = driverVersion;
    target->dmSize = size;
    target->dmDriverExtra = extra;
}

// Copies the shared private bytes; a whole private part gets this driver's section offsets.
int CopyPrivatePart(const DEVMODEW* source, DEVMODEW* target) {
    // A target that announces no private part gives 0 here, and nothing is copied.
    const WORD count = std::min(source->dmDriverExtra, target->dmDriverExtra);
    std::memmove(Bytes(target) + target->dmSize, Bytes(source) + source->dmSize, count);
    if (count == GetPrivateDevModeSize()) {
        // The offsets live at private +141..+145, wherever the target's private part starts.
        DriverDevMode* shifted = reinterpret_cast<DriverDevMode*>(Bytes(target) + target->dmSize -
                                                                  GetPublicDevModeSize());
        // For a target with 188 public bytes the shifted pointer lies 32 bytes before the target,
        // so device-mode offset 220 meets the private part at 188. It is good for private fields
        // alone, not for public ones.
        SetPrivateSectionOffsets(shifted);
    }
    return count;
}

// Every byte the target announces gets written: both are layouts this driver knows, the source
// has the full public part, and its private part is at least as long as the target's.
bool SourceFillsTarget(const DEVMODEW* source, const DEVMODEW* target) {
    // A known layout with 220 public bytes also has the full private part, so the source must be a
    // full device mode of this driver. The target may be an older layout, with or without a
    // private part.
    return IsKnownDevModeLayout(source) && IsKnownDevModeLayout(target) && source->dmSize == GetPublicDevModeSize() &&
           source->dmDriverExtra >= target->dmDriverExtra;
}

}  // namespace

// For the three known sizes dmSize decides and the dmSpecVersion field is ignored: 220 bytes give
// 0x401 whatever the field says. A result of 0 means null, or an unknown size whose field is 0.
uint16_t GetDevModeSpecVersion(const DEVMODEW* devmode) {
    if (devmode == nullptr) return 0;
    switch (devmode->dmSize) {
    case 188: return 0x320;
    case 212: return 0x400;
    case 220: return 0x401;
    default: return devmode->dmSpecVersion;
    }
}

// The target's dmSize, dmDriverExtra and dmDriverVersion are input and must be set beforehand. All
// checks come before the first write, so -1 leaves the target unchanged. Otherwise the result is
// the number of bytes copied: 188 for an old public part alone, 1,204 with the private part behind
// it.
int ConvertDevModeVersion(const DEVMODEW* source, DEVMODEW* target) {
    if (source == nullptr || target == nullptr) return -1;
    const uint16_t targetSpec = GetDevModeSpecVersion(target);
    if (GetDevModeSpecVersion(source) == 0 || targetSpec == 0) return -1;
    if (!SourceFillsTarget(source, target)) return -1;
    const int publicCount = std::min(source->dmSize, target->dmSize);
    CopyPublicFields(source, target, targetSpec);
    return publicCount + CopyPrivatePart(source, target);
}

// More lenient than ConvertDevModeVersion: the source may have an unknown layout, and its public
// fields are taken even if its private part is not.
int ConvertForeignDevMode(const DEVMODEW* source, DEVMODEW* target) {
    if (source == nullptr || target == nullptr) return -1;
    const uint16_t targetSpec = GetDevModeSpecVersion(target);
    if (GetDevModeSpecVersion(source) == kNt351SpecVersion) return -1;
    const int publicCount = std::min(source->dmSize, target->dmSize);
    CopyPublicFields(source, target, targetSpec);
    // A private part is read only behind a public layout this driver writes: no more of a
    // caller's device mode is read than such a layout holds.
    if (!IsKnownDevModeLayout(source) || source->dmDriverExtra != GetPrivateDevModeSize() ||
        source->dmDriverVersion != target->dmDriverVersion) {
        // The public fields are already in the target at this point, so this -1 means that no
        // private part was taken, not that nothing was written.
        return -1;
    }
    return publicCount + CopyPrivatePart(source, target);
}

int CopyDevModeWithinSizes(const DEVMODEW* source, const DEVMODEW* reference, DEVMODEW* target) {
    if (target == nullptr) return -1;
    if (source == nullptr) return 0;
    // A reference shapes the output only when it is a layout this driver writes; any other caller
    // receives the driver's own device mode, the size DocumentPropertiesW announced.
    if (!IsKnownDevModeLayout(reference)) {
        // Here the source is copied whole, so its announced sizes must be a known layout before
        // they can serve as the length; the target needs room for all of it.
        if (!IsKnownDevModeLayout(source)) return 0;
        std::memmove(target, source, size_t{source->dmSize} + source->dmDriverExtra);
        return 1;
    }
    // The smaller public size and the smaller private size are chosen separately, each with its
    // matching version. A full source with a reference of 188 + 0 bytes gives a target of 188 + 0
    // bytes. These fields must be set before ConvertDevModeVersion, which reads the target's
    // sizes.
    const DEVMODEW* sizes = reference->dmSize < source->dmSize ? reference : source;
    target->dmSpecVersion = sizes->dmSpecVersion;
    target->dmSize = sizes->dmSize;
    const DEVMODEW* extras = reference->dmDriverExtra < source->dmDriverExtra ? reference : source;
    target->dmDriverVersion = extras->dmDriverVersion;
    target->dmDriverExtra = extras->dmDriverExtra;
    return ConvertDevModeVersion(source, target) > 0 ? 1 : 0;
}

int ConvertDevModeForSpooler(const WCHAR*, const DEVMODEW* source, DEVMODEW* target, DWORD* size, DWORD mode) {
    if (size == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    switch (mode) {
    case CDM_CONVERT:
        // In this mode the caller's target header says which layout is wanted, so it is read
        // before anything is written.
        if (target && *size >= DWORD{target->dmSize} + target->dmDriverExtra &&
            ConvertDevModeVersion(source, target) > 0) {
            *size = DWORD{target->dmSize} + target->dmDriverExtra;
            return 1;
        }
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    case CDM_CONVERT351: {
        // 1,016 private bytes behind 188 public ones make 1,204. A caller with too small a buffer
        // gets this number back in size and can call again.
        const DWORD need = GetPrivateDevModeSize() + kNt351PublicSize;
        if (target == nullptr || *size < need) {
            *size = need;
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        // The header is set here because ConvertDevModeVersion takes the wanted layout from the
        // target; what the caller had in these fields does not matter.
        target->dmSpecVersion = kNt351SpecVersion;
        target->dmSize = kNt351PublicSize;
        target->dmDriverVersion = kNt351DriverVersion;
        target->dmDriverExtra = static_cast<WORD>(GetPrivateDevModeSize());
        if (ConvertDevModeVersion(source, target) > 0) {
            *size = need;
            return 1;
        }
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    case CDM_DRIVER_DEFAULT: {
        const DWORD need = GetFullDevModeSize();
        if (target == nullptr || *size < need) {
            *size = need;
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        *size = need;
        return 2;
    }
    default: return 2;
    }
}

// Answers 1 for an older minor version under the same major one, 0 when no upgrade is needed, and
// 2 when the major versions rule it out. With model version 310, version 305 gives 1, 310 and 400
// give 0, and 299 gives 2.
int CompareSettingsVersion(uint32_t version, uint32_t modelVersion) {
    const uint32_t major = version / 100;
    const uint32_t modelMajor = modelVersion / 100;
    // This comes before the equality test, so two versions below 300 give 2 even when they are
    // equal.
    if (major < 3 && modelMajor < 3) return 2;
    if (major == modelMajor) return version % 100 < modelVersion % 100 ? 1 : 0;
    return major > modelMajor ? 0 : 2;
}

int CheckDevModeVersion(const DEVMODEW* devmode) {
    const ModelRecord* model = GetTemplateModelRecord();
    if (devmode == nullptr || model == nullptr) return -1;
    // The version takes 4 bytes from private offset 137, so a private part shorter than 141 bytes
    // does not hold it.
    if (devmode->dmDriverExtra < kPrivateVersionOffset + 4) return -1;
    uint32_t version = 0;
    // The field lies at an odd address offset, hence a byte copy instead of a read through a
    // uint32_t pointer.
    std::memcpy(&version, Bytes(devmode) + devmode->dmSize + kPrivateVersionOffset, sizeof version);
    return CompareSettingsVersion(version, model->devModeVersion);
}

int RunDevModeConversion(uint32_t oldVersion, uint32_t newVersion, PrinterContext* context) {
    const OptionKeyEntry* key = FindOptionKeyByName("TPD_ConvertDevmode");
    if (key == nullptr || key->optionKey == 0) return 0;
    // From 305 to 308 the steps are 306, 307 and 308. The second condition ends the loop if step
    // wraps around to 0.
    for (uint32_t step = oldVersion + 1; step <= newVersion && step > oldVersion; ++step) {
        SetItemValue(context, kSettingConvertVersion, static_cast<LONG_PTR>(step));
        RunExclusiveActions(key->optionKey, context);
        // The actions may raise the setting themselves; once it reaches newVersion, the remaining
        // steps are skipped.
        if (static_cast<uint32_t>(GetItemValue(context, kSettingConvertVersion)) >= newVersion) break;
    }
    return 1;
}

// The old version comes from the given device mode, while the actions and the new version number
// apply to the context.
int UpgradeDevModeVersion(const DEVMODEW* devmode, PrinterContext* context) {
    // An answer of 1 also proves that the private part reaches the version field, so the read
    // below needs no length check of its own.
    if (CheckDevModeVersion(devmode) != 1 || context == nullptr || context->modelRecord == nullptr) return 0;
    uint32_t version = 0;
    std::memcpy(&version, Bytes(devmode) + devmode->dmSize + kPrivateVersionOffset, sizeof version);
    const int result = RunDevModeConversion(version, context->modelRecord->devModeVersion, context);
    if (DriverDevMode* own = GetContextDevMode(context)) {
        // The new version is written even if no conversion actions were found and the result is 0.
        DmWriteU32(own, devmode::kPrivateVersion, context->modelRecord->devModeVersion);
    }
    return result;
}

int CopyPrinterDefaultDevMode(PrinterContext* context) {
    DriverDevMode* target = GetContextDevMode(context);
    const PrinterDefaultDevMode stored(context);
    // The copy below has a fixed length, so the stored device mode must pass the size check first.
    if (!target || !stored.HasDriverSizes() || GetDevModeSpecVersion(stored.Get()) == 0) return 0;
    std::memcpy(target->bytes, stored.Get(), GetFullDevModeSize());
    return 1;
}

int TakePrinterDefaultDevMode(PrinterContext* context) {
    // Validity is judged after the copy, so a 0 can leave the context's device mode already
    // overwritten.
    return CopyPrinterDefaultDevMode(context) && IsValidPrivateDevModeAnyVersion(GetContextDevMode(context)) ? 1 : 0;
}

int HasPrinterDefaultDevMode(HANDLE printer) {
    BYTE* info = GetPrinterInfo(printer, 2);
    if (info == nullptr) return 0;
    // Tests for presence alone, not for a usable layout. The pointer sits inside the info buffer,
    // so it is read before the buffer is freed.
    const bool has = reinterpret_cast<const PRINTER_INFO_2W*>(info)->pDevMode != nullptr;
    FreeMemory(info);
    return has ? 1 : 0;
}

}  // namespace tavl
