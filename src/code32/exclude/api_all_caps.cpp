// The all-capabilities record: every capability the status bitmap admits, fetched through the
// capability export itself, in the record's fixed order.
#include "exclude/api_all_caps.h"

#include <cstddef>
#include <cstring>

#include "common/base/memory.h"
#include "exclude/api_exports.h"
#include "tavl/tavldrv.h"

namespace tavl::exc {
namespace {

#if INTPTR_MAX == INT64_MAX
// Builds and frees one record that holds the capabilities of a session in fixed fields.
// BuildAllCaps first fills the status bitmap, then walks kFields in order, skips rows whose status
// bit is clear and asks TAVLDrvGetCaps for the rest. Each row says how to ask and where in the
// record to store the answer, so FreeAllCaps can walk the same table to find the lists it must
// free. The table uses byte offsets, and these asserts pin the layout for both pointer sizes.
static_assert(sizeof(TAVLDrvCapsList) == 16 && sizeof(TAVLDrvAllCaps) == 1032);
static_assert(offsetof(TAVLDrvAllCaps, caps66) == 536 && offsetof(TAVLDrvAllCaps, caps92) == 1016);
#else
static_assert(sizeof(TAVLDrvAllCaps) == 632);
static_assert(offsetof(TAVLDrvAllCaps, caps66) == 320 && offsetof(TAVLDrvAllCaps, caps92) == 624);
#endif

constexpr int32_t kSecondHalfLevel = 6;
constexpr size_t kNameEntry24 = TAVLDRV_CAPS_SOURCE_NAME_SIZE;
constexpr size_t kNameEntry64 = TAVLDRV_CAPS_NAME_SIZE;
constexpr size_t kPaperSizeEntry = sizeof(TAVLDrvCapsPaperSize);

// Decides how a row is asked: a scalar is the return value itself, a list takes a count call and a
// fill call, and a pair is filled in one call.
enum class Form : uint8_t { Scalar, List, Pair };

// One field of the record: the capability, the status bit that admits it, its form, the entry
// size of a list and where it lies.
struct AllCapsField {
    uint32_t capsId;
    uint32_t statusId;
    Form form;
    size_t entrySize;
    size_t offset;
};

// The offset comes from pasting the id onto caps, so the record needs a field of that exact name:
// TAVL_LIST(2, 2, 4) becomes capability 2, status 2, entries of 4 bytes, stored at caps2.
#define TAVL_SCALAR(id, status) {id, status, Form::Scalar, 0, offsetof(TAVLDrvAllCaps, caps##id)}
#define TAVL_LIST(id, status, size) {id, status, Form::List, size, offsetof(TAVLDrvAllCaps, caps##id)}
#define TAVL_PAIR(id, status) {id, status, Form::Pair, 0, offsetof(TAVLDrvAllCaps, caps##id)}
// The order carries meaning. Row 31 has to precede 32 and 33, and row 34 has to precede 35 to 38,
// because BuildAllCaps reads the earlier answers from the record to decide on the later ones.
constexpr AllCapsField kFields[] = {
    TAVL_SCALAR(1, 1), TAVL_LIST(2, 2, 4), TAVL_LIST(3, 2, kNameEntry24), TAVL_LIST(4, 3, 4),
    TAVL_LIST(5, 3, kNameEntry64), TAVL_LIST(6, 4, 4), TAVL_LIST(7, 4, kNameEntry64), TAVL_SCALAR(8, 5),
    TAVL_SCALAR(9, 6), TAVL_LIST(10, 7, 4), TAVL_LIST(11, 7, kNameEntry64), TAVL_LIST(12, 7, kPaperSizeEntry),
    TAVL_PAIR(13, 7), TAVL_PAIR(14, 7), TAVL_LIST(15, 8, 4), TAVL_LIST(16, 8, kNameEntry64), TAVL_SCALAR(17, 9), TAVL_LIST(18, 10, 4),
    TAVL_SCALAR(19, 11), TAVL_PAIR(20, 11), TAVL_PAIR(21, 11), TAVL_SCALAR(22, 12), TAVL_SCALAR(23, 13),
    TAVL_SCALAR(24, 14), TAVL_SCALAR(25, 15), TAVL_SCALAR(26, 15), TAVL_SCALAR(27, 15), TAVL_SCALAR(28, 15),
    TAVL_SCALAR(29, 15), TAVL_LIST(30, 16, 4), TAVL_SCALAR(31, 17), TAVL_LIST(32, 17, 4),
    TAVL_LIST(33, 17, kNameEntry64), TAVL_SCALAR(34, 18), TAVL_SCALAR(35, 18), TAVL_SCALAR(36, 18),
    TAVL_SCALAR(37, 18), TAVL_SCALAR(38, 18), TAVL_LIST(39, 19, 4), TAVL_LIST(40, 20, 4), TAVL_LIST(41, 21, 4),
    TAVL_SCALAR(42, 22), TAVL_SCALAR(43, 23), TAVL_SCALAR(44, 24), TAVL_LIST(45, 25, 4), TAVL_SCALAR(46, 26),
    TAVL_LIST(47, 27, 4), TAVL_SCALAR(48, 28), TAVL_SCALAR(49, 29), TAVL_SCALAR(50, 30), TAVL_SCALAR(51, 31),
    TAVL_SCALAR(52, 32), TAVL_SCALAR(53, 33), TAVL_LIST(54, 34, 4), TAVL_SCALAR(55, 35), TAVL_LIST(56, 13, 4),
    TAVL_SCALAR(57, 36),
    // The second half.
    TAVL_LIST(66, 20, 4), TAVL_LIST(67, 21, 4), TAVL_SCALAR(60, 38), TAVL_SCALAR(257, 257), TAVL_LIST(61, 39, 4),
    TAVL_SCALAR(62, 40), TAVL_SCALAR(258, 40), TAVL_SCALAR(259, 40), TAVL_SCALAR(63, 41), TAVL_SCALAR(260, 41),
    TAVL_SCALAR(261, 41), TAVL_SCALAR(64, 42), TAVL_SCALAR(262, 42), TAVL_SCALAR(263, 42), TAVL_SCALAR(65, 43),
    TAVL_SCALAR(264, 43), TAVL_SCALAR(265, 43), TAVL_LIST(266, 259, 4), TAVL_LIST(267, 259, kNameEntry64),
    TAVL_LIST(268, 260, 4), TAVL_LIST(269, 260, kNameEntry64), TAVL_SCALAR(270, 258), TAVL_LIST(271, 261, 4),
    TAVL_LIST(272, 261, kNameEntry64), TAVL_SCALAR(69, 45), TAVL_SCALAR(273, 263), TAVL_SCALAR(274, 264),
    TAVL_LIST(275, 264, 4), TAVL_SCALAR(70, 46), TAVL_SCALAR(71, 47), TAVL_SCALAR(72, 48), TAVL_SCALAR(73, 49),
    TAVL_SCALAR(74, 50), TAVL_LIST(75, 51, 4), TAVL_SCALAR(76, 19), TAVL_LIST(77, 16, 4), TAVL_SCALAR(78, 16),
    TAVL_SCALAR(79, 47), TAVL_SCALAR(80, 52), TAVL_SCALAR(81, 53), TAVL_SCALAR(82, 54), TAVL_SCALAR(83, 10),
    TAVL_SCALAR(276, 265), TAVL_LIST(277, 266, 4), TAVL_LIST(278, 267, 4), TAVL_LIST(279, 267, kNameEntry64),
    TAVL_SCALAR(280, 268), TAVL_LIST(281, 269, 4), TAVL_LIST(282, 269, kNameEntry64), TAVL_LIST(85, 56, 4),
    TAVL_LIST(86, 56, kNameEntry64), TAVL_SCALAR(84, 55), TAVL_SCALAR(88, 58), TAVL_SCALAR(89, 59),
    TAVL_SCALAR(90, 59), TAVL_SCALAR(91, 59), TAVL_LIST(92, 60, 4),
};
#undef TAVL_SCALAR
#undef TAVL_LIST
#undef TAVL_PAIR
// The marker is the first row of the second half, not its lowest id: 60 comes after 66 and is left
// out with it below level 6. Another row placed at the start of that half has to take over this
// value.
constexpr uint32_t kFirstSecondHalfId = 66;

// The most entries a list of the record takes: the capability's first answer is only a count.
constexpr intptr_t kMostListEntries = 4096;

// A null buffer asks for a scalar or a count. The internal session pointer doubles as the public
// handle.
intptr_t Ask(ApiSession* session, uint32_t id, void* buffer) {
    return TAVLDrvGetCaps(reinterpret_cast<TAVLDrvHandle*>(session), id, buffer);
}

// A list: count, an allocation of the count asked for, the fill; a fill larger than the
// allocation was made for is refused.
void FetchList(ApiSession* session, const AllCapsField& field, TAVLDrvCapsList* list) {
    const intptr_t count = Ask(session, field.capsId, nullptr);
    // The limit also bounds the allocation: 4096 entries of 4 bytes are 16384 bytes. Above it, or
    // on 0 or an error, the list field is left unwritten.
    if (count <= 0 || count > kMostListEntries) return;
    void* entries = AllocMemory(static_cast<size_t>(count) * field.entrySize);
    if (!entries) return;
    // The capacity is set just for the fill call and cleared right after it, so that later calls
    // on the session are not held to this list's size.
    session->listCapacity = static_cast<uint32_t>(count);
    const intptr_t filled = Ask(session, field.capsId, entries);
    session->listCapacity = 0;
    // The list may have changed between the two calls. A shorter fill is kept with its own count,
    // while a larger one drops the whole list.
    if (filled <= 0 || filled > count) {
        FreeMemory(entries);
        return;
    }
    list->count = static_cast<uint32_t>(filled);
    list->entries = entries;
}

}  // namespace

intptr_t GetStatusSupportBitmap(ApiSession* session, uint8_t* buffer) {
    // The length depends on the level alone, so a call with a null buffer and the following call
    // with one agree.
    const size_t length = session->support.effectiveLevel < kSecondHalfLevel ? kIdBitmapBytesBelow6 : kIdBitmapBytes;
    if (!buffer) return static_cast<intptr_t>(length);
    std::memset(buffer, 0, length);
    const ApiLevelCounts counts = GetApiLevelCounts(ApiItemKind::Status, session->support.effectiveLevel);
    for (uint32_t id = 1; id <= counts.secondBlock; ++id) {
        // Jumps the gap between the two id ranges: the first id past firstBlock is replaced by
        // kSecondBlockFirstId.
        if (id > counts.firstBlock && id < kSecondBlockFirstId) id = kSecondBlockFirstId;
        // The jump can land beyond the last id of this level, and the loop condition is not tested
        // again before the bit is used.
        if (id > counts.secondBlock) break;
        if (TestIdBit(session->support.statusBits, kIdBitmapBytes, id)) SetIdBit(buffer, length, id);
    }
    return static_cast<intptr_t>(length);
}

TAVLDrvAllCaps* BuildAllCaps(ApiSession* session) {
    // The steps below rely on zeroed memory: skipped fields are never written, and FreeAllCaps
    // passes on the pointer of each list, fetched or not.
    auto* record = static_cast<TAVLDrvAllCaps*>(AllocMemory(sizeof(TAVLDrvAllCaps)));
    if (!record) return nullptr;
    const intptr_t length = GetStatusSupportBitmap(session, nullptr);
    record->statusBitmap = static_cast<uint8_t*>(AllocMemory(static_cast<size_t>(length)));
    if (!record->statusBitmap) {
        FreeAllCaps(record);
        return nullptr;
    }
    GetStatusSupportBitmap(session, record->statusBitmap);
    auto* bytes = reinterpret_cast<uint8_t*>(record);
    for (const AllCapsField& field : kFields) {
        // Ends the walk, so below level 6 no field of the second half is asked for.
        if (field.capsId == kFirstSecondHalfId && session->support.effectiveLevel < kSecondHalfLevel) break;
        if (!TestIdBit(record->statusBitmap, static_cast<size_t>(length), field.statusId)) continue;
        // The lists 32 and 33 are skipped when capability 31 answered 0 or failed with -1.
        if ((field.capsId == 32 || field.capsId == 33) && (record->caps31 == 0 || record->caps31 == -1)) continue;
        // Likewise 35 to 38 depend on the answer of 34, which was stored a few rows earlier.
        if (field.capsId >= 35 && field.capsId <= 38 && record->caps34 == 0) continue;
        if (field.form == Form::Scalar) {
            // A failed scalar is stored as its -1; the build goes on with the next row.
            const auto value = static_cast<int32_t>(Ask(session, field.capsId, nullptr));
            std::memcpy(bytes + field.offset, &value, sizeof value);
        } else if (field.form == Form::Pair) {
            // The pair starts at zero and the call's return value is not looked at, so zeros are
            // stored when the call writes nothing.
            TAVLDrvCapsPair pair{};
            Ask(session, field.capsId, &pair);
            std::memcpy(bytes + field.offset, &pair, sizeof pair);
        } else {
            FetchList(session, field, reinterpret_cast<TAVLDrvCapsList*>(bytes + field.offset));
        }
    }
    return record;
}

// The lists and the bitmap go before the record, since their pointers are stored in it.
// BuildAllCaps also uses this to drop a record whose bitmap could not be allocated.
void FreeAllCaps(TAVLDrvAllCaps* record) {
    if (!record) return;
    auto* bytes = reinterpret_cast<uint8_t*>(record);
    for (const AllCapsField& field : kFields) {
        if (field.form != Form::List) continue;
        FreeMemory(reinterpret_cast<TAVLDrvCapsList*>(bytes + field.offset)->entries);
    }
    FreeMemory(record->statusBitmap);
    FreeMemory(record);
}

}  // namespace tavl::exc
