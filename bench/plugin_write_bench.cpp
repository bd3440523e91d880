// A job written through the output plug-in (TVK7J123.DLL) in the 4,096-byte pieces the output
// stream hands over, against writing the same bytes to a host file in 1 MiB writes, interleaved in
// one run. Counter "ratio": plug-in over host, goal at most 1.5.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "machine_setup.h"
#include "platform/base/win32.h"
#include "platform/machine/machine_control.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kJobBytes = 32u << 20;
constexpr DWORD kPiece = 4096;
constexpr size_t kHostWrite = 1u << 20;

using StartDoc = HANDLE (*)(HANDLE, DWORD);
using WritePrinter = BOOL (*)(HANDLE, LPVOID, DWORD, LPDWORD);
using EndOrClose = BOOL (*)(HANDLE);

void BM_PluginJobVersusLargeWrites(benchmark::State& state) {
    std::string root = std::filesystem::temp_directory_path().string() + "/tavl-plugin-bench-XXXXXX";
    if (!mkdtemp(root.data())) return state.SkipWithError("no temporary folder");
    std::string report;
    if (!tavl::setup::SetUpSampleMachine(root, report)) return state.SkipWithError(report.c_str());
    WCHAR system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    const std::u16string ini = std::u16string(system) + u"\\TVK7J123.ini";
    WritePrivateProfileStringW(u"Output", u"JobFile", u"C:\\bench-job.prn", ini.c_str());
    WritePrivateProfileStringW(u"Output", u"WriteLimit", nullptr, ini.c_str());
    HMODULE plugin = LoadLibraryW(u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\TVK7J123.DLL");
    auto start = reinterpret_cast<StartDoc>(reinterpret_cast<void*>(GetProcAddress(plugin, "DrvSplStartDoc")));
    auto write = reinterpret_cast<WritePrinter>(reinterpret_cast<void*>(GetProcAddress(plugin, "DrvSplWritePrinter")));
    auto end = reinterpret_cast<EndOrClose>(reinterpret_cast<void*>(GetProcAddress(plugin, "DrvSplEndDoc")));
    auto close = reinterpret_cast<EndOrClose>(reinterpret_cast<void*>(GetProcAddress(plugin, "DrvSplClose")));
    if (!start || !write || !end || !close) return state.SkipWithError("no output plug-in");
    const std::string hostFile = tavl::machine::HostPath(u"C:\\bench-host.prn");
    std::vector<char> bytes(kJobBytes);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);

    Clock::duration plugin_{};
    Clock::duration host{};
    bool whole = true;
    for (auto _ : state) {
        auto t0 = Clock::now();
        HANDLE job = start(nullptr, 1);
        for (size_t at = 0; at < kJobBytes; at += kPiece) {
            DWORD written = 0;
            whole = write(job, bytes.data() + at, kPiece, &written) && written == kPiece && whole;
        }
        whole = end(job) && whole;
        close(job);
        auto t1 = Clock::now();
        int fd = ::open(hostFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        for (size_t at = 0; at < kJobBytes; at += kHostWrite) {
            whole = ::write(fd, bytes.data() + at, kHostWrite) == static_cast<ssize_t>(kHostWrite) && whole;
        }
        ::close(fd);
        auto t2 = Clock::now();
        plugin_ += t1 - t0;
        host += t2 - t1;
    }
    if (!whole || std::filesystem::file_size(tavl::machine::HostPath(u"C:\\bench-job.prn")) != kJobBytes) {
        state.SkipWithError("the job was not written whole");
    }
    state.counters["plugin_ms"] = std::chrono::duration<double>(plugin_).count() / static_cast<double>(state.iterations()) * 1e3;
    state.counters["host_ms"] = std::chrono::duration<double>(host).count() / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ratio"] = std::chrono::duration<double>(plugin_).count() / std::chrono::duration<double>(host).count();
    FreeLibrary(plugin);
    tavl::machine::SetRoot("");
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}
BENCHMARK(BM_PluginJobVersusLargeWrites)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
