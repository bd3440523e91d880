// A model from its cache file versus compiling it, on the sample and on a description of about
// 1 MB, in a machine made for the run. Each case times a cache hit per iteration and reports
// "ratio": the time of a compilation (min of several) over the time of one hit, both as CPU time of
// the process (user and system), so that other load on the machine does not skew it. The ...Reopening
// cases read the description's version with a second open of the file, as a hit did before.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/model_compiler/model_description_file.h"
#include "common/model_image/model_image_cache.h"
#include "model_descriptions.h"
#include "platform/machine/machine_control.h"
#include "platform/base/wide_string.h"

namespace tavl::bench {
namespace {

// CPU time of the process in seconds (the file calls' system time included).
double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// An emulated machine in a temporary folder holding one description and its cache file.
class CachedModel {
public:
    explicit CachedModel(const std::string& description) {
        std::string base = std::filesystem::temp_directory_path().string() + "/tavl-bench-XXXXXX";
        if (mkdtemp(base.data()) == nullptr) return;
        root_ = base;
        if (!machine::Create(root_) || !machine::SetRoot(root_)) return;
        const std::filesystem::path host = machine::HostPath(kPath);
        std::filesystem::create_directories(host.parent_path());
        std::ofstream(host, std::ios::binary) << description;
        ready_ = CompileModelImage(nullptr, kPath, true) != nullptr;
    }
    ~CachedModel() {
        machine::SetRoot("");
        if (!root_.empty()) std::filesystem::remove_all(root_);
    }

    bool Ready() const { return ready_; }
    const WCHAR* Path() const { return kPath; }

private:
    static constexpr const WCHAR* kPath = u"C:\\Models\\BENCHMDL.TPD";
    std::string root_;
    bool ready_ = false;
};

// The shortest of a few compilations of the description, in seconds.
double CompileSeconds(const WCHAR* path) {
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const double start = ProcessSeconds();
        ModelImageBlock image = CompileModelImage(nullptr, path, false);
        benchmark::DoNotOptimize(image.get());
        best = std::min(best, ProcessSeconds() - start);
    }
    return best;
}

template <typename Hit>
void TimeCacheHits(benchmark::State& state, const std::string& description, Hit hit) {
    CachedModel model(description);
    if (!model.Ready()) {
        state.SkipWithError("the model could not be set up");
        return;
    }
    const double compile = CompileSeconds(model.Path());
    const double start = ProcessSeconds();
    for (auto _ : state) {
        if (!hit(model.Path())) {
            state.SkipWithError("the cache file was not used");
            return;
        }
    }
    const double perHit = (ProcessSeconds() - start) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["compile_us"] = compile * 1e6;
    state.counters["hit_us"] = perHit * 1e6;
    state.counters["ratio"] = compile / perHit;
}

// A hit as GetModelImage makes it: the block and the description's version in one open.
bool CacheHit(const WCHAR* path) {
    WCHAR version[16] = {};
    ModelImageBlock image = ReadModelImageCache(path, version);
    return image != nullptr && WideCompareNoCase(version, u"") != 0;
}

// A hit that opens the description a second time for its version.
bool CacheHitReopening(const WCHAR* path) {
    ModelImageBlock image = ReadModelImageCache(path);
    WCHAR version[16] = {};
    ReadDescriptionFileVersion(path, version);
    return image != nullptr && WideCompareNoCase(version, u"") != 0;
}

void BM_CacheVersusCompileSample(benchmark::State& state) { TimeCacheHits(state, SampleDescription(), CacheHit); }
BENCHMARK(BM_CacheVersusCompileSample)->Unit(benchmark::kMicrosecond);

void BM_CacheVersusCompileSampleReopening(benchmark::State& state) {
    TimeCacheHits(state, SampleDescription(), CacheHitReopening);
}
BENCHMARK(BM_CacheVersusCompileSampleReopening)->Unit(benchmark::kMicrosecond);

void BM_CacheVersusCompile1MB(benchmark::State& state) { TimeCacheHits(state, LargeDescription(1u << 20), CacheHit); }
BENCHMARK(BM_CacheVersusCompile1MB)->Unit(benchmark::kMicrosecond);

void BM_CacheVersusCompile1MBReopening(benchmark::State& state) {
    TimeCacheHits(state, LargeDescription(1u << 20), CacheHitReopening);
}
BENCHMARK(BM_CacheVersusCompile1MBReopening)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavl::bench
