// The output stream: block changes, early flushes, plug-in pieces, aborts and pass-through pages.
#include "gr2k/stream/output_stream.h"

#include <gtest/gtest.h>

#include <vector>

#include "gr2k/stream/stream_packet.h"
#include "stream_fixture.h"

namespace tavl::gr::test {
namespace {

size_t DataSize(const StreamBlock* block) { return static_cast<size_t>(block->end - BlockData(const_cast<StreamBlock*>(block))); }

std::string PacketHeader(PacketType type, uint32_t length) {
    const StreamPacketHeader header = MakePacketHeader(type, length);
    return std::string(reinterpret_cast<const char*>(header.bytes), sizeof header.bytes);
}

TEST_F(StreamTest, AReservationOfExactlyTheRoomLeftStartsANewBlock) {
    ASSERT_NE(Reserve(kStreamBlockBytes - 100), nullptr);
    ASSERT_NE(Reserve(100), nullptr);
    EXPECT_NE(stream_->tail, stream_->head);
    EXPECT_EQ(stream_->head->writePosition, stream_->firstBlockData + kStreamBlockBytes - 100);
    EXPECT_EQ(stream_->recordCount, 2);
    EXPECT_EQ(stream_->pendingBytes, kStreamBlockBytes);
}

TEST_F(StreamTest, NewBlocksTakeTheSmallestMultipleOfTheBlockSize) {
    const struct {
        size_t request;
        size_t dataSize;
    } rows[] = {{10241, 20480}, {10240, 10240}, {1, 10240}, {30720, 30720}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.request);
        ResetOutputStream(stream_);
        ASSERT_NE(Reserve(kStreamBlockBytes - 1), nullptr);  // the inline block is full
        ASSERT_NE(Reserve(row.request), nullptr);
        EXPECT_EQ(DataSize(stream_->tail), row.dataSize);
        FreeStreamBlocks(stream_);
    }
}

TEST_F(StreamTest, FlushSendsOneCommandBlockPacketPerBlock) {
    ASSERT_NE(Reserve(8, 0x31), nullptr);
    ASSERT_NE(Reserve(kStreamBlockBytes, 0x32), nullptr);
    ASSERT_TRUE(FlushOutputStream(stream_));
    const std::string expected = PacketHeader(PacketType::CommandBlock, 8) + std::string(8, '1') +
                                 PacketHeader(PacketType::CommandBlock, kStreamBlockBytes) +
                                 std::string(kStreamBlockBytes, '2');
    EXPECT_EQ(log_.bytes, expected);
    EXPECT_EQ(stream_->tail, stream_->head);
    EXPECT_EQ(stream_->pendingBytes, 0u);
}

TEST_F(StreamTest, MoreThanOneMebibytePendingIsSentAtTheNextBlockChange) {
    // 103 blocks of 10,240 bytes: 1,054,720 bytes pending, above the threshold.
    for (int i = 0; i < 103; ++i) ASSERT_NE(Reserve(kStreamBlockBytes), nullptr);
    const size_t sentBefore = log_.bytes.size();
    EXPECT_EQ(sentBefore, 0u);
    ASSERT_NE(Reserve(kStreamBlockBytes, 0x7A), nullptr);
    // Everything pending went out (the untouched inline block as an empty packet first); the new
    // block hangs behind the emptied inline block.
    EXPECT_EQ(log_.bytes.size(), kPacketHeaderBytes + 103 * (kStreamBlockBytes + kPacketHeaderBytes));
    EXPECT_EQ(stream_->head->next, stream_->tail);
    log_.bytes.clear();
    ASSERT_TRUE(FlushOutputStream(stream_));
    EXPECT_EQ(log_.bytes, PacketHeader(PacketType::CommandBlock, 0) + PacketHeader(PacketType::CommandBlock, kStreamBlockBytes) +
                              std::string(kStreamBlockBytes, 'z'));
}

TEST_F(StreamTest, PluginWritesAreCutInto4096BytePieces) {
    const std::string bytes(10000, 'x');
    ASSERT_TRUE(WriteToPlugin(stream_, bytes.data(), bytes.size()));
    EXPECT_EQ(log_.pieces, (std::vector<DWORD>{4096, 4096, 1808}));
    EXPECT_EQ(log_.bytes, bytes);
}

TEST_F(StreamTest, AShortPluginWriteAbortsTheJob) {
    log_.acceptLimit = 5000;
    const std::string bytes(10000, 'x');
    EXPECT_FALSE(WriteToPlugin(stream_, bytes.data(), bytes.size()));
    EXPECT_EQ(log_.pieces, (std::vector<DWORD>{4096, 4096}));
    EXPECT_TRUE(record_->jobFlags & kJobOutputAborted);
}

// A plug-in that recovers after coming up short gets nothing more: a later byte would leave a hole
// in its job. The drawing hooks learn it from their reservations.
TEST_F(StreamTest, AnAbortedJobWritesNothingMore) {
    log_.acceptLimit = 5000;
    const std::string bytes(10000, 'x');
    EXPECT_FALSE(WriteToPlugin(stream_, bytes.data(), bytes.size()));
    log_.acceptLimit = -1;
    const std::vector<DWORD> pieces = log_.pieces;
    EXPECT_FALSE(WriteToPlugin(stream_, "abcd", 4));
    EXPECT_EQ(ReserveStreamBytes(stream_, 16), nullptr);
    EXPECT_EQ(log_.pieces, pieces);
    EXPECT_EQ(log_.bytes.size(), 5000u);
}

TEST_F(StreamTest, RewindingTakesBackEveryReservationSinceTheMark) {
    ASSERT_NE(Reserve(100, 'a'), nullptr);
    const StreamMark mark = MarkOutputStream(stream_);
    ASSERT_NE(Reserve(20000, 'b'), nullptr);  // a block of its own
    ASSERT_NE(Reserve(40, 'c'), nullptr);
    ASSERT_TRUE(RewindOutputStream(stream_, mark));
    EXPECT_EQ(stream_->tail, stream_->head);
    EXPECT_EQ(stream_->pendingBytes, 100u);
    EXPECT_EQ(stream_->recordCount, 1);
    ASSERT_NE(Reserve(8, 'd'), nullptr);
    ASSERT_TRUE(FlushOutputStream(stream_));
    EXPECT_EQ(log_.bytes, PacketHeader(PacketType::CommandBlock, 108) + std::string(100, 'a') + std::string(8, 'd'));
}

// Once a flush has sent part of what followed the mark, the stream cannot be mended: the job stops.
TEST_F(StreamTest, RewindingPastAFlushAbortsTheJob) {
    const StreamMark mark = MarkOutputStream(stream_);
    ASSERT_NE(Reserve(kFlushThreshold + 1), nullptr);
    ASSERT_NE(Reserve(kStreamBlockBytes), nullptr);  // the block change sends what is pending
    ASSERT_FALSE(log_.bytes.empty());
    const size_t sent = log_.bytes.size();
    EXPECT_FALSE(RewindOutputStream(stream_, mark));
    EXPECT_TRUE(record_->jobFlags & kJobOutputAborted);
    EXPECT_FALSE(FlushOutputStream(stream_));
    EXPECT_EQ(log_.bytes.size(), sent);
}

// A flush that a record's own first reservation started sent only what came before the record: the
// record is taken back alone and the job goes on.
TEST_F(StreamTest, RewindingARecordWhoseFirstReservationFlushedTakesBackTheRecordAlone) {
    ASSERT_NE(Reserve(kFlushThreshold + 1, 'a'), nullptr);
    const StreamMark mark = MarkOutputStream(stream_);
    ASSERT_NE(Reserve(kStreamBlockBytes, 'b'), nullptr);  // the block change sends the 'a's
    const std::string sent = log_.bytes;
    ASSERT_FALSE(sent.empty());
    ASSERT_NE(Reserve(40000, 'c'), nullptr);
    ASSERT_TRUE(RewindOutputStream(stream_, mark));
    EXPECT_FALSE(record_->jobFlags & kJobOutputAborted);
    EXPECT_EQ(stream_->tail, stream_->head);
    EXPECT_EQ(stream_->pendingBytes, 0u);
    ASSERT_NE(Reserve(8, 'd'), nullptr);
    ASSERT_TRUE(FlushOutputStream(stream_));
    EXPECT_EQ(log_.bytes, sent + PacketHeader(PacketType::CommandBlock, 8) + std::string(8, 'd'));
    // A record whose second reservation started the flush had its first part sent: the job stops.
    const StreamMark second = MarkOutputStream(stream_);
    ASSERT_NE(Reserve(kFlushThreshold + 1, 'e'), nullptr);
    ASSERT_NE(Reserve(kStreamBlockBytes, 'f'), nullptr);
    EXPECT_FALSE(RewindOutputStream(stream_, second));
    EXPECT_TRUE(record_->jobFlags & kJobOutputAborted);
}

TEST_F(StreamTest, WithoutAPluginTheBytesAreDroppedAsIfWritten) {
    stream_->pluginModule = nullptr;
    ASSERT_TRUE(WriteToPlugin(stream_, "abcd", 4));
    EXPECT_TRUE(log_.pieces.empty());
    EXPECT_EQ(record_->jobFlags, 0u);
}

TEST_F(StreamTest, PassThroughDropsTheFirstPagesBlocksOnly) {
    record_->passThrough = 1;
    record_->pageCount = 1;
    ASSERT_NE(Reserve(8), nullptr);
    ASSERT_TRUE(FlushOutputStream(stream_));
    EXPECT_TRUE(log_.bytes.empty());
    EXPECT_EQ(stream_->pendingBytes, 0u);
    record_->pageCount = 2;
    ASSERT_NE(Reserve(8), nullptr);
    ASSERT_TRUE(FlushOutputStream(stream_));
    EXPECT_EQ(log_.bytes.size(), kPacketHeaderBytes + 8);
}

TEST_F(StreamTest, CommitRecordEndGivesBackTheRestRoundedUpTo4) {
    auto* record = Reserve(64);
    ASSERT_NE(record, nullptr);
    CommitRecordEnd(stream_, record + 13);
    EXPECT_EQ(stream_->tail->writePosition, record + 16);
}

TEST_F(StreamTest, NothingPendingFlushesNothing) {
    ASSERT_TRUE(FlushOutputStream(stream_));
    EXPECT_TRUE(log_.pieces.empty());
}

TEST_F(StreamTest, AnOversizedReservationIsRefused) {
    EXPECT_EQ(ReserveStreamBytes(stream_, size_t{1} << 40), nullptr);
    EXPECT_EQ(stream_->recordCount, 0);
}

}  // namespace
}  // namespace tavl::gr::test
