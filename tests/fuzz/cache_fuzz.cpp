// libFuzzer target of the image cache loader: any bytes are validated, and an image that passes is
// walked end to end through the read API, so that a read outside the block shows under ASan.
#include <cstdint>
#include <cstring>
#include <memory>

#include "common/model_image/model_image.h"
#include "common/model_image/model_image_validation.h"

namespace {

using namespace tavl;
using namespace tavl::image;

volatile size_t g_sink;

void Touch(std::string_view text) { g_sink = g_sink + text.size() + (text.empty() ? 0 : text.back()); }

void WalkCondition(ImageRecord code) {
    for (uint32_t at = 0; code && code.Bytes().Contains(uint64_t{code.Offset()} + at, 4); at += 4) {
        if (code.U16(at) == condition::kOpOperator && code.U16(at + 2) == condition::kOperatorEnd) return;
    }
}

void WalkActions(const ModelImageView& view, ImageRecord list) {
    ForEachInList(view, list, action_rule::kNext, LinkForm::Tagged, [&](ImageRecord rule) {
        WalkCondition(rule.TaggedLink(action_rule::kCondition));
        ForEachInList(view, rule.TaggedLink(action_rule::kSets), action_set::kNext, LinkForm::Tagged,
                      [](ImageRecord set) { return g_sink = set.U32(action_set::kValue), true; });
        return true;
    });
}

void WalkBlock(const ModelImageView& view, ImageRecord block, int depth) {
    if (!block || depth > 64) return;
    WalkCondition(block.TaggedLink(command_block::kCondition));
    for (const uint32_t field : {command_block::kFirstList, command_block::kSecondList}) {
        ForEachInList(view, block.Link(field), command_node::kNext, LinkForm::Plain, [&](ImageRecord node) {
            if (node.U16(command_node::kKind) == command_node::kKindString) {
                Touch(node.Text(command_node::kStringData));
            } else if (node.U16(command_node::kKind) == command_node::kKindNested) {
                WalkBlock(view, node.Link(command_node::kNestedBlock), depth + 1);
            }
            return true;
        });
    }
}

void WalkImage(const ModelImageView& view) {
    for (const char16_t* name : {view.UiResDllName(), view.ExcDepDllName()}) {
        for (const char16_t* c = name; c && *c; ++c) g_sink = g_sink + *c;
    }
    ForEachInList(view, view.FirstItem(), item::kNext, LinkForm::Plain, [&](ImageRecord item) {
        Touch(item.Link(item::kCommandPair).Text(command_pair::kFirst));
        Touch(item.Link(item::kCommandPair).Text(command_pair::kSecond));
        const uint16_t kind = item.U16(item::kKind) & kind::kBlockMask;
        const ImageRecord block = item.Link(item::kValueBlock);
        if (kind == kind::kBoolean) {
            Touch(block.Text(boolean_block::kTrueCommand));
            Touch(block.Text(boolean_block::kFalseCommand));
        } else if (OptionNodeSize(kind) != 0) {
            ForEachInList(view, block, option::kNext, LinkForm::Plain, [&](ImageRecord option) {
                Touch(option.Text(option::kCommand));
                if (kind == kind::kFontTable) {
                    for (uint32_t i = 0; i < option.U32(option::kFontPairCount); ++i) {
                        Touch(option.Link(option::kFontFirstStrings).Text(4 * i));
                        Touch(option.Link(option::kFontSecondStrings).Text(4 * i));
                    }
                }
                return true;
            });
        }
        return true;
    });
    ForEachInList(view, view.FirstExclusive(), exclusive::kNext, LinkForm::Plain, [&](ImageRecord record) {
        WalkCondition(record.TaggedLink(exclusive::kDisableCondition));
        WalkActions(view, record.TaggedLink(exclusive::kFirstActions));
        ForEachInList(view, record.TaggedLink(exclusive::kAlerts), alert_rule::kNext, LinkForm::Tagged, [&](ImageRecord alert) {
            ForEachInList(view, alert.TaggedLink(alert_rule::kAlertActions), alert_action::kNext, LinkForm::Tagged,
                          [&](ImageRecord action) { return WalkActions(view, action.TaggedLink(alert_action::kActions)), true; });
            return true;
        });
        return true;
    });
    for (uint32_t point = 0; point < kCommandPointCount; ++point) {
        WalkBlock(view, view.CommandBlock(static_cast<CommandPoint>(point)), 0);
    }
    for (uint32_t i = 0; i < view.DeviceFontCount() && view.DeviceFont(i); ++i) Touch(view.DeviceFont(i).Text(font_record::kName));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A heap copy of exactly the input's size, as the loader reads the file.
    std::unique_ptr<uint8_t[]> block(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(block.get(), data, size);
    const ConstBytes bytes(block.get(), size);
    if (ValidateModelImage(bytes)) WalkImage(ModelImageView(bytes));
    return 0;
}
