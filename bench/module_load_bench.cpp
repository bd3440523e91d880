// LoadLibraryW + FreeLibrary of a code DLL that is already loaded (by the path the driver loads it
// by) against dlopen + dlclose of the same library by its host path, interleaved in one run.
// Counter "ratio": LoadLibraryW over dlopen, goal at most 3.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "machine_setup.h"
#include "platform/base/win32.h"
#include "platform/machine/machine_control.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr char16_t kDriverFolder[] = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\";

bool IsElf(const std::filesystem::path& path) {
    char magic[4] = {};
    std::ifstream in(path, std::ios::binary);
    return in.read(magic, 4) && std::memcmp(magic, "\x7f" "ELF", 4) == 0;
}

void BM_LoadLibraryOfALoadedModuleVersusDlopen(benchmark::State& state) {
    std::string root = std::filesystem::temp_directory_path().string() + "/tavl-module-bench-XXXXXX";
    if (!mkdtemp(root.data())) return state.SkipWithError("no temporary folder");
    std::string report;
    if (!tavl::setup::SetUpSampleMachine(root, report)) return state.SkipWithError(report.c_str());
    // The first code DLL the sample machine installed in the driver folder.
    std::u16string windowsPath;
    std::string hostPath;
    for (const auto& entry : std::filesystem::directory_iterator(tavl::machine::HostPath(kDriverFolder))) {
        if (entry.is_regular_file() && IsElf(entry.path())) {
            windowsPath = kDriverFolder + tavl::WideFromUtf8(entry.path().filename().string());
            hostPath = entry.path().string();
            break;
        }
    }
    HMODULE held = windowsPath.empty() ? nullptr : LoadLibraryW(windowsPath.c_str());
    if (!held) return state.SkipWithError("no code DLL in the driver folder");
    constexpr int kBatch = 200;
    Clock::duration ours{};
    Clock::duration theirs{};
    int64_t calls = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            HMODULE module = LoadLibraryW(windowsPath.c_str());
            benchmark::DoNotOptimize(module);
            FreeLibrary(module);
        }
        auto middle = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            void* handle = dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
            benchmark::DoNotOptimize(handle);
            dlclose(handle);
        }
        auto end = Clock::now();
        ours += middle - start;
        theirs += end - middle;
        calls += kBatch;
    }
    FreeLibrary(held);
    state.counters["load_us"] = std::chrono::duration<double>(ours).count() / static_cast<double>(calls) * 1e6;
    state.counters["dlopen_us"] = std::chrono::duration<double>(theirs).count() / static_cast<double>(calls) * 1e6;
    state.counters["ratio"] = std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(theirs).count();
    tavl::machine::SetRoot("");
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}
BENCHMARK(BM_LoadLibraryOfALoadedModuleVersusDlopen)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
