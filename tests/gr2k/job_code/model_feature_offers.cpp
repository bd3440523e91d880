// A test program's own answer to the per-model feature query: the codes a test offers answer 1.
#include "gr2k/job_code/model_feature_offers.h"

#include <atomic>

#include "common/feature_modules/model_feature_hooks.h"

namespace tavl {
namespace {

std::atomic<uint32_t> g_offered{0};

}  // namespace

int QueryModelFeature(PrinterContext*, uint16_t code, void*) {
    return code < 32 && (g_offered.load() & (1u << code)) != 0 ? 1 : 0;
}

namespace gr::test {

void OfferModelFeature(uint16_t code, bool offered) {
    if (code >= 32) return;
    if (offered) g_offered.fetch_or(1u << code);
    else g_offered.fetch_and(~(1u << code));
}

}  // namespace gr::test
}  // namespace tavl
