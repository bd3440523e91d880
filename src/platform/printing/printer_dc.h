// A printer device context: the printer, its merged device mode, its graphics DLL enabled through
// the engine host, the interface DLL's document events, and the page's drawing calls recorded for
// playback (band by band on a banding surface) when the page ends.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine_host_control.h"
#include "platform/gdi/wingdi_printing.h"

namespace tavl::platform::printing {

// One drawing call of a page, replayed on the surface whose top left lies at origin on the page.
using PageCall = std::function<bool(SURFOBJ* surface, POINTL origin)>;
using DocumentEventEntry = INT (*)(HANDLE, HDC, INT, ULONG, void*, ULONG, void*);

struct PrinterDc {
    std::u16string printerName;
    HANDLE printer = nullptr;
    std::vector<BYTE> devMode;  // the merged device mode the graphics DLL was enabled with
    std::unique_ptr<engine::EngineHost> host;
    HMODULE interfaceModule = nullptr;
    DocumentEventEntry documentEvent = nullptr;
    bool inDocument = false;
    bool pageOpen = false;
    DWORD jobId = 0;
    std::vector<PageCall> page;
    std::vector<RECTL> clip;  // page dots; empty: no clip
    bool clipped = false;     // a clip is selected (an empty clip then hides everything)
};

// The context of a printer HDC (the memory GDI's table holds its pen, brush and position); null
// for any other HDC.
PrinterDc* FindPrinterDc(HDC dc);
bool IsPrinterDc(HDC dc);
// Ends the context (document aborted when one is open, graphics DLL disabled); false for another HDC.
bool DeletePrinterDc(HDC dc);

// The interface DLL's answer to a document event; DOCUMENTEVENT_UNSUPPORTED without the entry.
INT SendDocumentEvent(PrinterDc& context, HDC dc, INT event, ULONG inputSize = 0, void* input = nullptr,
                      ULONG outputSize = 0, void* output = nullptr);
// The graphics DLL enabled for the context's printer and device mode; null when refused.
std::unique_ptr<engine::EngineHost> EnableGraphics(const PrinterDc& context);
// The device mode merged by the printer's driver as the spooler does; empty when refused.
std::vector<BYTE> MergedDevMode(HANDLE printer, const std::u16string& printerName, const DEVMODEW* devMode);

// Records a drawing call on the open page; FALSE outside a page (ERROR_INVALID_PARAMETER) or for
// another HDC (ERROR_INVALID_HANDLE).
BOOL RecordPageCall(HDC dc, PageCall call);

// Records the pixels (0x00RRGGBB rows, top-down) stretched into the target rectangle (page dots).
BOOL RecordPageImage(HDC dc, std::vector<uint32_t> pixels, LONG width, LONG height, RECTL target);

// The memory GDI's drawing calls on printer contexts.
BOOL PrinterLineTo(HDC dc, int x, int y);
BOOL PrinterRectangle(HDC dc, int left, int top, int right, int bottom);
BOOL PrinterPolygon(HDC dc, const POINT* points, int count);
int PrinterIntersectClipRect(HDC dc, int left, int top, int right, int bottom);
// The clip combined with a copy of the region's rectangles by the mode (RGN_COPY: the region's
// alone; no clip counts as the printable area); a null region with RGN_COPY removes the clip. The
// result's kind, or 0 (ERROR) with the clip unchanged.
int PrinterExtSelectClipRgn(HDC dc, HANDLE region, int mode);
BOOL PrinterBitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                   DWORD operation);
// Text in the selected font, text colour and background: the count of characters is read, no more
// (at most 4,096); ETO_OPAQUE and ETO_CLIPPED take the rectangle, advances (one per character) place
// the glyphs. The text's cell has its top left at (x, y).
BOOL PrinterTextOut(HDC dc, int x, int y, LPCWSTR text, int count);
// StretchDIBits on a printer context: the source rectangle (rows from the image's top) of the
// caller's bitmap recorded as an image stretched to the target. The lines copied, or 0.
int PrinterStretchDib(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                      int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
BOOL PrinterExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                       const INT* advances);

}  // namespace tavl::platform::printing
