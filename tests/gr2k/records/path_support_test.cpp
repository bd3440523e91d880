// The path records' reservations and point encoders.
#include "gr2k/records/path_support.h"

#include <gtest/gtest.h>

#include <vector>

#include "record_fixture.h"

namespace tavl::gr::test {
namespace {

// Checks how many bytes path records reserve and which words the point encoders produce. The
// reservation test runs on the fixture's stream and pool and ends with a failing reservation,
// while the encoder tests need only a local buffer. Words turns the span from the buffer to the
// returned end pointer into integers for comparison.
std::vector<int32_t> Words(const uint8_t* from, const uint8_t* to) {
    std::vector<int32_t> words((to - from) / 4);
    std::memcpy(words.data(), from, words.size() * 4);
    return words;
}

TEST_F(RecordTest, PathReservationsTakeTheirUpperBound) {
    const struct {
        size_t curves;
        size_t recordBytes;  // 28 + 4n + ((3n + 1) × 12 rounded up to 4)
        size_t scratchBytes;
    } rows[] = {{0, 40, 16}, {1, 80, 56}, {3, 160, 136}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.curves);
        ResetOutputStream(stream_);
        size_t size = 0;
        void* header = ReservePathRecord(record_.get(), row.curves, &size);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(size, row.recordBytes);
        EXPECT_EQ(stream_->pendingBytes, row.recordBytes);
        EXPECT_EQ(PathPointsStart(header), static_cast<uint8_t*>(header) + 28);
        // The same bound with 4 leading bytes instead of 28: one curve gives 4 + 4 + 48 = 56,
        // against 80 for the record.
        EXPECT_EQ(PathRecordBound(4, row.curves), row.scratchBytes);
        void* scratch = AllocPathScratch(record_.get(), row.curves);
        ASSERT_NE(scratch, nullptr);
        FreeToPool(record_->pool, scratch);
    }
    FailReservations();
    // A value that none of the rows gives, to show that a failure leaves the caller's size alone.
    size_t size = 7;
    EXPECT_EQ(ReservePathRecord(record_.get(), 1, &size), nullptr);
    EXPECT_EQ(size, 7u);
}

TEST(PathPointsTest, LinePointsStartTheFigureAndCarryThePointWord) {
    POINTFIX points[] = {{16, 32}, {48, 64}, {-16, 0}};
    uint8_t slots[64] = {};
    PATHDATA begins{PD_BEGINSUBPATH, 3, points};
    // Only the points after the first carry the word 0; the offsets 1 and -1 turn (16, 32) into
    // 17, 31.
    uint8_t* end = EncodeLinePoints(slots, begins, 0, 1, -1);
    EXPECT_EQ(Words(slots, end), (std::vector<int32_t>{17, 31, 0, 49, 63, 0, -15, -1}));

    PATHDATA continues{0, 2, points};
    end = EncodeLinePoints(slots, continues, 5, 0, 0);
    EXPECT_EQ(Words(slots, end), (std::vector<int32_t>{5, 16, 32, 5, 48, 64}));
}

TEST(PathPointsTest, BezierPointsGoInGroupsOfThree) {
    POINTFIX points[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
    uint8_t slots[128] = {};
    PATHDATA begins{PD_BEGINSUBPATH | PD_BEZIERS, 7, points};
    // One start point and two groups: each group is a word and three points, 28 bytes.
    uint8_t* end = EncodeBezierPoints(slots, begins, 10, 20);
    EXPECT_EQ(Words(slots, end), (std::vector<int32_t>{10, 20, 1, 11, 21, 12, 22, 13, 23, 1, 14, 24, 15, 25, 16, 26}));

    PATHDATA continues{PD_BEZIERS, 3, points + 1};
    end = EncodeBezierPoints(slots, continues, 0, 0);
    EXPECT_EQ(end - slots, 28);
}

}  // namespace
}  // namespace tavl::gr::test
