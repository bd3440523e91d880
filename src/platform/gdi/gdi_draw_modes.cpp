// The drawing modes of a device context that shapes take when they are drawn: the mix of the pen and
// filled interiors (SetROP2) and the poly-fill mode (SetPolyFillMode), on every kind of context.
#include <utility>

#include "gdi/gdi_objects.h"

using namespace tavl::platform;

namespace {

// Runs f on the context's record with the lock held; 0 for an unknown context.
template <typename F>
int WithContext(HDC dc, F&& f) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext* context = table.FindContext(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return f(*context);
}

}  // namespace

extern "C" {

WINAPI_EXPORT int SetROP2(HDC dc, int mix) {
    if (mix < R2_BLACK || mix > R2_WHITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WithContext(dc, [&](DeviceContext& context) { return std::exchange(context.rop2, mix); });
}

WINAPI_EXPORT int GetROP2(HDC dc) {
    return WithContext(dc, [](DeviceContext& context) { return context.rop2; });
}

WINAPI_EXPORT int SetPolyFillMode(HDC dc, int mode) {
    if (mode != ALTERNATE && mode != WINDING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WithContext(dc, [&](DeviceContext& context) { return std::exchange(context.polyFillMode, mode); });
}

WINAPI_EXPORT int GetPolyFillMode(HDC dc) {
    return WithContext(dc, [](DeviceContext& context) { return context.polyFillMode; });
}

}  // extern "C"
