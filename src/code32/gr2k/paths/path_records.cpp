// The path records and the path encoder of glyph outlines. Every batch the engine hands out is
// checked against the room left before it is encoded.
#include "gr2k/paths/path_records.h"

#include <cstring>

#include "gr2k/device_record.h"
#include "gr2k/records/command_record_layout.h"
#include "gr2k/records/path_support.h"
#include "gr2k/stream/output_stream.h"

namespace tavl::gr {
namespace {

// Encodes engine paths straight into their destination, either space reserved in the output stream
// or a caller's buffer. PathEncoder takes the enumerated batches one by one and adds to a
// PathTally, from which the work estimate and header flags are derived. The header is therefore
// filled in after the points, and only then is the record committed at the encoder's final slot. A
// failure before that rewinds the stream to the mark taken ahead of the reservation.
constexpr size_t kStartPointBytes = 8;
// Add checks the room with these sizes before it encodes, so they must match what EncodeLinePoints
// and EncodeBezierPoints write.
constexpr size_t kLineBytes = 12;
constexpr size_t kCurveBytes = 28;
constexpr size_t kCountBytes = 4;

// The counts of a path walked so far.
struct PathTally {
    uint64_t lines = 0;
    uint64_t curves = 0;
    uint64_t subpaths = 0;
    bool closed = false;
    bool anyCurves = false;
};

// Two subpaths with 4 lines in total give 3 * 4 + 3 = 15, plus 3 * 1 + 1 = 4 for the second
// subpath: 19. With perSubpath the result stays 15.
uint32_t WorkEstimate(const PathTally& t, bool perSubpath) {
    uint64_t work = 3 * t.lines + 7 * t.curves + 3;
    if (!perSubpath && t.subpaths > 1) work += 3 * (t.subpaths - 1) + 1;
    return static_cast<uint32_t>(work);
}

// Encodes batches into [slot, end): one figure's count word, start point and segments.
class PathEncoder {
public:
    PathEncoder(uint8_t* slot, uint8_t* end, int32_t dx, int32_t dy) : slot_(slot), end_(end), dx_(dx), dy_(dy) {}

    // One batch; false when it is malformed or does not fit.
    bool Add(const PATHDATA& data, PathTally& tally) {
        if (data.count == 0 || !data.pptfx) return false;
        const bool begins = data.flags & PD_BEGINSUBPATH;
        if (begins) {
            if (countWord_) return false;  // the previous figure never ended
            if (Room() < kCountBytes) return false;
            // A figure may span several batches, so its count is unknown here; the word is set
            // aside and EndFigure fills it.
            countWord_ = slot_;
            slot_ += kCountBytes;
            segments_ = 0;
            ++tally.subpaths;
        } else if (!countWord_) {
            return false;
        }
        // The first point of a beginning batch is the start point, not part of a segment. Four
        // points with PD_BEZIERS leave 3, one curve, and need 8 + 28 = 36 bytes after the count
        // word.
        const size_t points = data.count - (begins ? 1 : 0);
        size_t needed = begins ? kStartPointBytes : 0;
        if (data.flags & PD_BEZIERS) {
            if (points % 3 != 0) return false;
            needed += points / 3 * kCurveBytes;
            if (needed > Room()) return false;
            slot_ = EncodeBezierPoints(slot_, data, dx_, dy_);
            segments_ += points / 3;
            tally.curves += points / 3;
            if (points) tally.anyCurves = true;
        } else {
            needed += points * kLineBytes;
            if (needed > Room()) return false;
            slot_ = EncodeLinePoints(slot_, data, 0, dx_, dy_);
            segments_ += points;
            tally.lines += points;
        }
        // Stays set for the rest of the walk, whichever figure was closed.
        if (data.flags & PD_CLOSEFIGURE) tally.closed = true;
        if (data.flags & PD_ENDSUBPATH) EndFigure();
        return true;
    }
    // Ends a figure the engine left open.
    void EndFigure() {
        // Does nothing when no figure is open, so callers may run it after the last batch in
        // either case.
        if (!countWord_) return;
        const auto count = static_cast<uint32_t>(segments_);
        std::memcpy(countWord_, &count, sizeof count);
        countWord_ = nullptr;
    }
    bool FigureOpen() const { return countWord_ != nullptr; }
    uint8_t* Slot() const { return slot_; }

private:
    // Relies on slot_ never passing end_: a negative difference would become a huge size and
    // defeat the checks in Add.
    size_t Room() const { return static_cast<size_t>(end_ - slot_); }
    uint8_t* slot_;
    uint8_t* end_;
    int32_t dx_, dy_;
    uint8_t* countWord_ = nullptr;
    uint64_t segments_ = 0;
};

// The path's bounds in dots.
RECTL BoundsOf(PATHOBJ* path) {
    RECTFX fx{};
    PATHOBJ_vGetBounds(path, &fx);
    // The shift drops the four fraction bits and rounds down on all four sides: 40 (2.5) becomes
    // 2, and -8 (-0.5) becomes -1.
    return RECTL{fx.xLeft >> 4, fx.yTop >> 4, fx.xRight >> 4, fx.yBottom >> 4};
}

void FillHeader(void* at, const PathTally& tally, uint8_t kind, const RECTL& bounds, size_t length, bool perSubpath,
                bool anyCurves, bool closed) {
    PathRecordHeader header{};
    header.opcode = anyCurves ? kOpPathCurves : kOpPathLines;
    // The subpaths flag goes only with a record that holds the whole path and more than one
    // figure.
    header.kind = static_cast<uint8_t>(kind | (closed ? kPathClosedFlag : 0) |
                                       (!perSubpath && tally.subpaths > 1 ? kPathSubpathsFlag : 0));
    header.length = static_cast<uint32_t>(length);
    header.bounds = bounds;
    header.work = WorkEstimate(tally, perSubpath);
    std::memcpy(at, &header, sizeof header);
}

}  // namespace

void* WritePathRecord(DeviceRecord* record, PATHOBJ* path, uint8_t kind) {
    if (!record || !path) return nullptr;
    OutputStream* stream = &record->stream;
    // Taken before the reservation, so that rewinding to it drops the reserved space as well.
    const StreamMark mark = MarkOutputStream(stream);
    size_t size = 0;
    auto* header = static_cast<uint8_t*>(ReservePathRecord(record, path->cCurves, &size));
    if (!header) return nullptr;
    PathEncoder encoder(PathPointsStart(header), header + size, 0, 0);
    PathTally tally;
    PATHOBJ_vEnumStart(path);
    PATHDATA data{};
    bool more = true;
    while (more) {
        more = PATHOBJ_bEnum(path, &data) != FALSE;
        // An empty last batch just ends the walk; an empty one with more to follow is refused by
        // Add.
        if (data.count == 0 && !more) break;
        if (!encoder.Add(data, tally)) {
            RewindOutputStream(stream, mark);
            return nullptr;
        }
    }
    encoder.EndFigure();
    if (tally.subpaths == 0) {
        RewindOutputStream(stream, mark);
        return nullptr;
    }
    // A stroke of several closed figures goes to the device one figure a record.
    if (kind == kPathStroke && tally.closed && tally.subpaths > 1) {
        RewindOutputStream(stream, mark);
        return WriteSubpathRecords(record, path, kind);
    }
    const size_t length = static_cast<size_t>(encoder.Slot() - header);
    std::memset(header, 0, kPathHeaderBytes);
    FillHeader(header, tally, kind, BoundsOf(path), length, false, tally.anyCurves, tally.closed);
    // The record ends at the last byte encoded, not at the end of the reserved size.
    CommitRecordEnd(stream, encoder.Slot());
    return header;
}

void* WriteSubpathRecords(DeviceRecord* record, PATHOBJ* path, uint8_t kind) {
    if (!record || !path) return nullptr;
    OutputStream* stream = &record->stream;
    const RECTL bounds = BoundsOf(path);
    // Never reset between figures: with two figures of 4 lines each, the first record's work is 15
    // and the second's 3 * 8 + 3 = 27. The curve and closed marks carry over to later records in
    // the same way.
    PathTally tally;  // counted from the start of the path
    void* last = nullptr;
    PATHOBJ_vEnumStart(path);
    PATHDATA data{};
    bool more = true;
    StreamMark mark{};
    uint8_t* header = nullptr;
    size_t size = 0;
    // Has no room and is never written through; the first beginning batch replaces it.
    PathEncoder encoder(nullptr, nullptr, 0, 0);
    while (more) {
        more = PATHOBJ_bEnum(path, &data) != FALSE;
        if (data.count == 0 && !more) break;
        if (data.flags & PD_BEGINSUBPATH) {
            mark = MarkOutputStream(stream);
            header = static_cast<uint8_t*>(ReservePathRecord(record, path->cCurves, &size));
            if (!header) return nullptr;
            encoder = PathEncoder(PathPointsStart(header), header + size, 0, 0);
        }
        // A batch that arrives before any figure begins has no record to go into. Records already
        // committed for earlier figures stay in the stream when a later one fails.
        if (!header || !encoder.Add(data, tally)) {
            if (header) RewindOutputStream(stream, mark);
            return nullptr;
        }
        if (!encoder.FigureOpen()) {
            const size_t length = static_cast<size_t>(encoder.Slot() - header);
            std::memset(header, 0, kPathHeaderBytes);
            FillHeader(header, tally, kind, bounds, length, true, tally.anyCurves, tally.closed);
            CommitRecordEnd(stream, encoder.Slot());
            last = header;
            // Null means no record is in progress: the next batch must begin a subpath, and the
            // block after the loop does not write this figure twice.
            header = nullptr;
        }
    }
    if (header) {  // a last figure the engine left open
        encoder.EndFigure();
        const size_t length = static_cast<size_t>(encoder.Slot() - header);
        std::memset(header, 0, kPathHeaderBytes);
        FillHeader(header, tally, kind, bounds, length, true, tally.anyCurves, tally.closed);
        CommitRecordEnd(stream, encoder.Slot());
        last = header;
    }
    return last;
}

size_t PathToPoints(DeviceRecord*, PATHOBJ* path, uint32_t* closed, uint8_t* buffer, size_t capacity, int32_t dx,
                    int32_t dy) {
    if (!path || !buffer || capacity < sizeof(uint32_t)) return 0;
    // The end is rounded down to a multiple of 4, so the rounded-up length returned cannot exceed
    // capacity. A capacity of 10 ends at byte 8, which leaves 4 bytes after the work word.
    PathEncoder encoder(buffer + sizeof(uint32_t), buffer + (capacity & ~size_t{3}), dx, dy);
    PathTally tally;
    PATHOBJ_vEnumStart(path);
    PATHDATA data{};
    bool more = true;
    while (more) {
        more = PATHOBJ_bEnum(path, &data) != FALSE;
        // Unlike in WritePathRecord, an empty last batch fails too. The buffer may then be partly
        // written, and closed is left untouched.
        if (!encoder.Add(data, tally)) return 0;
    }
    encoder.EndFigure();
    const uint32_t work = WorkEstimate(tally, false);
    std::memcpy(buffer, &work, sizeof work);
    if (closed) *closed = tally.closed ? 1 : 0;
    // The length counts the leading work word.
    return (static_cast<size_t>(encoder.Slot() - buffer) + 3) & ~size_t{3};
}

}  // namespace tavl::gr
