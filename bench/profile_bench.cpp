// INI profile calls: reading one key of a 5,000-key file against a 10-key file when neither changes
// (counter "ratio", target at most 3); filling a file with 5,000 keys one write at a time (counter
// "fill_s", target at most 1 second); the first parse of a settings file of 10 KB, 1 MB and 5 MB
// (throughput and memory); and a cached read against a stat plus a hash look-up.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <unordered_map>

#include "kept_heap.h"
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

namespace {

// A settings file of about the size given: sections of 1,500 keys each, as a printer's settings
// are kept, the first value different in each round so that every round parses a new version.
std::string SettingsText(size_t size, int round) {
    std::string text;
    text.reserve(size + 64);
    for (int section = 0; text.size() < size; ++section) {
        text += "[Printer " + std::to_string(section) + "]\r\n";
        for (int k = 0; k < 1500 && text.size() < size; ++k) {
            char value[16];
            std::snprintf(value, sizeof value, "%08d", section == 0 && k == 0 ? round : k);
            text += "SettingKey" + std::to_string(k) + "=value " + value + "\r\n";
        }
    }
    return text;
}

// A new version of the same size written over the old one (a file cut short or renamed over would
// have ext4 write it to the disk at once, which would weigh on the read measured next).
void WriteDatedBack(const std::string& host, const std::string& text) {
    if (!std::filesystem::exists(host)) std::ofstream(host, std::ios::binary) << text;
    std::fstream(host, std::ios::binary | std::ios::in | std::ios::out) << text;
    std::filesystem::last_write_time(host, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
}

// The first read of a settings file in the process: the file read and indexed, the section of the
// key parsed. "MB_per_s" is the file's size over the time (goal: at least 200); "memory_of_file" the
// heap the process keeps for the file over its size (goal: at most 2), counted block by block by
// the program's counting operator new (kept_heap.h).
void BM_FirstParse(benchmark::State& state) {
    BenchMachine machine;
    if (!machine.Ready()) return state.SkipWithError("no machine root");
    const size_t size = static_cast<size_t>(state.range(0));
    constexpr char16_t kFile[] = u"C:\\WINDOWS\\settings.ini";
    const std::string host = tavl::machine::HostPath(kFile);
    const std::string firstText = SettingsText(size, 0);
    const std::string lastSection = firstText.substr(firstText.rfind("[Printer ") + 1, firstText.find(']', firstText.rfind("[Printer ")) - firstText.rfind("[Printer ") - 1);
    const std::u16string section = tavl::WideFromUtf8(lastSection);
    WCHAR buffer[64];
    // The heap kept for the file: the blocks its very first read allocated and still holds (what the
    // read frees of older files, such as a copy it drops from the process's table, is not counted
    // against it).
    WriteDatedBack(host, firstText);
    tavl::bench::KeptHeap heap;
    heap.Start();
    GetPrivateProfileStringW(section.c_str(), u"SettingKey1", u"", buffer, 64, kFile);
    const double kept = static_cast<double>(heap.Stop());
    double seconds = 0;
    int round = 1;
    for (auto _ : state) {
        state.PauseTiming();
        WriteDatedBack(host, SettingsText(size, round++));
        state.ResumeTiming();
        const auto start = Clock::now();
        benchmark::DoNotOptimize(GetPrivateProfileStringW(section.c_str(), u"SettingKey1", u"", buffer, 64, kFile));
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["MB_per_s"] = static_cast<double>(firstText.size()) * static_cast<double>(state.iterations()) / seconds / 1e6;
    state.counters["memory_of_file"] = kept / static_cast<double>(firstText.size());
}
BENCHMARK(BM_FirstParse)->Arg(10 << 10)->Arg(1 << 20)->Arg(5 << 20)->Unit(benchmark::kMillisecond);

// A read of one key of an unchanged file against the least any such read must do: a stat of the
// host file and a hash look-up of the key, its value copied out ("ratio"; goal: at most 2).
void BM_CachedReadVersusStatAndLookup(benchmark::State& state) {
    BenchMachine machine;
    if (!machine.Ready()) return state.SkipWithError("no machine root");
    constexpr char16_t kFile[] = u"C:\\_tavl\\cached.ini";
    CreateDirectoryW(u"C:\\_tavl", nullptr);
    machine.WriteKeys(kFile, 5000);
    const std::string host = tavl::machine::HostPath(kFile);
    std::unordered_map<std::u16string, std::u16string> table;
    for (int k = 0; k < 5000; ++k) {
        table[tavl::WideFromUtf8("KEY" + std::to_string(k))] = tavl::WideFromUtf8("value " + std::to_string(k));
    }
    WCHAR buffer[64];
    GetPrivateProfileStringW(u"Settings", u"key2500", u"", buffer, 64, kFile);
    double profile = 0;
    double baseline = 0;
    for (auto _ : state) {
        profile += ReadMicroseconds(kFile, u"key2500");
        const auto start = Clock::now();
        struct stat info {};
        benchmark::DoNotOptimize(stat(host.c_str(), &info));
        std::u16string key = u"key2500";
        for (char16_t& c : key) c = tavl::WideToUpper(c);
        auto found = table.find(key);
        if (found != table.end()) found->second.copy(buffer, 63);
        benchmark::DoNotOptimize(buffer);
        baseline += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["us_profile"] = profile / n;
    state.counters["us_stat_lookup"] = baseline / n;
    state.counters["ratio"] = profile / baseline;
}
BENCHMARK(BM_CachedReadVersusStatAndLookup);

}  // namespace
