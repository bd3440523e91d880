// The document sheet of the sample printer opened in a new process (Printing Preferences as a user
// opens it, DocumentPropertiesW with DM_IN_PROMPT, closed with Cancel) while the shared settings
// INI holds just under its 8 MiB bound in small sections, against the same open with the file as
// the install left it.
//
// Each open runs in a forked child, as each user's process opens the sheet afresh. Counters:
// "normal_ms" and "large_ms" (the mean open), "ratio" (large over normal; goal at most 10),
// "large_peak_mb" and "normal_peak_mb" (the child's peak resident size) and "ini_mb" (the padded
// file's size).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/system/printer_paths.h"
#include "sample_machine_root.h"
#include "platform/base/win32.h"
#include "platform/machine/machine_control.h"
#include "platform/spooler/winddiui.h"
#include "platform/windows/window_control.h"

namespace {

using Clock = std::chrono::steady_clock;
// The bound on the shared settings INI, and the room left below it.
constexpr size_t kBoundBytes = 8u << 20;
constexpr size_t kRoomBytes = 64u << 10;

LPWSTR Name() { return const_cast<LPWSTR>(tavl::setup::kSamplePrinterName); }

SampleMachineRoot& Root() {
    static SampleMachineRoot root;
    return root;
}

// The shared settings INI's host path and its bytes as the install left them.
struct SharedIni {
    std::string path;
    std::string installed;
};
SharedIni& Shared() {
    static SharedIni shared = [] {
        SharedIni found;
        HANDLE printer = nullptr;
        WCHAR ini[260] = {};
        if (!Root().Ready() || !OpenPrinterW(Name(), &printer, nullptr)) return found;
        // The sheet's first open installs the printer's settings; the file is measured after it.
        std::vector<BYTE> output(static_cast<size_t>(DocumentPropertiesW(nullptr, printer, Name(), nullptr, nullptr, 0)));
        DocumentPropertiesW(nullptr, printer, Name(), reinterpret_cast<DEVMODEW*>(output.data()), nullptr, DM_OUT_BUFFER);
        const bool built = tavl::BuildSettingsIniPath(ini, 260, 0, printer);
        ClosePrinter(printer);
        tavl::FlushContextCache(1);
        if (!built) return found;
        found.path = tavl::machine::HostPath(ini);
        std::ifstream file(found.path, std::ios::binary);
        found.installed.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        return found;
    }();
    return shared;
}

// The installed file followed by small sections up to just under the bound.
void WriteShared(bool padded) {
    std::string bytes = Shared().installed;
    for (int n = 0; padded && bytes.size() + kRoomBytes < kBoundBytes; ++n) {
        char section[40];
        std::snprintf(section, sizeof section, "[P%07d]\r\nk=1\r\n", n);
        bytes += section;
    }
    std::ofstream(Shared().path, std::ios::binary | std::ios::trunc) << bytes;
    // Written an hour ago, as a file another user grew some time before.
    timeval times[2];
    gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    utimes(Shared().path.c_str(), times);
}

struct ChildOpen {
    double seconds = -1;
    double peakMb = 0;
};

// One open and Cancel of the sheet in a new process.
ChildOpen OpenInChild() {
    int ends[2];
    if (pipe(ends) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        HANDLE printer = nullptr;
        ChildOpen measured;
        if (OpenPrinterW(Name(), &printer, nullptr)) {
            std::vector<BYTE> output(64 * 1024);
            tavl::machine::ScriptDialogActions(
                {[](HWND sheet) { SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0); }});
            const auto start = Clock::now();
            const LONG answer = DocumentPropertiesW(nullptr, printer, Name(), reinterpret_cast<DEVMODEW*>(output.data()),
                                                    nullptr, DM_IN_PROMPT | DM_OUT_BUFFER);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            if (answer > 0) measured = {seconds, static_cast<double>(usage.ru_maxrss) / 1024.0};
        }
        if (write(ends[1], &measured, sizeof measured) != sizeof measured) _exit(1);
        _exit(0);
    }
    close(ends[1]);
    ChildOpen measured;
    if (child < 0 || read(ends[0], &measured, sizeof measured) != sizeof measured) measured = {};
    close(ends[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return measured;
}

double normalSeconds = 0;
double largeSeconds = 0;

double RunOpens(benchmark::State& state, bool padded) {
    if (Shared().path.empty()) {
        state.SkipWithError("no sample printer");
        return 0;
    }
    WriteShared(padded);
    double total = 0;
    double peak = 0;
    for (auto _ : state) {
        const ChildOpen measured = OpenInChild();
        if (measured.seconds < 0) state.SkipWithError("the sheet did not open");
        total += measured.seconds;
        peak = std::max(peak, measured.peakMb);
        state.SetIterationTime(measured.seconds);
    }
    WriteShared(false);
    const double mean = total / static_cast<double>(state.iterations());
    state.counters[padded ? "large_ms" : "normal_ms"] = mean * 1e3;
    state.counters[padded ? "large_peak_mb" : "normal_peak_mb"] = peak;
    return mean;
}

void NormalSharedIni(benchmark::State& state) { normalSeconds = RunOpens(state, false); }

void SharedIniAtTheBound(benchmark::State& state) {
    largeSeconds = RunOpens(state, true);
    state.counters["ini_mb"] = static_cast<double>(kBoundBytes - kRoomBytes) / (1 << 20);
    if (normalSeconds > 0) state.counters["ratio"] = largeSeconds / normalSeconds;
}

BENCHMARK(NormalSharedIni)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SharedIniAtTheBound)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (normalSeconds > 0 && largeSeconds > 0) {
        std::printf("sheet open: %.1f ms normal, %.1f ms at the bound; ratio %.2f\n", normalSeconds * 1e3,
                    largeSeconds * 1e3, largeSeconds / normalSeconds);
    }
    return 0;
}
