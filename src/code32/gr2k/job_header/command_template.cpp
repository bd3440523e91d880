// The command-template walk and the option-command node.
#include "gr2k/job_header/command_template.h"

#include <cstdint>

#include "common/context/printer_context.h"
#include "common/rules/condition_eval.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "gr2k/job_header/font_lines.h"
#include "gr2k/job_header/option_command.h"
#include "gr2k/job_header/special_options.h"
#include "gr2k/job_header/value_type_handlers.h"
#include "gr2k/variants/option_command_lookup.h"

namespace tavl::gr {
namespace {

namespace node_field = image::command_node;

// The largest text a template may make: its packet's length field and buffer must hold it.
constexpr uint64_t kMaxTemplateBytes = UINT32_MAX - 16;

// One expansion: the sink and a budget of nodes for the whole walk. The image is outside input,
// so a list that loops or templates that nest into each other must end: every node visited costs
// one step of a budget no sound image exhausts (each node takes at least 4 bytes of the image),
// and nesting stops at kMaxTemplateDepth.
class TemplateWalk {
public:
    TemplateWalk(PrinterContext* context, ImageRecord root, TextSink& sink)
        : context_(context), sink_(sink), stepsLeft_(ModelImageView(root.Bytes()).MaxListSteps()) {}

    int Expand(ImageRecord templateRecord, int depth) {
        if (depth > kMaxTemplateDepth) return kTemplateFailed;
        const ImageRecord condition = templateRecord.TaggedLink(image::command_block::kCondition);
        const bool first = !condition || EvaluateCondition(condition, context_) != 0;
        ImageRecord node = templateRecord.Link(first ? image::command_block::kFirstList : image::command_block::kSecondList);
        for (; node; node = node.Link(node_field::kNext)) {
            if (stepsLeft_ == 0) return kTemplateFailed;
            --stepsLeft_;
            if (WriteNode(node, depth) < 0) return kTemplateFailed;
        }
        return 0;
    }

private:
    int WriteNode(ImageRecord node, int depth) {
        switch (node.U16(node_field::kKind)) {
            case node_field::kKindGroup: return FormatOptionCommand(context_, node, sink_);
            case node_field::kKindString: return WriteLiteral(node);
            case node_field::kKindNested: return Expand(node.Link(node_field::kNestedBlock), depth + 1);
            case node_field::kKindFont: WriteDeviceFontIds(context_, sink_); return 0;
            default: return kTemplateFailed;
        }
    }

    // The literal's bytes without its terminating zero; a text that runs off the image fails.
    int WriteLiteral(ImageRecord node) {
        const uint32_t length = node.U32(node_field::kStringLength);
        if (length <= 1) return 0;
        const uint32_t data = node.U32(node_field::kStringData);
        if (!node.Bytes().Contains(data, length - 1)) return kTemplateFailed;
        sink_.Append(std::string_view(reinterpret_cast<const char*>(node.Bytes().Data() + data), length - 1));
        return 0;
    }

    PrinterContext* context_;
    TextSink& sink_;
    uint32_t stepsLeft_;
};

}  // namespace

int FormatOptionCommand(PrinterContext* context, ImageRecord node, TextSink& sink) {
    const SettingItem* item = FindSettingItemByKey(context, node.U16(node_field::kGroupOptionKey));
    const ImageRecord record =
        FindImageItemByKeyAndVariant(node.U16(node_field::kGroupOptionKey), node.I16(node_field::kGroupVariant), context);
    if (!item || !record) return kTemplateFailed;
    const OptionCommand command{context, item, ReadItemOptionValue(context, item), record};
    if (item->specialCode != 0 && WriteSpecialOption(command, sink)) return 0;
    const uint16_t type = ValueTypeOf(command);
    if (type & kValueTypeNoOutputBit) return 0;
    if (const ValueTypeHandler* handler = FindValueTypeHandler(type)) handler->write(command, sink);
    if ((type & static_cast<uint16_t>(~kValueTypeIgnoredBit)) == kValueTypeFontTable &&
        !OptionCommandText(command, command.optionValue).empty()) {
        WriteFontSubstitutionTable(context, sink);
    }
    return 0;
}

int ExpandCommandTemplate(PrinterContext* context, ImageRecord templateRecord, BOOL fill, char* buffer,
                          DWORD* size) {
    if (!size) return kTemplateFailed;
    const bool filling = fill && buffer;
    TextSink sink = filling ? TextSink(buffer, *size) : TextSink();
    const int result = templateRecord ? TemplateWalk(context, templateRecord, sink).Expand(templateRecord, 0) : 0;
    sink.Terminate();
    if (result < 0 || sink.Count() > kMaxTemplateBytes || !sink.Fits()) return kTemplateFailed;
    *size = static_cast<DWORD>(sink.Count());
    return filling ? 1 : (sink.Count() > 0 ? 1 : 0);
}

}  // namespace tavl::gr
