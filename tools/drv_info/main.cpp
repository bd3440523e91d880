// tavl-drv-info: enables a printer of a machine root through the TAVLDrv calls of tavlexc, loaded
// from the printer's driver folder as an application loads it, and prints its API levels, the
// status items it supports, its capabilities and its device mode.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "failure_reason.h"
#include "machine_setup.h"
#include "printer_driver_files.h"
#include "platform/base/kernel32.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winspool.h"
#include "shown_text.h"
#include "tool_command_line.h"
#include "tavl/tavldrv.h"

namespace {

using tavl::setup::ResolveEntry;

// The members follow the order of ToolDescription: name, operand, help, options. The second
// operand keeps its null default, so a second argument is refused.
const tavl::tools::ToolDescription kTool = {
    "tavl-drv-info", "MACHINE_ROOT",
    "Enables a printer of a machine root made by tavl-machine-setup (by default the sample printer\n"
    "\"TAVL Office 5000\") through the application library tavlexc, loaded from the printer's driver\n"
    "folder (TAVLDrvCheckAPIVer, TAVLDrvEnable, TAVLDrvInit with the API version N, 12 by default),\n"
    "and prints:\n"
    "  [levels]        the model's driver level, the version declared and the level the handle works\n"
    "                  at (the lower of the two), and the handle's last error,\n"
    "  [status items]  the status ids the printer supports at that level,\n"
    "  [capabilities]  the capabilities of the all-capabilities record, by name,\n"
    "  [device mode]   the printer's stored settings as a device mode (TAVLDrvGetDevmode 1).\n"
    "Names are shown as UTF-8, decoded from the machine's ANSI code page (the library's names) or\n"
    "from UTF-16 (the device mode's); bytes that are no text of that code page are shown as \\xNN.\n"
    "Nothing is saved to the printer but what enabling the handle writes into its settings INI: the\n"
    "application's quality slot and, the first time, its stamp section.\n"
    "\n"
    "Exits 0 when everything was read, 1 when the machine, printer or library failed or a call of the\n"
    "API failed (the call is named), 2 on a wrong command line.\n",
    "[--printer NAME] [--api-version N]"};

// What the command line leaves behind for main. The printer stays empty without --printer, and the
// default of apiVersion has to agree with the 12 named in the help text.
struct Options {
    std::string printer;
    std::string root;
    uint32_t apiVersion = 12;
};

// The library's entry points, looked up by name in main. Report calls them without testing for
// null, so every one must be resolved before it runs.
struct Drv {
    int (*checkApiVer)(const char*);
    TAVLDrvHandle* (*enable)(const char*);
    int (*init)(TAVLDrvHandle*, const TAVLDrvVersion*);
    intptr_t (*getCaps)(TAVLDrvHandle*, uint32_t, void*);
    int (*getDevmode)(TAVLDrvHandle*, uint32_t, void*);
    int (*getLastError)(TAVLDrvHandle*);
    int (*disable)(TAVLDrvHandle*);
};

// Lets the shared reader store the texts, then turns the version into a number. Returns an exit
// code when the program is to stop and nullopt when it is to run.
std::optional<int> ReadCommandLine(int argc, char** argv, Options& options) {
    std::string apiVersion;
    // Tells an absent option, which keeps the default, from one given with an empty value, which
    // is refused below.
    bool versionGiven = false;
    if (const auto exitCode = tavl::tools::ReadToolCommandLine(
            argc, argv, kTool, {{"--printer", &options.printer}, {"--api-version", &apiVersion, &versionGiven}},
            options.root)) {
        return *exitCode;
    }
    if (versionGiven) {
        char* end = nullptr;
        const unsigned long version = std::strtoul(apiVersion.c_str(), &end, 10);
        // Each test catches a different case: an empty text leaves end on the terminator and would
        // otherwise pass as 0, "12x" leaves end on the 'x', and 4294967296 does not fit the 32-bit
        // version where unsigned long is wider.
        if (apiVersion.empty() || *end || version > 0xFFFFFFFFul) {
            return tavl::tools::RefuseToolCommandLine(kTool, "--api-version needs a number");
        }
        options.apiVersion = static_cast<uint32_t>(version);
    }
    return std::nullopt;
}

// Scalar: a 32-bit signed value; Signed16: a 16-bit two's-complement value (65535: no such item).
enum class Shown : uint8_t { Scalar, Signed16, Values, Names64, Names24, Pair };

// The capabilities the report names, with where they lie in the record.
struct ShownCaps {
    const char* name;
    uint32_t id;
    // Distance in bytes from the start of TAVLDrvAllCaps; PrintCaps reads from there.
    size_t offset;
    // Selects the type PrintCaps reads at the offset, so it must agree with the field's real
    // layout; the compiler does not check this.
    Shown form;
};
// Makes the id and the offset from one number, so they cannot disagree: TAVL_FIELD(2) becomes 2,
// offsetof(TAVLDrvAllCaps, caps2). A number without such a field does not compile.
#define TAVL_FIELD(id) id, offsetof(TAVLDrvAllCaps, caps##id)
// The report prints the rows in this order, not by id: 258 and 259 stand beside the brightness
// they belong to.
constexpr ShownCaps kShown[] = {
    {"paper sources", TAVL_FIELD(2), Shown::Values},     {"paper source names", TAVL_FIELD(3), Shown::Names24},
    {"media types", TAVL_FIELD(4), Shown::Values},       {"output trays", TAVL_FIELD(6), Shown::Values},
    {"colour machine", TAVL_FIELD(8), Shown::Scalar},    {"landscape", TAVL_FIELD(9), Shown::Scalar},
    {"papers", TAVL_FIELD(10), Shown::Values},           {"largest custom paper", TAVL_FIELD(13), Shown::Pair},
    {"smallest custom paper", TAVL_FIELD(14), Shown::Pair}, {"output papers", TAVL_FIELD(15), Shown::Values},
    {"copies limit", TAVL_FIELD(17), Shown::Scalar},     {"largest scale", TAVL_FIELD(20), Shown::Pair},
    {"smallest scale", TAVL_FIELD(21), Shown::Pair},     {"duplex unit", TAVL_FIELD(25), Shown::Scalar},
    {"shift range", TAVL_FIELD(34), Shown::Scalar},      {"sort types", TAVL_FIELD(39), Shown::Values},
    {"staple types", TAVL_FIELD(40), Shown::Values},     {"punch types", TAVL_FIELD(41), Shown::Values},
    {"output direction", TAVL_FIELD(42), Shown::Scalar}, {"user id", TAVL_FIELD(46), Shown::Scalar},
    {"adjust mode", TAVL_FIELD(60), Shown::Scalar},      {"brightness", TAVL_FIELD(62), Shown::Scalar},
    {"brightness maximum", TAVL_FIELD(258), Shown::Signed16}, {"brightness minimum", TAVL_FIELD(259), Shown::Signed16},
    {"presets", TAVL_FIELD(85), Shown::Values},
};
#undef TAVL_FIELD

// Goes through kShown and reads each field of the record by its offset in the form its row gives.
// Scalars and pairs lie in the record itself; the lists hold a count and a pointer to their
// entries.
void PrintCaps(const TAVLDrvAllCaps* all) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(all);
    for (const ShownCaps& shown : kShown) {
        std::printf("%3u %s: ", shown.id, shown.name);
        if (shown.form == Shown::Scalar) {
            std::printf("%d\n", *reinterpret_cast<const int32_t*>(bytes + shown.offset));
            continue;
        }
        if (shown.form == Shown::Signed16) {
            // Only the low 16 bits count: 65436 is shown as -100. As 65535 means that the item
            // does not exist, a value of -1 cannot be told from it.
            const auto value = static_cast<uint16_t>(*reinterpret_cast<const int32_t*>(bytes + shown.offset));
            if (value == 0xFFFF) std::printf("(no such item)\n");
            else std::printf("%d\n", static_cast<int16_t>(value));
            continue;
        }
        if (shown.form == Shown::Pair) {
            const auto* pair = reinterpret_cast<const TAVLDrvCapsPair*>(bytes + shown.offset);
            std::printf("%u x %u\n", pair->first, pair->second);
            continue;
        }
        const auto* list = reinterpret_cast<const TAVLDrvCapsList*>(bytes + shown.offset);
        // A list with a count but no entries pointer prints no entries, and its line is left
        // blank; "(none)" is kept for a count of 0.
        for (uint32_t i = 0; i < list->count && list->entries; ++i) {
            if (i) std::printf(", ");
            if (shown.form == Shown::Values) {
                std::printf("%u", static_cast<const uint32_t*>(list->entries)[i]);
            } else {
                // Names lie in slots of fixed width without pointers between them: with 24-byte
                // slots the third name starts at byte 48.
                const size_t entry = shown.form == Shown::Names24 ? 24 : 64;
                const char* name = static_cast<const char*>(list->entries) + i * entry;
                // A name may fill its slot without a terminator, so the length is bounded by the
                // slot and the text is passed on with that length.
                const std::string_view text(name, strnlen(name, entry));
                std::printf("\"%s\"", tavl::tools::ShownText(text, CP_ACP).c_str());
            }
        }
        std::printf(list->count ? "\n" : "(none)\n");
    }
}

// The text ends at its terminator or after most units, whichever comes first, so a device mode
// name that fills its array is not read beyond it.
std::string Narrow(const WCHAR* text, size_t most) {
    size_t length = 0;
    while (length < most && text[length]) ++length;
    return tavl::tools::ShownWideText(std::u16string_view(text, length));
}

// Needs at least sizeof(DEVMODEW) bytes, which Report checks before it calls. The members are
// printed whether or not dmFields marks them as set; the printed mask lets the reader tell which
// ones count.
void PrintDevMode(const std::vector<uint8_t>& bytes) {
    const auto* dm = reinterpret_cast<const DEVMODEW*>(bytes.data());
    std::printf("dmDeviceName: %s\n", Narrow(dm->dmDeviceName, 32).c_str());
    std::printf("dmSpecVersion: 0x%04X\ndmDriverVersion: 0x%04X\n", dm->dmSpecVersion, dm->dmDriverVersion);
    std::printf("dmSize: %u\ndmDriverExtra: %u\ndmFields: 0x%08X\n", dm->dmSize, dm->dmDriverExtra,
                static_cast<unsigned>(dm->dmFields));
    std::printf("dmOrientation: %d\ndmPaperSize: %d\ndmPaperLength: %d\ndmPaperWidth: %d\n", dm->dmOrientation,
                dm->dmPaperSize, dm->dmPaperLength, dm->dmPaperWidth);
    std::printf("dmScale: %d\ndmCopies: %d\ndmDefaultSource: %d\ndmPrintQuality: %d\n", dm->dmScale, dm->dmCopies,
                dm->dmDefaultSource, dm->dmPrintQuality);
    std::printf("dmColor: %d\ndmDuplex: %d\ndmYResolution: %d\ndmCollate: %d\n", dm->dmColor, dm->dmDuplex,
                dm->dmYResolution, dm->dmCollate);
    std::printf("dmFormName: %s\n", Narrow(dm->dmFormName, 32).c_str());
}

// A call of the API that failed: named on standard error; the report goes on where it can.
bool CallFailed(const char* call, int lastError) {
    // A last error of 0 or below carries no code worth printing, so the call is named alone.
    if (lastError > 0) std::fprintf(stderr, "%s: %s failed (last error %d)\n", kTool.name, call, lastError);
    else std::fprintf(stderr, "%s: %s failed\n", kTool.name, call);
    // The constant result lets a caller report the failure and clear its ok flag in one statement.
    return false;
}

// Enables the printer, prints the four sections and disables it again. Only a failed enable ends
// the report early; later failures clear ok, and the remaining sections are still tried, so one
// run shows as much as can be read.
int Report(const Drv& drv, HMODULE library, const std::string& printer, uint32_t apiVersion) {
    const int driverLevel = drv.checkApiVer(printer.c_str());
    TAVLDrvHandle* handle = drv.enable(printer.c_str());
    if (!handle) {
        // The thread's last error is read straight after the failed call, before another system
        // call can replace it. There is no handle at this point, so nothing has to be disabled.
        const std::string reason = tavl::tools::FailureReason(GetLastError(), library, printer);
        std::fprintf(stderr, "%s: %s: TAVLDrvEnable failed: %s\n", kTool.name, printer.c_str(), reason.c_str());
        return 1;
    }
    bool ok = true;
    const TAVLDrvVersion version{0, apiVersion};
    if (!drv.init(handle, &version)) ok = CallFailed("TAVLDrvInit", drv.getLastError(handle));
    // The handle works at the lower of the version declared and the model's level (tavldrv.h).
    const int64_t workingLevel = std::min<int64_t>(apiVersion, driverLevel);
    // Called without a buffer, this returns the number of bytes needed; the second call below
    // fills a buffer of that size and must return the same number.
    const intptr_t bitmapSize = drv.getCaps(handle, TAVLDRV_CAPS_STATUS_BITMAP, nullptr);
    std::vector<uint8_t> bitmap;
    // The size comes from the library, so it is bounded before it is used for an allocation; 4096
    // bytes cover 32768 status ids. When it is refused the bitmap stays empty and the status
    // section prints "(none)".
    if (bitmapSize <= 0 || bitmapSize > 4096) {
        ok = CallFailed("TAVLDrvGetCaps of the status bitmap", drv.getLastError(handle));
    } else {
        bitmap.resize(static_cast<size_t>(bitmapSize));
        if (drv.getCaps(handle, TAVLDRV_CAPS_STATUS_BITMAP, bitmap.data()) != bitmapSize) {
            ok = CallFailed("TAVLDrvGetCaps of the status bitmap", drv.getLastError(handle));
        }
    }
    // Read before the capability record and the device mode are asked for, so the [levels] section
    // shows the state up to here and not an error of those later calls.
    const int lastError = drv.getLastError(handle);
    std::printf("[levels]\ndriver level: %d\nrequested version: %u\nworking level: %lld\nstatus bitmap: %zu bytes\n",
                driverLevel, apiVersion, static_cast<long long>(workingLevel), bitmap.size());
    if (lastError < 0) std::printf("last error: none kept (the handle keeps error codes from level 9 on)\n");
    else std::printf("last error: %d\n", lastError);
    if (workingLevel == 0) {
        std::printf("(at level 0 the handle offers no status items and no capabilities: \"TAVLAPIVer\" of the\n"
                    "model INI's [TAVLAPI] section gives the model's level, --api-version the version declared)\n");
    }
    std::printf("[status items]\n");
    bool first = true;
    for (uint32_t id = 1; id <= bitmap.size() * 8; ++id) {
        // Ids start at 1 and run from the highest bit of each byte down: id 1 is bit 0x80 of byte
        // 0, and id 10 is bit 0x40 of byte 1.
        if (!(bitmap[(id - 1) >> 3] & (0x80 >> ((id - 1) & 7)))) continue;
        std::printf(first ? "%u" : ", %u", id);
        first = false;
    }
    std::printf(first ? "(none)\n" : "\n");
    std::printf("[capabilities]\n");
    // Here the result is the address of the record itself and not a size; 0 and -1 both stand for
    // failure.
    const intptr_t record = drv.getCaps(handle, TAVLDRV_CAPS_ALL, nullptr);
    if (record == 0 || record == -1) {
        ok = CallFailed("TAVLDrvGetCaps of the all-capabilities record", drv.getLastError(handle));
    } else {
        auto* all = reinterpret_cast<TAVLDrvAllCaps*>(record);
        PrintCaps(all);
        // The record came from the library and is given back through the same handle, so this must
        // come after the last read of it and before the handle is disabled.
        drv.getCaps(handle, TAVLDRV_CAPS_FREE_ALL, all);
    }
    std::printf("[device mode]\n");
    const int size = drv.getDevmode(handle, TAVLDRV_DM_STORED, nullptr);
    // The size is compared as a signed int: against the unsigned sizeof, a negative error result
    // would convert to a large number and pass. The minimum guarantees the fixed part that
    // PrintDevMode reads; driver data may follow it.
    if (size >= static_cast<int>(sizeof(DEVMODEW))) {
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        // A different result from the second call means the buffer was not filled as announced, so
        // it is not printed.
        if (drv.getDevmode(handle, TAVLDRV_DM_STORED, bytes.data()) == size) PrintDevMode(bytes);
        else ok = CallFailed("TAVLDrvGetDevmode", drv.getLastError(handle));
    } else {
        ok = CallFailed("TAVLDrvGetDevmode", drv.getLastError(handle));
    }
    // Every path after a successful enable arrives here, since failures above do not return; an
    // early return added above would have to disable the handle too.
    drv.disable(handle);
    std::fflush(stdout);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // The test is for a stored code, not for a non-zero one: --help and --version deliver 0 and
    // must end the program as well.
    if (const auto exitCode = ReadCommandLine(argc, argv, options)) return *exitCode;
    // Comes before the printer is chosen and its library loaded, since both are looked up in the
    // selected machine.
    if (!tavl::setup::SelectMachineRoot(kTool.name, options.root)) return 1;
    const std::string printer = tavl::setup::ChosenPrinterName(options.printer);
    HMODULE module = tavl::setup::LoadDriverFolderLibrary(printer, u"tavlexc.DLL");
    Drv drv{};
    // The tests run from left to right and stop at the first failure, so no entry is looked up in
    // a null module. One missing entry is enough to give up, as Report relies on the full set.
    if (!module || !ResolveEntry(module, "TAVLDrvCheckAPIVer", drv.checkApiVer) || !ResolveEntry(module, "TAVLDrvEnable", drv.enable) ||
        !ResolveEntry(module, "TAVLDrvInit", drv.init) || !ResolveEntry(module, "TAVLDrvGetCaps", drv.getCaps) ||
        !ResolveEntry(module, "TAVLDrvGetDevmode", drv.getDevmode) || !ResolveEntry(module, "TAVLDrvGetLastError", drv.getLastError) ||
        !ResolveEntry(module, "TAVLDrvDisable", drv.disable)) {
        std::fprintf(stderr, "%s: %s: the printer or its tavlexc library cannot be opened\n", kTool.name, printer.c_str());
        return 1;
    }
    const int result = Report(drv, module, printer, options.apiVersion);
    // The library is released only after Report has returned, because the function pointers in drv
    // and the handle behind them depend on it being loaded.
    FreeLibrary(module);
    return result;
}
