// The points of a path record: after its 28-byte header, each subpath is a u32 segment count, the
// start point {x, y} and the segments, a line as {0, x, y} and a Bezier curve as {1, x1, y1, x2, y2,
// x3, y3}; coordinates are i32 in 28.4 fixed point. Read in pieces, so a path of any length is read
// with bounded memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavl::decoder {

constexpr size_t kPathHeaderBytes = 28;

struct FixPoint {
    int32_t x;  // 28.4 fixed point
    int32_t y;
};

// Receives a path's points as they are read.
class PathPointSink {
public:
    virtual ~PathPointSink() = default;
    virtual void BeginSubpath(FixPoint start) = 0;
    virtual void LineTo(FixPoint end) = 0;
    virtual void BezierTo(FixPoint first, FixPoint second, FixPoint end) = 0;
};

class PathPointReader {
public:
    explicit PathPointReader(PathPointSink* sink = nullptr) : sink_(sink) {}

    // The record's bytes after its header, in pieces.
    void Read(std::string_view bytes);
    // The end of the record: null when the points filled it exactly, else what is wrong.
    const char* Finish() const;

    uint64_t Subpaths() const { return subpaths_; }
    uint64_t Lines() const { return lines_; }
    uint64_t Curves() const { return curves_; }

private:
    void Word(uint32_t word);

    enum class Expect { Count, Start, Kind, LinePoint, CurvePoints };
    PathPointSink* sink_;
    Expect expect_ = Expect::Count;
    uint32_t partial_ = 0;
    size_t partialBytes_ = 0;
    int32_t words_[6] = {};
    size_t wordCount_ = 0;
    uint32_t segmentsLeft_ = 0;
    const char* fault_ = nullptr;
    uint64_t subpaths_ = 0, lines_ = 0, curves_ = 0;
};

}  // namespace tavl::decoder
