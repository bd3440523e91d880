// World-to-device transforms handed to the path hooks.
#include <new>

#include "engine/gdi_engine_objects.h"
#include "platform/engine/engine_host_control.h"

namespace tavl::platform {

EngineXform* XformOf(XFORMOBJ* transform) {
    // The registry is asked before the cast, so a pointer that is not registered gives null and is
    // not read as a transform.
    return IsRegisteredObject(transform) ? reinterpret_cast<EngineXform*>(transform) : nullptr;
}

}  // namespace tavl::platform

using namespace tavl::platform;

ULONG XFORMOBJ_iGetXform(XFORMOBJ* pxo, XFORML* pxform) {
    EngineXform* transform = XformOf(pxo);
    if (!transform) return DDI_ERROR;
    const XFORML& m = transform->matrix;
    if (pxform) *pxform = m;
    // The most general kind is tested first: a matrix that scales and also moves answers GX_SCALE,
    // and GX_OFFSET means a pure move.
    if (m.eM12 != 0 || m.eM21 != 0) return GX_GENERAL;
    if (m.eM11 != 1 || m.eM22 != 1) return GX_SCALE;
    return m.eDx != 0 || m.eDy != 0 ? GX_OFFSET : GX_IDENTITY;
}

namespace tavl::engine {

XFORMOBJ* CreateTransform(const XFORML& matrix) {
    auto* transform = new (std::nothrow) EngineXform;
    if (!transform) return nullptr;
    transform->matrix = matrix;
    // Without this entry XformOf would refuse the transform, and DeleteTransform would never free
    // it.
    RegisterObject(transform);
    return &transform->object;
}

void DeleteTransform(XFORMOBJ* transform) {
    EngineXform* found = XformOf(transform);
    if (!found) return;
    UnregisterObject(found);
    delete found;
}

}  // namespace tavl::engine
