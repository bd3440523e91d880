// A model from its cache file versus compiling it, on the sample and on a description of about
// 1 MB, in a machine made for the run. Each case times a cache hit per iteration and reports
// "ratio": the time of a compilation (min of several) over the time of one hit. The ...Reopening
// cases read the description's version with a second open of the file, as a hit did before.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/model_compiler/model_description_file.h"
#include "common/model_image/model_image_cache.h"
#include "model_descriptions.h"
#include "platform/machine_control.h"
#include "platform/wide_string.h"

namespace tavl::bench {
namespace {

using Clock = std::chrono::steady_clock;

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
        const Clock::time_point start = Clock::now();
        ModelImageBlock image = CompileModelImage(nullptr, path, false);
        benchmark::DoNotOptimize(image.get());
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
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
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        if (!hit(model.Path())) {
            state.SkipWithError("the cache file was not used");
            return;
        }
    }
    const double perHit = std::chrono::duration<double>(Clock::now() - start).count() /
                          static_cast<double>(std::max<int64_t>(state.iterations(), 1));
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
