// Window pictures: a window painted with its visible children into a bitmap, the children from the
// bottom of the z-order up, each drawn in its own bitmap over what lies beneath it (so it is clipped
// to its rectangle and leaves the siblings covering it alone), and the bitmap saved as a PNG file.
#include <optional>
#include <utility>
#include <vector>

#include "gdi/gdi_objects.h"
#include "platform/windows/window_picture_control.h"
#include "gdi/png_file.h"
#include "gdi/gdi_window_surfaces.h"
#include "windows/window_picture_painters.h"
#include "windows/window_clip.h"
#include "windows/window_picture_layers.h"
#include "windows/window_table.h"
#include "platform/windows/window_geometry.h"
#include "platform/windows/window_input.h"

namespace tavl::platform {
namespace {

// Child windows nested deeper than this are left out of a picture.
constexpr int kMaxPictureDepth = 32;

struct PictureNode {
    PictureWindow window;
    RECT pixels{};  // the window's rectangle in pixels, relative to its parent
    std::vector<HWND> children;
};

// A copy of what the painters need of a window; nullopt for an unknown one.
std::optional<PictureNode> ReadPictureNode(HWND handle) {
    WindowTable& table = WindowTable::Instance();
    auto guard = table.Lock();
    Window* record = table.Find(handle);
    if (!record) return std::nullopt;
    PictureNode node;
    node.window = {handle, record->windowClass->name, record->text, record->style, record->checkState};
    node.pixels = record->rect;
    node.children = record->children;
    return node;
}

bool Visible(HWND window) {
    return WithWindow(window, [](Window& record) { return (record.style & WS_VISIBLE) != 0; });
}

// A memory device context with a new bitmap of the size given selected; both freed on destruction.
class PictureSurface {
public:
    PictureSurface(int width, int height)
        : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateCompatibleBitmap(dc_, width, height)) {
        if (bitmap_) previous_ = SelectObject(dc_, bitmap_);
    }
    ~PictureSurface() {
        if (previous_) SelectObject(dc_, previous_);
        if (bitmap_) DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    PictureSurface(const PictureSurface&) = delete;
    PictureSurface& operator=(const PictureSurface&) = delete;

    bool Ready() const { return previous_ != nullptr; }
    HDC Dc() const { return dc_; }
    // Hands the bitmap over to the caller, unselected.
    HBITMAP Release() {
        SelectObject(dc_, previous_);
        previous_ = nullptr;
        return std::exchange(bitmap_, nullptr);
    }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_ = nullptr;
};

void PaintChildren(HDC dc, const PictureNode& node, int depth);

// How a window's own pending WM_PAINT is treated when it is painted into a picture.
enum class OwnPaint { Deliver, Skip };

// Paints a window into dc, whose bitmap is its size and already holds what lies beneath it. A window
// waiting for WM_PAINT gets it first, as the screen would be brought up to date before it is shown,
// unless the window's own paint is skipped (its children still get theirs).
void PaintNode(HDC dc, const PictureNode& node, int depth, OwnPaint own = OwnPaint::Deliver) {
    if (own == OwnPaint::Deliver && GetUpdateRect(node.window.handle, nullptr, FALSE))
        SendMessageW(node.window.handle, WM_PAINT, 0, 0);
    const RECT area = {0, 0, node.pixels.right - node.pixels.left, node.pixels.bottom - node.pixels.top};
    PaintPictureWindow(dc, area, node.window);
    DrawRetainedSurface(dc, node.window.handle);  // what was drawn into the window through its DC
    if (depth < kMaxPictureDepth) PaintChildren(dc, node, depth + 1);
}

// The children are kept top of the z-order first; the ones beneath are painted first, as Windows
// paints overlapping siblings, and a child's parts covered by a sibling above it (WS_CLIPSIBLINGS)
// keep what lay beneath, as its drawing never reaches them.
void PaintChildren(HDC dc, const PictureNode& node, int depth) {
    for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) {
        const HWND child = *it;
        if (!Visible(child)) continue;
        const std::optional<PictureNode> childNode = ReadPictureNode(child);
        if (!childNode) continue;
        const RECT& at = childNode->pixels;
        const int width = at.right - at.left, height = at.bottom - at.top;
        PictureSurface surface(width, height);
        if (!surface.Ready()) continue;
        BitBlt(surface.Dc(), 0, 0, width, height, dc, at.left, at.top, SRCCOPY);
        PaintNode(surface.Dc(), *childNode, depth);
        for (const RECT& covered : CoveringSiblings(child)) {
            BitBlt(surface.Dc(), covered.left, covered.top, covered.right - covered.left, covered.bottom - covered.top, dc,
                   at.left + covered.left, at.top + covered.top, SRCCOPY);
        }
        BitBlt(dc, at.left, at.top, width, height, surface.Dc(), 0, 0, SRCCOPY);
    }
}

// The parent of a child window; null for a top-level or unknown one.
HWND ParentOf(HWND window) {
    return WithWindow(window, [](Window& record) { return (record.style & WS_CHILD) ? record.parent : nullptr; });
}

}  // namespace

HBITMAP PaintWindowOverParent(HWND window) {
    const std::optional<PictureNode> node = ReadPictureNode(window);
    if (!node) return nullptr;
    const RECT& at = node->pixels;
    PictureSurface surface(at.right - at.left, at.bottom - at.top);
    if (!surface.Ready()) return nullptr;
    if (const std::optional<PictureNode> parent = ReadPictureNode(ParentOf(window))) {
        const RECT& outer = parent->pixels;
        PictureSurface beneath(outer.right - outer.left, outer.bottom - outer.top);
        if (beneath.Ready()) {
            PaintPictureWindow(beneath.Dc(), {0, 0, outer.right - outer.left, outer.bottom - outer.top}, parent->window);
            DrawRetainedSurface(beneath.Dc(), parent->window.handle);
            BitBlt(surface.Dc(), 0, 0, at.right - at.left, at.bottom - at.top, beneath.Dc(), at.left, at.top, SRCCOPY);
        }
    }
    // The window is about to draw through a device context of its own, possibly from its WM_PAINT
    // (a handler drawing through GetDC and validating afterwards): its pending paint is not delivered
    // here, or that handler would come back to this point without end.
    PaintNode(surface.Dc(), *node, 0, OwnPaint::Skip);
    return surface.Release();
}

}  // namespace tavl::platform

namespace tavl::machine {

HBITMAP PaintWindowPicture(HWND window) {
    using namespace tavl::platform;
    const std::optional<PictureNode> node = ReadPictureNode(window);
    if (!node) return nullptr;
    PictureSurface surface(node->pixels.right - node->pixels.left, node->pixels.bottom - node->pixels.top);
    if (!surface.Ready()) return nullptr;
    PaintNode(surface.Dc(), *node, 0);
    return surface.Release();
}

bool SaveBitmapPicture(HBITMAP bitmap, const std::string& path) {
    using namespace tavl::platform;
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    GdiObjectRecord* record = table.Find(bitmap);
    GdiBitmap* pixels = record ? std::get_if<GdiBitmap>(&record->object) : nullptr;
    if (!pixels || record->stock || pixels->selectedInto) return false;
    return WritePngFile(path, *pixels);
}

}  // namespace tavl::machine
