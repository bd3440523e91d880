// Installing printers on a print server: the time of the driver's PRINTER_EVENT_INITIALIZE for the
// 1st, 50th and 200th printer of one machine (each the median of five printers installed in a
// row at that count), with "ratio_<n>" the n-th install against the 1st (goal: at most 1.5, each
// under 50 ms); "cpu_ms_<n>" and "cpu_ratio_<n>" give the processor time the same installs took,
// which a busy disk does not sway. "ini_writes_<n>" counts the INI writes the n-th install asks for
// (the median of the five) and "settings_ini_kb_<n>" is the size of the machine's shared settings INI
// once it is done.
//
// TAVL_INSTALL_COUNTS=1,50 (a comma list) measures other counts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <string>
#include <vector>

#include "common/files/settings_folders.h"
#include "machine_setup.h"
#include "sample_machine_root.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "platform/base/win32.h"
#include "platform/base/profile_control.h"
#include "platform/machine/machine_control.h"
#include "platform/spooler/winddiui.h"

namespace {

using Clock = std::chrono::steady_clock;
using PrinterEventEntry = BOOL (*)(LPWSTR, INT, DWORD, LPARAM);

std::vector<int> Counts() {
    std::vector<int> counts;
    const char* text = std::getenv("TAVL_INSTALL_COUNTS");
    std::string list = text ? text : "1,50,200";
    for (size_t at = 0; at < list.size();) {
        counts.push_back(std::atoi(list.c_str() + at));
        at = list.find(',', at);
        if (at == std::string::npos) break;
        ++at;
    }
    return counts;
}

// A machine with the sample driver and no printer, removed at exit.
class ServerMachine {
public:
    ServerMachine() {
        if (!root_.Ready()) return;
        // The sample printer goes: the server's printers are those the benchmark installs.
        tavl::machine::DeletePrinter(tavl::setup::kSamplePrinterName);
        module_ = LoadLibraryW(u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\tavlui.dll");
        if (module_) event_ = reinterpret_cast<PrinterEventEntry>(GetProcAddress(module_, "DrvPrinterEvent"));
    }
    ~ServerMachine() {
        if (module_) FreeLibrary(module_);
    }
    bool Ready() const { return event_ != nullptr; }
    int Installed() const { return installed_; }

    // Adds the next printer and initialises it; the seconds the driver's event took, or -1 (and in
    // cpuSeconds the processor time this thread spent in it, in iniWrites the INI writes it asked for).
    double InstallNext(double* cpuSeconds = nullptr, double* iniWrites = nullptr) {
        WCHAR name[64];
        tavl::FormatWide(name, 64, u"Server Printer %d", installed_ + 1);
        tavl::machine::PrinterSetup printer;
        printer.name = name;
        printer.driverName = tavl::setup::kSampleDriverName;
        printer.runDriver = false;  // the driver's event, measured below, installs it
        if (!tavl::machine::InstallPrinter(printer)) return -1;
        ++installed_;
        tavl::machine::ResetProfileWriteCounts();
        timespec cpuStart{}, cpuEnd{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuStart);
        const auto start = Clock::now();
        const BOOL done = event_(name, PRINTER_EVENT_INITIALIZE, 0, 0);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuEnd);
        if (cpuSeconds) {
            *cpuSeconds = static_cast<double>(cpuEnd.tv_sec - cpuStart.tv_sec) + (cpuEnd.tv_nsec - cpuStart.tv_nsec) * 1e-9;
        }
        if (iniWrites) *iniWrites = static_cast<double>(tavl::machine::CountedProfileWrites().calls);
        return done ? seconds : -1;
    }

    // The size in KiB of the shared settings INI of the machine's printers, 0 when there is none.
    static double SettingsIniKiB() {
        WCHAR root[261] = {};
        if (tavl::GetSettingsRootDirectory(root, 261) == 0) return 0;
        std::error_code error;
        const auto bytes = std::filesystem::file_size(tavl::machine::HostPath(std::u16string(root) + u"\\TVK7K170.ini"), error);
        return error ? 0 : static_cast<double>(bytes) / 1024;
    }

private:
    SampleMachineRoot root_;
    HMODULE module_ = nullptr;
    PrinterEventEntry event_ = nullptr;
    int installed_ = 0;
};

void BM_InstallPrinterN(benchmark::State& state) {
    ServerMachine machine;
    if (!machine.Ready()) return state.SkipWithError("no sample driver");
    for (auto _ : state) {
        double first = 0;
        double firstCpu = 0;
        for (int count : Counts()) {
            while (machine.Installed() + 1 < count) {
                if (machine.InstallNext() < 0) return state.SkipWithError("install failed");
            }
            std::vector<double> samples, cpu, writes;
            for (int i = 0; i < 5; ++i) {
                double cpuSeconds = 0;
                double iniWrites = 0;
                samples.push_back(machine.InstallNext(&cpuSeconds, &iniWrites));
                cpu.push_back(cpuSeconds);
                writes.push_back(iniWrites);
            }
            std::sort(samples.begin(), samples.end());
            std::sort(cpu.begin(), cpu.end());
            std::sort(writes.begin(), writes.end());
            if (samples.front() < 0) return state.SkipWithError("install failed");
            const double median = samples[2];
            if (first == 0) first = median;
            if (firstCpu == 0) firstCpu = cpu[2];
            state.counters["ms_" + std::to_string(count)] = median * 1e3;
            state.counters["ratio_" + std::to_string(count)] = median / first;
            state.counters["cpu_ms_" + std::to_string(count)] = cpu[2] * 1e3;
            state.counters["cpu_ratio_" + std::to_string(count)] = cpu[2] / firstCpu;
            state.counters["ini_writes_" + std::to_string(count)] = writes[2];
            state.counters["settings_ini_kb_" + std::to_string(count)] = ServerMachine::SettingsIniKiB();
        }
    }
}
BENCHMARK(BM_InstallPrinterN)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
