// The state setters write a state record only when its value changed on the page.
#include "gr2k/records/state_setters.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "gr2k/records/command_record_layout.h"
#include "record_fixture.h"

namespace tavl::gr::test {
namespace {

// Checks that the state setters send a record only when the state differs from what the caches
// hold, and that a failed write leaves the caches unchanged. The builder functions give a base
// state; a test changes it, calls the setter and looks at what was written. StateCacheTest reduces
// the written bytes to their opcodes, stepping by record size. Clear and RestoreReservations do
// not reset the caches, so rows that need an empty cache must invalidate it themselves.
LineState SolidLine() {
    LineState line{};
    line.dashUnit = 1;
    line.width = 4;
    line.dashPattern = 0xFFFFFFFF;
    line.endCap = 1;
    line.join = 2;
    line.miterLimit = 10 * 256;
    return line;
}

RealizedBrush BrushOfKind(uint16_t kind) {
    RealizedBrush brush{};
    brush.kind = kind;
    brush.size = 8;  // no pattern data: the record stays 8 bytes
    brush.bitsPerPixel = 1;
    return brush;
}

ColourState TextColour() {
    ColourState state{};
    state.modeWord = 2;
    state.colourKind = 1;
    state.colour = 0x123456;
    state.patternId = 0xFFFFFF;
    return state;
}

// The opcodes of the records written since the last Clear.
class StateCacheTest : public RecordTest {
protected:
    std::string Opcodes() const {
        std::string opcodes;
        const std::string bytes = Written();
        for (size_t at = 0; at < bytes.size();) {
            const auto opcode = static_cast<uint8_t>(bytes[at]);
            opcodes += opcodes.empty() ? "" : " ";
            char text[3];
            std::snprintf(text, sizeof text, "%02X", opcode);
            opcodes += text;
            // A wrong size here would make the middle of a record look like the next opcode.
            at += RecordSize(bytes, at);
        }
        return opcodes;
    }
    static size_t RecordSize(const std::string& bytes, size_t at) {
        switch (static_cast<uint8_t>(bytes[at])) {
            // The colour record holds its own length in its second byte, since it grows with the
            // colours it carries.
            case kOpColour: return static_cast<uint8_t>(bytes[at + 1]);
            case kOpLineWidth:
            case kOpJoin:
            case kOpBrush: return 8;
            default: return 4;
        }
    }
};

TEST_F(StateCacheTest, LineRecordsAreWrittenForWhatChanged) {
    const LineState line = SolidLine();
    ASSERT_TRUE(SetLineState(record_.get(), line));
    EXPECT_EQ(Opcodes(), "33 34 35 36");

    const struct {
        const char* name;
        void (*change)(LineState&);
        // Record 33 holds dash unit, width and pattern, 34 the dash offset, 35 the end cap and 36
        // the join with the miter limit, so one changed field brings back at most one record; the
        // line's colour belongs to none of them.
        const char* expected;
    } rows[] = {
        {"nothing", [](LineState&) {}, ""},
        {"width", [](LineState& l) { l.width = 5; }, "33"},
        {"dash pattern", [](LineState& l) { l.dashPattern = 0xF0F0F0F0; }, "33"},
        {"dash unit", [](LineState& l) { l.dashUnit = 2; }, "33"},
        {"dash offset", [](LineState& l) { l.dashOffset = 3; }, "34"},
        {"end cap", [](LineState& l) { l.endCap = 2; }, "35"},
        {"join", [](LineState& l) { l.join = 1; }, "36"},
        {"miter limit", [](LineState& l) { l.miterLimit = 256; }, "36"},
        {"colour only", [](LineState& l) { l.colour = 0xFF; }, ""},
        {"cap and join", [](LineState& l) { l.endCap = 0, l.join = 0; }, "35 36"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(SetLineState(record_.get(), line));  // back to the page's first line
        LineState changed = line;
        row.change(changed);
        Clear();
        ASSERT_TRUE(SetLineState(record_.get(), changed));
        EXPECT_EQ(Opcodes(), row.expected);
    }
}

TEST_F(StateCacheTest, RopAndPaintModeAreWrittenOnChange) {
    ASSERT_TRUE(SetRop(record_.get(), 0xF0));
    ASSERT_TRUE(SetRop(record_.get(), 0xF0));
    ASSERT_TRUE(SetPaintMode(record_.get(), 1));
    ASSERT_TRUE(SetPaintMode(record_.get(), 1));
    ASSERT_TRUE(SetRop(record_.get(), 0x66));
    ASSERT_TRUE(SetPaintMode(record_.get(), 2));
    // Six calls leave four records. The repeated values write nothing, and the two caches are
    // separate: a new raster operation does not send the paint mode again. The 0xF0 passed in goes
    // out as CC.
    EXPECT_EQ(Written(), Hex("31 CC 00 00 32 01 00 00 31 66 00 00 32 02 00 00"));
}

TEST_F(StateCacheTest, ASolidBrushIsSentOnceAPatternEveryTime) {
    const RealizedBrush solid = BrushOfKind(kBrushSolid);
    ASSERT_TRUE(SetBrush(record_.get(), &solid));
    RealizedBrush moved = solid;
    moved.originX = 3;  // a new origin is remembered, not sent
    ASSERT_TRUE(SetBrush(record_.get(), &moved));
    EXPECT_EQ(Opcodes(), "40");
    EXPECT_EQ(record_->caches.brushOrigin[0], 3);

    Clear();
    const RealizedBrush pattern = BrushOfKind(kBrushOneBitPattern);
    ASSERT_TRUE(SetBrush(record_.get(), &pattern));
    ASSERT_TRUE(SetBrush(record_.get(), &pattern));
    ASSERT_TRUE(SetBrush(record_.get(), &solid));  // the kind changed back
    // The pattern is written on both calls although nothing changed, and the solid brush once more
    // because the cached kind is now the pattern's.
    EXPECT_EQ(Opcodes(), "40 40 40");
    EXPECT_FALSE(SetBrush(record_.get(), nullptr));
}

TEST_F(StateCacheTest, TheColourRecordFollowsTheComparedFields) {
    const ColourState base = TextColour();
    const struct {
        const char* name;
        void (*change)(ColourState&);
        bool written;
    } rows[] = {
        {"nothing", [](ColourState&) {}, false},
        {"extra flag", [](ColourState& c) { c.extraFlag = 1; }, false},
        {"mix", [](ColourState& c) { c.mix = 13; }, false},
        {"background colour without its flag", [](ColourState& c) { c.backgroundColour = 1; }, false},
        {"mode word", [](ColourState& c) { c.modeWord = 4; }, true},
        {"colour kind", [](ColourState& c) { c.colourKind = 2; }, true},
        {"background flag", [](ColourState& c) { c.backgroundFlag = 1; }, true},
        {"pattern id", [](ColourState& c) { c.patternId = 0; }, true},
        {"colour", [](ColourState& c) { c.colour = 0; }, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Forces the base state to be written whatever the last row left in the cache, so each row
        // starts from the same cached fields.
        record_->caches.colourValid = 0;
        ASSERT_TRUE(SetColourState(record_.get(), base));
        ColourState changed = base;
        row.change(changed);
        Clear();
        ColourState current{};
        ASSERT_TRUE(SetColourState(record_.get(), changed, &current));
        EXPECT_EQ(!Written().empty(), row.written);
        EXPECT_EQ(current.colour, changed.colour);
        // The setter hands back the state in the cache, not the one asked for. Asking for extra
        // flag 1 alone writes nothing, so current still reports 0.
        EXPECT_EQ(current.extraFlag, row.written ? changed.extraFlag : base.extraFlag);
    }

    ColourState withBackground = base;
    withBackground.backgroundFlag = 1;
    ASSERT_TRUE(SetColourState(record_.get(), withBackground));
    // With the flag set the background colour counts in the comparison, unlike in the row above
    // that changes it with the flag at 0.
    withBackground.backgroundColour = 0x00FF00;
    Clear();
    ASSERT_TRUE(SetColourState(record_.get(), withBackground));
    EXPECT_EQ(Opcodes(), "30");
}

TEST_F(StateCacheTest, AFailedWriteLeavesTheCacheAsItWas) {
    const LineState line = SolidLine();
    const RealizedBrush solid = BrushOfKind(kBrushSolid);
    const ColourState colour = TextColour();
    const struct {
        const char* name;
        std::function<BOOL()> set;
    } rows[] = {
        {"line", [&] { return SetLineState(record_.get(), line); }},
        {"rop", [&] { return SetRop(record_.get(), 0x66); }},
        {"paint mode", [&] { return SetPaintMode(record_.get(), 2); }},
        {"brush", [&] { return SetBrush(record_.get(), &solid); }},
        {"colour", [&] { return SetColourState(record_.get(), colour); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        InvalidateStateCaches(record_->caches);
        FailReservations();
        EXPECT_FALSE(row.set());
        RestoreReservations();
        // The stream is empty again but the caches are as the failed call left them, so if that
        // call had stored its state, this one would succeed without writing.
        ASSERT_TRUE(row.set());
        EXPECT_FALSE(Written().empty()) << "the failed state was taken as written";
    }

    // A change that fails to go out is sent again by the next call.
    ASSERT_TRUE(SetRop(record_.get(), 0x66));
    FailReservations();
    // The cache must still hold 0x66 after this; with 0x11 stored, the retry would be skipped and
    // Written would be empty.
    EXPECT_FALSE(SetRop(record_.get(), 0x11));
    RestoreReservations();
    ASSERT_TRUE(SetRop(record_.get(), 0x11));
    EXPECT_EQ(Written(), Hex("31 11 00 00"));
}

TEST(RopToDeviceTest, MixValuesIndexTheTable) {
    const struct {
        // In these rows the low byte decides: 0x0102 gives the same 0x11 as 2, and 0x0D0D the same
        // 0xCC as 13. Low bytes outside 1 to 16 give 0xCC, as 0, 17 and 0xFF show.
        ULONG value;
        uint8_t rop;
    } rows[] = {{0, 0xCC},  {1, 0xFF},     {2, 0x11},       {7, 0x66},        {13, 0xCC},  {15, 0xEE},
                {16, 0x00}, {17, 0xCC},    {0xFF, 0xCC},    {0x0D0D, 0xCC},   {0x0102, 0x11}, {0xCC0020, 0xCC}};
    for (const auto& row : rows) EXPECT_EQ(RopToDevice(row.value), row.rop) << row.value;
}

}  // namespace
}  // namespace tavl::gr::test
