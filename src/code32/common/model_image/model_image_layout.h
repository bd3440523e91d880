// Byte layout of the compiled model image: header, item slots and every record, with LE accessors.
//
// The image is one block. Every reference inside it is a 32-bit byte offset from the start of the
// block (0 = none); references of the rule records are tagged, stored as (offset << 4) | 1. Nothing
// in the block is a pointer, so the same bytes are used in memory and in the cache file, on 32-bit
// and 64-bit builds alike. All reads and writes go through the accessors below, which copy bytes
// (no alignment needed) and never touch a byte outside the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tavl::image {

// ---- Header (6,936 bytes at offset 0) -----------------------------------------------------------
namespace header {
constexpr uint32_t kFileVersion = 0;            // 16 UTF-16 characters, NUL-terminated
constexpr uint32_t kFileVersionChars = 16;
constexpr uint32_t kFileVersionStoredChars = 14;  // the FileVersion value's first 14 characters
constexpr uint32_t kTotalSize = 32;             // u32 size of the whole block (= cache file length)
constexpr uint32_t kFirstItem = 36;             // first ImageItem of the item list
constexpr uint32_t kSlotsLow = 40;              // item ids 1-612
constexpr uint32_t kSlotsHigh = 2488;           // item ids 10001-10385
constexpr uint32_t kSlotsMiddle = 4028;         // item ids 613-1327
constexpr uint32_t kUiResDllName = 6888;        // UTF-16 string
constexpr uint32_t kExcDepDllName = 6892;       // UTF-16 string
constexpr uint32_t kCommandBlocks = 6896;       // five CommandBlock references, in CommandPoint order
constexpr uint32_t kDeviceFontCount = 6916;
constexpr uint32_t kDeviceFontTable = 6920;
constexpr uint32_t kCartridgeFontCount = 6924;
constexpr uint32_t kCartridgeFontTable = 6928;
constexpr uint32_t kFirstExclusive = 6932;
constexpr uint32_t kSize = 6936;
}  // namespace header

static_assert(header::kSlotsLow + 612 * 4 == header::kSlotsHigh);
static_assert(header::kSlotsHigh + 385 * 4 == header::kSlotsMiddle);
static_assert(header::kSlotsMiddle + 715 * 4 == header::kUiResDllName);
static_assert(header::kFirstExclusive + 4 == header::kSize);

// The five job points of the header's command blocks, in header order.
enum class CommandPoint : uint32_t { JobStart = 0, JobEnd, DocReset, PageStart, PageEnd };
constexpr uint32_t kCommandPointCount = 5;
constexpr uint32_t CommandBlockField(CommandPoint point) {
    return header::kCommandBlocks + 4 * static_cast<uint32_t>(point);
}
static_assert(CommandBlockField(CommandPoint::PageEnd) + 4 == header::kDeviceFontCount);

// The number of header slots (612 + 385 + 715).
constexpr uint32_t kItemSlotCount = 1712;

// Header offset of the slot of an item id, or 0 when the id has no slot (found by walking the list).
constexpr uint32_t ItemSlotOffset(uint32_t itemId) {
    if (itemId >= 1 && itemId <= 612) return 36 + 4 * itemId;
    if (itemId >= 10001 && itemId <= 10385) return 4 * itemId - 37516;
    if (itemId >= 613 && itemId <= 1327) return 4 * itemId + 1576;
    return 0;
}
static_assert(ItemSlotOffset(1) == header::kSlotsLow);
static_assert(ItemSlotOffset(612) + 4 == header::kSlotsHigh);
static_assert(ItemSlotOffset(10001) == header::kSlotsHigh);
static_assert(ItemSlotOffset(10385) + 4 == header::kSlotsMiddle);
static_assert(ItemSlotOffset(613) == header::kSlotsMiddle);
static_assert(ItemSlotOffset(1327) == 6884);
static_assert(ItemSlotOffset(0) == 0 && ItemSlotOffset(1328) == 0 && ItemSlotOffset(10000) == 0);

// ---- Item kinds ---------------------------------------------------------------------------------
namespace kind {
constexpr uint16_t kPickOne = 0x0001;
constexpr uint16_t kPickMany = 0x0002;
constexpr uint16_t kBoolean = 0x0004;
constexpr uint16_t kNumeric = 0x0008;
constexpr uint16_t kString = 0x0010;
constexpr uint16_t kPickPage = 0x0101;
constexpr uint16_t kPickSlot = 0x0201;
constexpr uint16_t kFontTable = 0x0401;
constexpr uint16_t kIdentity = 0x1000;
constexpr uint16_t kTypeUnknown = 0x2000;
// The kind without the Identity and TypeUnknown bits: what selects the value block's form.
constexpr uint16_t kBlockMask = 0xCFFF;
}  // namespace kind

// ---- Records (offsets within each record) -------------------------------------------------------
// ImageItem, 28 bytes.
namespace item {
constexpr uint32_t kNext = 0;
constexpr uint32_t kOptionKey = 4;      // u16
constexpr uint32_t kVariant = 6;        // i16; Identity items: the option key whose values it shares
constexpr uint32_t kItemId = 8;         // u16 setting id
constexpr uint32_t kKind = 10;          // u16 ItemKind
constexpr uint32_t kDefaultIndex = 12;  // u16 (kinds with bit 0x01)
constexpr uint32_t kReserved = 14;      // u16 0
constexpr uint32_t kCommandPair = 16;   // OptionCommandPair
constexpr uint32_t kRules = 20;         // ExclusiveRecord of the same option key
constexpr uint32_t kValueBlock = 24;
constexpr uint32_t kSize = 28;
}  // namespace item
static_assert(item::kValueBlock + 4 == item::kSize);

// The first 12 bytes of every ImageOption; the list kinds add their fields after them.
namespace option {
constexpr uint32_t kNext = 0;
constexpr uint32_t kValueId = 4;   // u16
constexpr uint32_t kReserved = 6;  // u16 0
constexpr uint32_t kCommand = 8;   // ANSI string or none
constexpr uint32_t kSize = 12;     // PickOne, PickMany
// PickPage (24 bytes)
constexpr uint32_t kPageWidth = 12;
constexpr uint32_t kPageHeight = 16;
constexpr uint32_t kPageAreas = 20;  // list of PageAreaRecord
constexpr uint32_t kPageSize = 24;
// PickSlot (20 bytes)
constexpr uint32_t kSlotPaperCount = 12;
constexpr uint32_t kSlotPapers = 16;  // array of count u16 value ids
constexpr uint32_t kSlotSize = 20;
// FontTbl (24 bytes)
constexpr uint32_t kFontPairCount = 12;
constexpr uint32_t kFontFirstStrings = 16;   // array of count string references
constexpr uint32_t kFontSecondStrings = 20;  // array of count string references
constexpr uint32_t kFontSize = 24;
}  // namespace option
static_assert(option::kPageAreas + 4 == option::kPageSize);
static_assert(option::kSlotPapers + 4 == option::kSlotSize);
static_assert(option::kFontSecondStrings + 4 == option::kFontSize);

// Option node size of a list kind (kind & kBlockMask), 0 for kinds without an option list.
constexpr uint32_t OptionNodeSize(uint16_t itemKind) {
    switch (itemKind & kind::kBlockMask) {
        case kind::kPickOne:
        case kind::kPickMany: return option::kSize;
        case kind::kPickPage: return option::kPageSize;
        case kind::kPickSlot: return option::kSlotSize;
        case kind::kFontTable: return option::kFontSize;
        default: return 0;
    }
}

// PageAreaRecord, 36 bytes.
namespace page_area {
constexpr uint32_t kNext = 0;
constexpr uint32_t kFirstValue = 4;           // u16 value id or number
constexpr uint32_t kSecondValue = 6;          // u16 value id
constexpr uint32_t kConditionKey = 8;         // u16 option key, 0 = none
constexpr uint32_t kConditionValue = 10;      // u16
constexpr uint32_t kAreas = 12;               // four u32
constexpr uint32_t kFurther = 28;             // two u32
constexpr uint32_t kSize = 36;
}  // namespace page_area
static_assert(page_area::kFurther + 8 == page_area::kSize);

// BooleanBlock, 12 bytes.
namespace boolean_block {
constexpr uint32_t kDefault = 0;  // u32 1 True, 0 False
constexpr uint32_t kTrueCommand = 4;
constexpr uint32_t kFalseCommand = 8;
constexpr uint32_t kSize = 12;
}  // namespace boolean_block

// NumericBlock, 24 bytes.
namespace numeric_block {
constexpr uint32_t kUnitLabel = 0;  // u16 text resource id of the unit label
constexpr uint32_t kEditWidth = 2;  // u16
constexpr uint32_t kScale = 4;      // u16 power of ten
constexpr uint32_t kExtra = 6;      // three u16: sixth to eighth numbers
constexpr uint32_t kDefault = 12;   // u32
constexpr uint32_t kMinimum = 16;   // u32
constexpr uint32_t kMaximum = 20;   // u32
constexpr uint32_t kSize = 24;
}  // namespace numeric_block
static_assert(numeric_block::kExtra + 6 == numeric_block::kDefault);

// StringBlock, 8 bytes.
namespace string_block {
constexpr uint32_t kDefaultValueId = 0;  // u16
constexpr uint32_t kMaxLength = 2;       // u16
constexpr uint32_t kCharacterSet = 4;    // u16
constexpr uint32_t kDisplay = 6;         // u16
constexpr uint32_t kSize = 8;
}  // namespace string_block

// OptionCommandPair, 8 bytes.
namespace command_pair {
constexpr uint32_t kFirst = 0;
constexpr uint32_t kSecond = 4;
constexpr uint32_t kSize = 8;
}  // namespace command_pair

// ConditionCode entry {u16 op, u16 arg}; a code ends with {kOpOperator, kOperatorEnd}.
namespace condition {
constexpr uint32_t kOp = 0;
constexpr uint32_t kArg = 2;
constexpr uint32_t kEntrySize = 4;
constexpr uint16_t kOpPushSetting = 1;
constexpr uint16_t kOpPushConstant = 2;
constexpr uint16_t kOpOperator = 3;
constexpr uint16_t kOpCloseMarker = 4;  // parse time only
constexpr uint16_t kOperatorEqual = 1;
constexpr uint16_t kOperatorNotEqual = 2;
constexpr uint16_t kOperatorAnd = 3;
constexpr uint16_t kOperatorOr = 4;
constexpr uint16_t kOperatorNot = 5;
constexpr uint16_t kOperatorGreater = 6;
constexpr uint16_t kOperatorLess = 7;
constexpr uint16_t kOperatorGreaterEqual = 8;
constexpr uint16_t kOperatorLessEqual = 9;
constexpr uint16_t kOperatorEnd = 10;
// Operand depth a valid code stays below.
constexpr uint32_t kMaxDepth = 128;
}  // namespace condition

// ExclusiveRecord, 32 bytes; next is plain (records are contiguous), the rest tagged.
namespace exclusive {
constexpr uint32_t kNext = 0;
constexpr uint32_t kOptionKey = 4;  // u16
constexpr uint32_t kReserved = 6;   // u16 0
constexpr uint32_t kDisableCondition = 8;
constexpr uint32_t kHideCondition = 12;
constexpr uint32_t kOptionRules = 16;
constexpr uint32_t kAlerts = 20;
constexpr uint32_t kFirstActions = 24;
constexpr uint32_t kSecondActions = 28;
constexpr uint32_t kSize = 32;
}  // namespace exclusive

// OptionRule, 16 bytes (tagged links).
namespace option_rule {
constexpr uint32_t kNext = 0;
constexpr uint32_t kValueId = 4;  // u16
constexpr uint32_t kReserved = 6;
constexpr uint32_t kFirstCondition = 8;
constexpr uint32_t kSecondCondition = 12;
constexpr uint32_t kSize = 16;
}  // namespace option_rule

// ActionRule (a Transact entry), 12 bytes.
namespace action_rule {
constexpr uint32_t kNext = 0;
constexpr uint32_t kCondition = 4;  // none = always
constexpr uint32_t kSets = 8;       // ActionSet list
constexpr uint32_t kSize = 12;
}  // namespace action_rule

// ActionSet (an Action entry), 12 bytes.
namespace action_set {
constexpr uint32_t kNext = 0;
constexpr uint32_t kTargetId = 4;    // u16 item id or page id
constexpr uint32_t kTargetKind = 6;  // u16 0 item, 1 page
constexpr uint32_t kValue = 8;       // u32
constexpr uint32_t kSize = 12;
}  // namespace action_set

// AlertRule, 20 bytes.
namespace alert_rule {
constexpr uint32_t kNext = 0;
constexpr uint32_t kCondition = 4;
constexpr uint32_t kMessageId = 8;  // u16
constexpr uint32_t kIcon = 10;      // u16
constexpr uint32_t kButtons = 12;   // u16
constexpr uint32_t kMode = 14;      // u16
constexpr uint32_t kAlertActions = 16;
constexpr uint32_t kSize = 20;
}  // namespace alert_rule

// AlertActionRule, 16 bytes.
namespace alert_action {
constexpr uint32_t kNext = 0;
constexpr uint32_t kOptionKey = 4;  // u16
constexpr uint32_t kReserved = 6;
constexpr uint32_t kActions = 8;     // ActionRule list
constexpr uint32_t kPageId = 12;     // u16
constexpr uint32_t kControlId = 14;  // u16
constexpr uint32_t kSize = 16;
}  // namespace alert_action

// CommandBlock, 12 bytes: condition (tagged) and two CommandNode lists (plain).
namespace command_block {
constexpr uint32_t kCondition = 0;
constexpr uint32_t kFirstList = 4;   // when the condition holds or there is none
constexpr uint32_t kSecondList = 8;  // otherwise
constexpr uint32_t kSize = 12;
}  // namespace command_block

// CommandNode: next and kind, then the fields of its kind.
namespace command_node {
constexpr uint32_t kNext = 0;
constexpr uint32_t kKind = 4;  // u16
constexpr uint16_t kKindGroup = 1;
constexpr uint16_t kKindString = 2;
constexpr uint16_t kKindNested = 3;
constexpr uint16_t kKindFont = 4;
// GroupType, 12 bytes
constexpr uint32_t kGroupOptionKey = 6;  // u16
constexpr uint32_t kGroupVariant = 8;    // i16
constexpr uint32_t kGroupSize = 12;
// StringType, 16 bytes
constexpr uint32_t kStringLength = 8;  // u32 bytes including the first zero byte
constexpr uint32_t kStringData = 12;
constexpr uint32_t kStringSize = 16;
// nested block, 12 bytes
constexpr uint32_t kNestedBlock = 8;
constexpr uint32_t kNestedSize = 12;
// FontType, 8 bytes
constexpr uint32_t kFontSize = 8;
}  // namespace command_node

// Size of a command node of a kind, 0 for a kind that is never stored.
constexpr uint32_t CommandNodeSize(uint16_t nodeKind) {
    switch (nodeKind) {
        case command_node::kKindGroup: return command_node::kGroupSize;
        case command_node::kKindString: return command_node::kStringSize;
        case command_node::kKindNested: return command_node::kNestedSize;
        case command_node::kKindFont: return command_node::kFontSize;
        default: return 0;
    }
}

// FontRecord, 8 bytes: u32 id and an ANSI name. A font table is an array of record references.
namespace font_record {
constexpr uint32_t kId = 0;
constexpr uint32_t kName = 4;
constexpr uint32_t kSize = 8;
}  // namespace font_record

// ---- References -----------------------------------------------------------------------------------
// Tagged form of a rule reference: (offset << 4) | 1; 0 stays 0 (none).
constexpr uint32_t TagReference(uint32_t offset) { return offset == 0 ? 0 : (offset << 4) | 1; }
// The offset a tagged reference names; 0 for none.
constexpr uint32_t UntagReference(uint32_t tagged) { return tagged >> 4; }
// Whether a stored value has the tagged form (bit 0 set, or 0 for none).
constexpr bool IsTaggedForm(uint32_t value) { return value == 0 || (value & 0xF) == 1; }
// Largest image a tagged reference can address; the builder and the loader refuse larger ones.
constexpr uint32_t kMaxImageSize = 0x0FFFFFFF;
static_assert(UntagReference(TagReference(kMaxImageSize)) == kMaxImageSize);

// ---- Accessors over the block ---------------------------------------------------------------------
// A read-only view of image bytes. Every read is bounds-checked: a field that does not lie wholly
// inside the view reads as 0.
class ConstBytes {
public:
    constexpr ConstBytes() = default;
    constexpr ConstBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }
    // Whether [offset, offset + length) lies inside the view.
    bool Contains(uint64_t offset, uint64_t length) const {
        return offset <= size_ && length <= size_ - offset;
    }
    uint8_t U8(uint64_t offset) const { return Contains(offset, 1) ? data_[offset] : 0; }
    uint16_t U16(uint64_t offset) const {
        if (!Contains(offset, 2)) return 0;
        return static_cast<uint16_t>(data_[offset] | data_[offset + 1] << 8);
    }
    int16_t I16(uint64_t offset) const { return static_cast<int16_t>(U16(offset)); }
    uint32_t U32(uint64_t offset) const {
        if (!Contains(offset, 4)) return 0;
        return static_cast<uint32_t>(data_[offset]) | static_cast<uint32_t>(data_[offset + 1]) << 8 |
               static_cast<uint32_t>(data_[offset + 2]) << 16 |
               static_cast<uint32_t>(data_[offset + 3]) << 24;
    }
    // Length of the NUL-terminated byte string at offset (terminator excluded), or -1 when no
    // terminator lies inside the view.
    int64_t AnsiLength(uint64_t offset) const {
        if (!Contains(offset, 1)) return -1;
        const void* end = std::memchr(data_ + offset, 0, size_ - offset);
        return end ? static_cast<const uint8_t*>(end) - (data_ + offset) : -1;
    }
    // Characters of the NUL-terminated UTF-16 string at offset (terminator excluded), or -1.
    int64_t WideLength(uint64_t offset) const {
        for (uint64_t at = offset; Contains(at, 2); at += 2) {
            if (U16(at) == 0) return static_cast<int64_t>((at - offset) / 2);
        }
        return -1;
    }

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// A writable view of image bytes (the builder's and the parser's). Writes outside the view are
// dropped, so a sizing mistake can never write past the block.
class MutableBytes {
public:
    constexpr MutableBytes() = default;
    constexpr MutableBytes(uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }
    ConstBytes View() const { return ConstBytes(data_, size_); }
    bool Contains(uint64_t offset, uint64_t length) const { return View().Contains(offset, length); }
    void PutU16(uint64_t offset, uint16_t value) const {
        if (!Contains(offset, 2)) return;
        data_[offset] = static_cast<uint8_t>(value);
        data_[offset + 1] = static_cast<uint8_t>(value >> 8);
    }
    void PutU32(uint64_t offset, uint32_t value) const {
        if (!Contains(offset, 4)) return;
        for (int i = 0; i < 4; ++i) data_[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    void PutBytes(uint64_t offset, const void* bytes, size_t length) const {
        if (length == 0 || !Contains(offset, length)) return;
        std::memcpy(data_ + offset, bytes, length);
    }

private:
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// Writes text into the header's FileVersion field: at most its first 14 characters, NUL-terminated.
inline void PutFileVersion(MutableBytes headerBytes, const char16_t* text) {
    for (uint32_t i = 0; i < header::kFileVersionChars; ++i) {
        headerBytes.PutU16(header::kFileVersion + 2 * i, 0);
    }
    for (uint32_t i = 0; text && i < header::kFileVersionStoredChars && text[i]; ++i) {
        headerBytes.PutU16(header::kFileVersion + 2 * i, static_cast<uint16_t>(text[i]));
    }
}

}  // namespace tavl::image
