// A bare device record in vector mode with its clip cache, a device surface the hooks receive, and
// the bytes the hooks write read back from the record's stream.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gr2k/driver_hooks.h"
#include "gr2k/paths/clipping.h"
#include "gr2k/records/drawing_state.h"
#include "gr2k/records/record_fixture.h"
#include "platform/engine/engine_host_control.h"
#include "platform/engine/winddi_path.h"

namespace tavl::gr::test {

class DrawingTest : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        record_->clipCache = CreateClipCache(record_.get());
        device_.dhpdev = reinterpret_cast<DHPDEV>(record_.get());
        device_.iType = STYPE_DEVICE;
        device_.iBitmapFormat = BMF_24BPP;
        device_.sizlBitmap = SIZEL{4800, 6600};
    }
    void TearDown() override {
        FreeClipCache(record_.get(), record_->clipCache);
        RecordTest::TearDown();
    }

    // The renderer's realization of an engine brush (the pattern after its 24-byte header).
    const RealizedBrush* Realize(BRUSHOBJ* brush, SURFOBJ* pattern, XLATEOBJ* translation, ULONG hatch) {
        if (!DrvRealizeBrush(brush, &device_, pattern, nullptr, translation, hatch)) return nullptr;
        return static_cast<const RealizedBrush*>(brush->pvRbrush);
    }

    SURFOBJ device_{};
};

// A path of closed rectangles, deleted when it goes.
class RectanglesPath {
public:
    explicit RectanglesPath(std::initializer_list<RECTL> rects) : path_(EngCreatePath()) {
        for (const RECTL& r : rects) {
            POINTFIX rest[3] = {{r.right * 16, r.top * 16}, {r.right * 16, r.bottom * 16}, {r.left * 16, r.bottom * 16}};
            PATHOBJ_bMoveTo(path_, POINTFIX{r.left * 16, r.top * 16});
            PATHOBJ_bPolyLineTo(path_, rest, 3);
            PATHOBJ_bCloseFigure(path_);
        }
    }
    ~RectanglesPath() { EngDeletePath(path_); }
    PATHOBJ* get() const { return path_; }

private:
    PATHOBJ* path_;
};

}  // namespace tavl::gr::test
