// Evaluation of a compiled ConditionCode on the context's condition stack.
#include "common/rules/condition_eval.h"

#include <optional>

#include "common/context/printer_context.h"
#include "common/rules/rules_steps.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

using namespace image::condition;

// The part of the context's condition stack one evaluation owns: it may push up to the stack's
// capacity and pop only what it pushed itself, and it puts the depth back as it found it, so a
// code that stops early (or is damaged) leaves nothing behind for the next evaluation.
class ConditionFrame {
public:
    explicit ConditionFrame(ContextWorkArea* work) : work_(work) {
        if (work_ && work_->conditionStack && work_->conditionDepth >= 0 &&
            static_cast<size_t>(work_->conditionDepth) <= kConditionStackEntries) {
            base_ = work_->conditionDepth;
            usable_ = true;
        }
    }
    ~ConditionFrame() {
        if (usable_) work_->conditionDepth = base_;
    }
    ConditionFrame(const ConditionFrame&) = delete;
    ConditionFrame& operator=(const ConditionFrame&) = delete;

    bool Usable() const { return usable_; }
    bool Push(int32_t value) {
        if (static_cast<size_t>(work_->conditionDepth) >= kConditionStackEntries) return false;
        work_->conditionStack[work_->conditionDepth++] = value;
        return true;
    }
    std::optional<int32_t> Pop() {
        if (work_->conditionDepth <= base_) return std::nullopt;
        return work_->conditionStack[--work_->conditionDepth];
    }

private:
    ContextWorkArea* work_;
    int16_t base_ = 0;
    bool usable_ = false;
};

constexpr bool IsTextValueType(uint8_t type) {
    return type == 7 || type == 8 || type == 10 || type == 11 || type == 13 || type == 14 || type == 15;
}

// The length in characters of a text setting, read into a buffer of the field's size in characters.
int32_t ReadTextLength(PrinterContext* context, const SettingItem* row) {
    const size_t capacity = GetTypeWordSize(row->typeWord);
    MemoryBlock<WCHAR[]> buffer = AllocArrayBlock<WCHAR>(capacity);
    if (!buffer || !GetItemText(context, row, buffer.get(), capacity)) return 0;
    return static_cast<int32_t>(WideLength(buffer.get()));
}

// The value a condition reads for a setting; nullopt for an id without a SettingItem.
std::optional<int32_t> ReadConditionValue(PrinterContext* context, uint16_t id) {
    const SettingItem* row = FindSettingItem(context, id);
    if (!row) return std::nullopt;
    if (id >= 639 && id <= 830) return ComputeVirtualItem(context, id);
    if (id >= 1094 && id <= 1253) return ComputeModelVirtualItem(context, id);
    if (IsTextValueType(GetTypeWordValueType(row->typeWord))) return ReadTextLength(context, row);
    return static_cast<int32_t>(GetItemOptionValue(context, id));
}

// One operator over its operands; the comparisons look at the 32-bit values as unsigned numbers.
using BinaryOperator = bool (*)(uint32_t left, uint32_t right);
struct OperatorRow {
    uint16_t code;
    BinaryOperator apply;
};
constexpr OperatorRow kBinaryOperators[] = {
    {kOperatorEqual, [](uint32_t l, uint32_t r) { return l == r; }},
    {kOperatorNotEqual, [](uint32_t l, uint32_t r) { return l != r; }},
    {kOperatorAnd, [](uint32_t l, uint32_t r) { return l != 0 && r != 0; }},
    {kOperatorOr, [](uint32_t l, uint32_t r) { return l != 0 || r != 0; }},
    {kOperatorGreater, [](uint32_t l, uint32_t r) { return l > r; }},
    {kOperatorLess, [](uint32_t l, uint32_t r) { return l < r; }},
    {kOperatorGreaterEqual, [](uint32_t l, uint32_t r) { return l >= r; }},
    {kOperatorLessEqual, [](uint32_t l, uint32_t r) { return l <= r; }},
};

const OperatorRow* FindBinaryOperator(uint16_t code) {
    for (const OperatorRow& row : kBinaryOperators) {
        if (row.code == code) return &row;
    }
    return nullptr;
}

// Outcome of one operator record: keep going, the code's value, or a malformed code.
enum class Step { Continue, End, Fail };

Step ApplyOperator(ConditionFrame& frame, uint16_t code, int32_t& result) {
    if (code == kOperatorEnd) {
        const std::optional<int32_t> value = frame.Pop();
        if (!value) return Step::Fail;
        result = *value;
        return Step::End;
    }
    if (code == kOperatorNot) {
        const std::optional<int32_t> value = frame.Pop();
        if (!value) return Step::Fail;
        return frame.Push(*value == 0 ? 1 : 0) ? Step::Continue : Step::Fail;
    }
    const OperatorRow* row = FindBinaryOperator(code);
    if (!row) return Step::Continue;  // an unknown operator is stepped over
    const std::optional<int32_t> right = frame.Pop();
    const std::optional<int32_t> left = frame.Pop();
    if (!right || !left) return Step::Fail;
    const bool holds = row->apply(static_cast<uint32_t>(*left), static_cast<uint32_t>(*right));
    return frame.Push(holds ? 1 : 0) ? Step::Continue : Step::Fail;
}

}  // namespace

int32_t EvaluateCondition(ImageRecord code, PrinterContext* context) {
    if (!code || !context) return 0;
    ConditionFrame frame(context->workArea);
    if (!frame.Usable()) return 0;

    // Conditions often test one setting twice in a row; the last read is kept for that.
    uint16_t lastId = 0;
    int32_t lastValue = 0;
    const image::ConstBytes bytes = code.Bytes();
    for (uint64_t at = code.Offset(); bytes.Contains(at, kEntrySize); at += kEntrySize) {
        const uint16_t op = bytes.U16(at + kOp);
        const uint16_t arg = bytes.U16(at + kArg);
        int32_t result = 0;
        switch (op) {
            case kOpPushSetting: {
                if (arg != lastId) {
                    const std::optional<int32_t> value = ReadConditionValue(context, arg);
                    if (!value) return 0;
                    lastId = arg;
                    lastValue = *value;
                }
                if (!frame.Push(lastValue)) return 0;
                break;
            }
            case kOpPushConstant:
                if (!frame.Push(arg)) return 0;
                break;
            case kOpOperator:
                switch (ApplyOperator(frame, arg, result)) {
                    case Step::Continue: break;
                    case Step::End: return result;
                    case Step::Fail: return 0;
                }
                break;
            default:
                break;  // other records are stepped over
        }
    }
    return 0;  // ran off the image without an end record
}

}  // namespace tavl
