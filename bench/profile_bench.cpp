// INI profile calls: reading one key of a 5,000-key file against a 10-key file when neither changes
// (counter "ratio", target at most 3), and filling a file with 5,000 keys one write at a time
// (counter "fill_s", target at most 1 second).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/base/kernel32.h"
#include "platform/machine/machine_control.h"
#include "platform/base/wide_string.h"

namespace {

using Clock = std::chrono::steady_clock;

// A machine root in a temporary folder for the program's run.
class BenchMachine {
public:
    BenchMachine() {
        std::string base = std::filesystem::temp_directory_path().string() + "/tavl-bench-XXXXXX";
        if (mkdtemp(base.data()) && tavl::machine::Create(base) && tavl::machine::SetRoot(base)) root_ = base;
    }
    ~BenchMachine() {
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }
    bool Ready() const { return !root_.empty(); }

    // Writes an INI file of one section with count keys "key<n>=value <n>", dated a minute back so
    // that it counts as unchanged from the first call.
    void WriteKeys(const std::u16string& windowsPath, int count) const {
        const std::string host = tavl::machine::HostPath(windowsPath);
        std::ofstream out(host, std::ios::binary | std::ios::trunc);
        out << "[Settings]\r\n";
        for (int k = 0; k < count; ++k) out << "key" << k << "=value " << k << "\r\n";
        out.close();
        const auto minuteAgo = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1);
        std::filesystem::last_write_time(host, minuteAgo);
    }

private:
    std::string root_;
};

double ReadMicroseconds(const char16_t* file, const char16_t* key) {
    WCHAR buffer[64];
    const auto start = Clock::now();
    benchmark::DoNotOptimize(GetPrivateProfileStringW(u"Settings", key, u"", buffer, 64, file));
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Both files read in turn in every iteration, so that machine noise touches both alike.
void BM_ReadOneKey_5000Versus10(benchmark::State& state) {
    BenchMachine machine;
    if (!machine.Ready()) return state.SkipWithError("no machine root");
    constexpr char16_t kSmall[] = u"C:\\WINDOWS\\small.ini";
    constexpr char16_t kLarge[] = u"C:\\WINDOWS\\large.ini";
    machine.WriteKeys(kSmall, 10);
    machine.WriteKeys(kLarge, 5000);
    double small = 0;
    double large = 0;
    for (auto _ : state) {
        small += ReadMicroseconds(kSmall, u"key5");
        large += ReadMicroseconds(kLarge, u"key2500");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["us_10_keys"] = small / n;
    state.counters["us_5000_keys"] = large / n;
    state.counters["ratio"] = large / small;
}
BENCHMARK(BM_ReadOneKey_5000Versus10);

void BM_Fill5000KeysOneByOne(benchmark::State& state) {
    BenchMachine machine;
    if (!machine.Ready()) return state.SkipWithError("no machine root");
    constexpr char16_t kFile[] = u"C:\\WINDOWS\\fill.ini";
    double seconds = 0;
    for (auto _ : state) {
        DeleteFileW(kFile);
        const auto start = Clock::now();
        for (int k = 0; k < 5000; ++k) {
            WCHAR key[16];
            WCHAR value[24];
            tavl::FormatWide(key, 16, u"key%d", k);
            tavl::FormatWide(value, 24, u"value %d", k);
            WritePrivateProfileStringW(u"Settings", key, value, kFile);
        }
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["fill_s"] = seconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Fill5000KeysOneByOne)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
