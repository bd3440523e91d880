// A printer device context: the printer, its merged device mode, its graphics DLL enabled through
// the engine host, the interface DLL's document events, and the page's drawing calls recorded for
// playback (band by band on a banding surface) when the page ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gdi/gdi_arc_curve.h"
#include "platform/engine/engine_host_control.h"
#include "platform/gdi/wingdi_printing.h"
#include "printing/page_records.h"

namespace tavl::platform::printing {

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
    std::vector<PageRecord> page;
    std::vector<RECTL> clip;  // page dots; empty: no clip
    bool clipped = false;     // a clip is selected (an empty clip then hides everything)
    // EMF spooling: the document goes into a spool file, which the print processor plays back on a
    // printer context of its own when the document ends.
    bool spooling = false;
    std::u16string spoolDatatype;    // the job's data type, the printer's when the document started
    bool spoolFailed = false;        // a write failed or the file would pass its bound
    std::u16string spoolPath;
    HANDLE spoolFile = nullptr;
    uint64_t spoolBytes = 0;          // written so far
    std::vector<uint8_t> spoolPending;  // escapes sent before the file is opened
    std::vector<BYTE> spoolDevMode;     // the job's device mode, as the spool file starts with it
    bool jobHeld = false;               // the driver said the job cannot print: it waits in the queue
    // Image colour management: on or off, and the colour transform the driver made for it.
    bool icmOn = false;
    HANDLE colourTransform = nullptr;
};

// Whether a printer context tells the interface DLL of its document events (an application's does;
// the print processor's does not).
enum class DocumentEvents { Sent, None };
// A printer context on the named printer with the device mode merged by its driver; null when
// refused.
HDC CreatePrinterDc(const std::u16string& device, const DEVMODEW* devMode, DocumentEvents events);
// The driver's StartDoc for the document of the job; false when the driver refuses it.
bool StartDriverDocument(PrinterDc& context, std::u16string documentName, DWORD jobId);
// The document has ended, whole or not: the context leaves it and the spooler's record of the job
// goes, unless the job waits in the queue held.
void EndJob(PrinterDc& context);
// Aborts the open document: the spooler marks the job as being deleted (so that the output the
// driver ends next is not kept), the spool file or the driver's document ends, and the job's record
// goes.
void AbortJob(PrinterDc& context);

// The printer's data type (PRINTER_INFO_2); empty when it has none or cannot be read.
std::u16string PrinterDatatype(HANDLE printer);
// Whether jobs of the data type are spooled as EMF: it is an "NT EMF" one.
bool SpoolsEmf(const std::u16string& datatype);
// Starts the job's spool file (header, document record, the escapes sent so far and the driver's
// start); false when it cannot be written.
bool OpenSpoolFile(PrinterDc& context, const std::u16string& documentName);
// Appends bytes to the spool file (to the pending escapes before it is open); false, and the spool
// marked failed, when a write fails or the file would pass its bound.
bool AppendSpool(PrinterDc& context, const std::vector<uint8_t>& bytes);
// Ends and closes the spool file; with print, the print processor then plays it back and the file
// is deleted. On a printer that holds mismatched documents the driver is asked first whether the
// job can print (DevQueryPrintEx); a job it refuses is held with its reason and keeps its file
// (jobHeld), which counts as spooled. False when the spool failed or the playback did.
bool FinishSpoolFile(PrinterDc& context, bool print);
// The print processor: plays a spool file of the job on a printer context of its own opened on the
// printer, as Windows' print processor plays an EMF job; false when the file does not read whole or
// a step of the job fails.
bool PlaySpoolFile(const std::u16string& printerName, DWORD jobId, const std::u16string& spoolPath);
// The spooler hands its finished job of the data type to the print processor (OpenPrintProcessor,
// PrintDocumentOnPrintProcessor, ClosePrintProcessor), whose entries take no other job, no other
// caller and no data type but EMF; false, with the last error, when it refuses the job or the
// playback fails.
bool HandJobToPrintProcessor(const std::u16string& printerName, DWORD jobId, const std::u16string& datatype,
                             const std::u16string& spoolPath);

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

// Turns image colour management on or off on the context: the driver's colour transform made when
// the device matches colours, deleted when ICM goes off; false when the driver refuses it.
bool TurnIcmOn(PrinterDc& context);
void TurnIcmOff(PrinterDc& context);
// ICM on from the start for a device mode whose ICM method is other than none, as for an
// application that does not manage colours itself.
void ApplyDevModeIcmMethod(PrinterDc& context);

// Records a drawing call on the open page; FALSE outside a page (ERROR_INVALID_PARAMETER) or for
// another HDC (ERROR_INVALID_HANDLE).
BOOL RecordPageCall(HDC dc, PageRecord call);
// TRUE when the printer context has a page open; FALSE (and the error RecordPageCall sets) otherwise.
BOOL PageIsOpen(HDC dc);

// Records the pixels (0x00RRGGBB rows, top-down) stretched into the target rectangle (page dots),
// by the operation with its raster operation (the brush selected now when the operation reads it).
BOOL RecordPageImage(HDC dc, std::vector<uint32_t> pixels, LONG width, LONG height, RECTL target,
                     ImageOperation operation = ImageOperation::Stretch, uint32_t rop3 = 0xCC);
// The operation of a transfer with the raster operation (the high word's low byte of a ROP DWORD):
// a plain copy (SRCCOPY) unstretched, a plain stretch, or a stretch with the raster operation.
ImageOperation ImageOperationOf(uint32_t rop3, bool stretched);
// Whether a raster operation reads the source.
bool RopReadsSource(uint32_t rop3);
// The engine call an image with the raster operation goes by (as ImageOperationOf).
BlitOperation BlitOperationOf(uint32_t rop3, bool stretched);
// Records a bitmap in its own format (its source rectangle) onto the target rectangle, played
// through the operation with the raster operation and the brush selected now when it reads it.
BOOL RecordPageBitmap(HDC dc, PackedBitmap bitmap, RECTL sourceRect, RECTL target, BlitOperation operation,
                      uint32_t rop3);
// Whether the printer context manages colours (SetICMMode on): its calls then say so to the driver.
bool ManagesColours(HDC dc);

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
// PatBlt (and FillRect, with its brush given): a rectangle of any extents' signs filled by an
// operation that reads no source, with the brush (given, else selected: solid, hatch or pattern).
// Recorded as a blit played through DrvBitBlt with the operation as its ROP4. FALSE
// (ERROR_INVALID_PARAMETER) for an operation that reads a source.
BOOL PrinterPatBlt(HDC dc, int x, int y, int width, int height, DWORD operation, HBRUSH brush);
// BitBlt with an operation that reads the source from a memory context: the block and the operation
// (and the selected brush when it reads it) recorded for DrvBitBlt; SRCCOPY for DrvCopyBits.
BOOL PrinterSourceBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                      DWORD operation);
// MaskBlt: the source's block, the mask's block (a pixel other than black is 1) and the foreground
// and background operations of MAKEROP4 recorded for DrvBitBlt with the mask; without a mask BitBlt.
BOOL PrinterMaskBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                    HBITMAP mask, int maskX, int maskY, DWORD operation);
// TransparentBlt: the source's block stretched to the target (nearest pixel) and recorded as the
// masked copy (ROP4 0xAACC) whose mask leaves out the transparent colour.
BOOL PrinterTransparentBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                           int sourceWidth, int sourceHeight, UINT transparent);
// StretchBlt onto a printer context from a memory context: the source block recorded as an image
// stretched to the target, with its raster operation; operations that read no source as BitBlt.
BOOL PrinterStretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                       int sourceWidth, int sourceHeight, DWORD operation);
// The path calls on a printer context: the figures that lines, polygons, rectangles, ellipses and
// Béziers add between BeginPath and EndPath; StrokeAndFillPath closes them and records them as one
// shape filled with the brush and stroked with the pen in one call.
BOOL PrinterBeginPath(HDC dc);
BOOL PrinterEndPath(HDC dc);
BOOL PrinterStrokeAndFillPath(HDC dc);
// StrokePath and FillPath on a printer context: the path's figures recorded as one shape stroked
// with the pen (open figures left open) or filled with the brush (every figure closed), which
// reaches the driver's stroke or fill as one call; FALSE (ERROR_INVALID_PARAMETER) while the path
// is open or when there is none.
enum class PathCall { Stroke, Fill };
BOOL PrinterPathCall(HDC dc, PathCall call);
// Polygons (at least 2 points each) recorded as one shape of closed figures filled together;
// lines through the points recorded as one open figure stroked with the pen.
BOOL PrinterPolyPolygon(HDC dc, const POINT* points, const std::vector<int>& counts);
BOOL PrinterPolyline(HDC dc, const POINT* points, int count);
// Arc's curve (gdi_arc_curve.h) recorded as one open figure of Bézier curves stroked with the pen,
// or added to the open path.
BOOL PrinterArc(HDC dc, const std::vector<CurvePoint>& curve);
// Text in the selected font, text colour and background: the count of characters is read, no more
// (at most 65,536, recorded in strings of at most 4,096 each placed where the text before it ends; a
// character beyond the basic plane in a string of its own, played as its glyph); ETO_OPAQUE and
// ETO_CLIPPED take the rectangle, advances (one per UTF-16 unit) place the glyphs. The text's cell
// has its top left at (x, y).
BOOL PrinterTextOut(HDC dc, int x, int y, LPCWSTR text, int count);
// StretchDIBits on a printer context: the source rectangle (rows from the image's top) of the
// caller's bitmap recorded as an image stretched to the target. The lines copied, or 0.
// copy: SetDIBitsToDevice's unstretched block, which reaches the driver as a copy.
int PrinterStretchDib(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                      int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop,
                      bool copy = false);
BOOL PrinterExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                       const INT* advances);

}  // namespace tavl::platform::printing
