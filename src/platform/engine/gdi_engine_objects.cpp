// The process's tables of engine objects.
#include "engine/gdi_engine_objects.h"

namespace tavl::platform {

EngineTable<EngineSurface>& EngineSurfaces() {
    static EngineTable<EngineSurface> table;
    return table;
}

EngineTable<EnginePalette>& EnginePalettes() {
    static EngineTable<EnginePalette> table;
    return table;
}

EngineTable<EngineDevice>& EngineDevices() {
    static EngineTable<EngineDevice> table;
    return table;
}

}  // namespace tavl::platform
