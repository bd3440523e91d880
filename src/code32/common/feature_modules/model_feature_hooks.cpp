// Per-model hooks that the common code asks; every one declines in this system.
#include "common/feature_modules/model_feature_hooks.h"

#include <atomic>

namespace tavl {

namespace {

// The codes a test offers; no model of this system offers any.
std::atomic<uint32_t> g_offeredForTests{0};

}  // namespace

int QueryModelFeature(PrinterContext*, uint16_t code, void*) {
    return code < 32 && (g_offeredForTests.load() & (1u << code)) != 0 ? 1 : 0;
}

void OfferModelFeatureForTests(uint16_t code, bool offered) {
    if (code >= 32) return;
    if (offered) g_offeredForTests.fetch_or(1u << code);
    else g_offeredForTests.fetch_and(~(1u << code));
}

int GetCustomPaperLimitOverride(PrinterContext*, const ControlRecord*, int32_t*, int32_t*) { return 0; }

}  // namespace tavl
