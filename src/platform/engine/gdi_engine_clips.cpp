// Clip regions: the rectangles of a clip object enumerated in the order a driver asks for, and
// the region as a path of closed rectangles.
#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <new>

#include "engine/gdi_engine_objects.h"
#include "platform/base/kernel32.h"
#include "platform/engine/engine_host_control.h"
#include "platform/engine/winddi_path.h"

namespace tavl::platform {
namespace {

// Builds clip objects from rectangles, hands those rectangles to a driver in batches and turns
// them into a path. CreateClip registers each clip so that the other calls can find the engine's
// part behind a CLIPOBJ. CLIPOBJ_cEnumStart takes a sorted copy of the region and CLIPOBJ_bEnum
// walks it; the copy and the position live in the clip, so one clip carries one enumeration at a
// time.
constexpr ULONG kMoreThanLimit = 0xFFFFFFFF;
constexpr FIX kFixOne = 16;  // 28.4 fixed point

// Every clip region gets its own non-zero id.
ULONG NextClipId() {
    // Atomic because CreateClip also calls this for trivial clips, outside ClipIdOf's lock.
    static std::atomic<ULONG> next{1};
    return next++;
}

// The id of a clip region of these rectangles: one equal to a region made lately keeps that
// region's id, as the engine keeps a device context's clip id while its clip stays the same, so that
// a driver's clip cache knows it again; a region not seen lately gets a new one.
ULONG ClipIdOf(const std::vector<RECTL>& rects) {
    struct Known {
        std::vector<RECTL> rects;
        ULONG id;
    };
    constexpr size_t kRemembered = 16;
    static std::mutex lock;
    static std::deque<Known> known;
    // Compared in sequence: the same rectangles in another order count as a different region.
    auto same = [&](const Known& k) {
        return k.rects.size() == rects.size() &&
               std::equal(k.rects.begin(), k.rects.end(), rects.begin(), [](const RECTL& a, const RECTL& b) {
                   return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
               });
    };
    std::lock_guard<std::mutex> guard(lock);
    if (auto found = std::find_if(known.begin(), known.end(), same); found != known.end()) return found->id;
    // The oldest entry goes first, and a match does not renew an entry's place.
    if (known.size() == kRemembered) known.pop_front();
    known.push_back({rects, NextClipId()});
    return known.back().id;
}

// The region's rectangles: the bounds alone for a rectangle clip.
const std::vector<RECTL>& RegionOf(EngineClip& clip) {
    // CreateClip leaves the list empty for a trivial clip, whose wide bounds then become its one
    // rectangle.
    if (clip.rects.empty()) clip.rects.push_back(clip.object.rclBounds);
    return clip.rects;
}

}  // namespace
}  // namespace tavl::platform

using namespace tavl::platform;

ULONG CLIPOBJ_cEnumStart(CLIPOBJ* pco, BOOL, ULONG, ULONG iDirection, ULONG cLimit) {
    EngineClip* clip = ClipOf(pco);
    if (!clip) return 0;
    clip->order = RegionOf(*clip);
    const bool leftward = iDirection == CD_LEFTDOWN || iDirection == CD_LEFTUP;
    const bool upward = iDirection == CD_RIGHTUP || iDirection == CD_LEFTUP;
    if (iDirection != CD_ANY) {
        // Rows by their top edge first, then left edges within a row. With CD_LEFTUP, corners
        // (0,0), (10,0), (0,20) come out as (0,20), (10,0), (0,0).
        std::stable_sort(clip->order.begin(), clip->order.end(), [&](const RECTL& a, const RECTL& b) {
            if (a.top != b.top) return upward ? a.top > b.top : a.top < b.top;
            return leftward ? a.left > b.left : a.left < b.left;
        });
    }
    clip->next = 0;
    const auto count = static_cast<ULONG>(clip->order.size());
    // A limit of 0 means none. Five rectangles against a limit of 4 give 0xFFFFFFFF, yet all five
    // can still be enumerated.
    return cLimit != 0 && count > cLimit ? kMoreThanLimit : count;
}

BOOL CLIPOBJ_bEnum(CLIPOBJ* pco, ULONG cj, ULONG* pul) {
    EngineClip* clip = ClipOf(pco);
    if (!clip || !pul || cj < sizeof(ENUMRECTS)) return FALSE;
    // A driver that skipped the start call gets the region in its stored order.
    if (clip->order.empty() && clip->next == 0) CLIPOBJ_cEnumStart(pco, TRUE, CT_RECTANGLES, CD_ANY, 0);
    auto* batch = reinterpret_cast<ENUMRECTS*>(pul);
    // The count field comes off first: 100 bytes leave 96 after it, room for 6 rectangles of 16
    // bytes.
    const size_t room = (cj - offsetof(ENUMRECTS, arcl)) / sizeof(RECTL);
    const size_t take = std::min(room, clip->order.size() - clip->next);
    for (size_t i = 0; i < take; ++i) batch->arcl[i] = clip->order[clip->next + i];
    batch->c = static_cast<ULONG>(take);
    clip->next += take;
    // FALSE comes with the last batch, not after it, so the caller must still use the rectangles
    // just written.
    return clip->next < clip->order.size();
}

PATHOBJ* CLIPOBJ_ppoGetPath(CLIPOBJ* pco) {
    EngineClip* clip = ClipOf(pco);
    if (!clip) return nullptr;
    PATHOBJ* path = EngCreatePath();
    if (!path) return nullptr;
    for (const RECTL& r : RegionOf(*clip)) {
        // The figure starts at the top left and closing it draws the left edge. A rectangle
        // 2,3,5,7 starts at (32,48) and runs through (80,48), (80,112) and (32,112).
        POINTFIX corners[3] = {{r.right * kFixOne, r.top * kFixOne},
                               {r.right * kFixOne, r.bottom * kFixOne},
                               {r.left * kFixOne, r.bottom * kFixOne}};
        if (!PATHOBJ_bMoveTo(path, POINTFIX{r.left * kFixOne, r.top * kFixOne}) ||
            !PATHOBJ_bPolyLineTo(path, corners, 3) || !PATHOBJ_bCloseFigure(path)) {
            EngDeletePath(path);
            return nullptr;
        }
    }
    return path;
}

namespace tavl::engine {

CLIPOBJ* CreateClip(const RECTL* rects, ULONG count) {
    auto* clip = new (std::nothrow) EngineClip;
    if (!clip) return nullptr;
    CLIPOBJ& object = clip->object;
    if (count == 0 || !rects) {
        object.iUniq = NextClipId();
        object.iDComplexity = DC_TRIVIAL;
        // Wide enough to act as unbounded, yet 0x7FFFFFF times 16 still fits a signed 32-bit FIX
        // when the path is made.
        object.rclBounds = RECTL{-0x7FFFFFF, -0x7FFFFFF, 0x7FFFFFF, 0x7FFFFFF};
    } else {
        clip->rects.assign(rects, rects + count);
        object.iUniq = ClipIdOf(clip->rects);
        // Grows to enclose every rectangle: 0,0,10,10 and 20,5,30,40 give 0,0,30,40.
        RECTL bounds = rects[0];
        for (ULONG i = 1; i < count; ++i) {
            bounds.left = std::min(bounds.left, rects[i].left);
            bounds.top = std::min(bounds.top, rects[i].top);
            bounds.right = std::max(bounds.right, rects[i].right);
            bounds.bottom = std::max(bounds.bottom, rects[i].bottom);
        }
        object.rclBounds = bounds;
        object.iDComplexity = count == 1 ? DC_RECT : DC_COMPLEX;
        object.iFComplexity = count == 1 ? FC_RECT : FC_COMPLEX;
    }
    RegisterObject(clip);
    return &clip->object;
}

CLIPOBJ* OffsetClip(CLIPOBJ* clip, LONG dx, LONG dy) {
    EngineClip* found = ClipOf(clip);
    // A trivial clip has nothing to move, so a new trivial one stands for the result; null gives
    // null.
    if (!found || found->object.iDComplexity == DC_TRIVIAL) return clip ? CreateClip(nullptr, 0) : nullptr;
    std::vector<RECTL> moved = found->rects.empty() ? std::vector<RECTL>{found->object.rclBounds} : found->rects;
    for (RECTL& r : moved) r = RECTL{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    // The source clip is left as it was, and the caller has a second clip to delete.
    return CreateClip(moved.data(), static_cast<ULONG>(moved.size()));
}

void DeleteClip(CLIPOBJ* clip) {
    EngineClip* found = ClipOf(clip);
    if (!found) return;
    // Taken out of the registry before it is freed, so no later lookup returns a dead clip.
    UnregisterObject(found);
    delete found;
}

}  // namespace tavl::engine
