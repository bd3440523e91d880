// Printing a compiled model image (see summary_print.h).
#include "summary_print.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/model_tables/option_lookup.h"

namespace tavl::summary {

using namespace image;

namespace {

int32_t Signed(uint32_t value) { return static_cast<int32_t>(value); }

const char* KindName(uint16_t itemKind) {
    static const struct {
        uint16_t kind;
        const char* name;
    } kNames[] = {{kind::kPickOne, "PickOne"},   {kind::kPickMany, "PickMany"}, {kind::kBoolean, "Boolean"},
                  {kind::kNumeric, "Numeric"},   {kind::kString, "String"},     {kind::kPickPage, "PickPage"},
                  {kind::kPickSlot, "PickSlot"}, {kind::kFontTable, "FontTbl"}};
    for (const auto& row : kNames) {
        if (row.kind == (itemKind & kind::kBlockMask)) return row.name;
    }
    return "(no value block)";
}

std::string KeyName(uint16_t optionKey) {
    const OptionKeyEntry* entry = FindOptionKey(optionKey);
    return entry ? entry->name : "key " + std::to_string(optionKey);
}

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        char hex[8];
        if (static_cast<unsigned char>(c) < 0x20 || c == '"' || static_cast<unsigned char>(c) >= 0x7F) {
            std::snprintf(hex, sizeof hex, "<%02X>", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void PrintCommandList(const ModelImageView& view, ImageRecord block, int depth);

void PrintCommandNodes(const ModelImageView& view, ImageRecord list, int depth) {
    ForEachInList(view, list, command_node::kNext, LinkForm::Plain, [&](ImageRecord node) {
        std::printf("%*s", 4 + 2 * depth, "");
        switch (node.U16(command_node::kKind)) {
            case command_node::kKindGroup:
                std::printf("group %s variant %d\n", KeyName(node.U16(command_node::kGroupOptionKey)).c_str(),
                            node.I16(command_node::kGroupVariant));
                break;
            case command_node::kKindString:
                std::printf("string %s\n", Quoted(node.Text(command_node::kStringData)).c_str());
                break;
            case command_node::kKindNested:
                std::printf("nested:\n");
                PrintCommandList(view, node.Link(command_node::kNestedBlock), depth + 1);
                break;
            default: std::printf("fonts\n"); break;
        }
        return true;
    });
}

void PrintCommandList(const ModelImageView& view, ImageRecord block, int depth) {
    const bool conditional = block.U32(command_block::kCondition) != 0;
    std::printf("%*s%s\n", 4 + 2 * depth, "", conditional ? "when the condition holds:" : "always:");
    PrintCommandNodes(view, block.Link(command_block::kFirstList), depth + 1);
    if (block.U32(command_block::kSecondList)) {
        std::printf("%*sotherwise:\n", 4 + 2 * depth, "");
        PrintCommandNodes(view, block.Link(command_block::kSecondList), depth + 1);
    }
}

}  // namespace

void PrintItems(const ModelImageView& view) {
    std::printf("\nItems (list order):\n");
    ForEachInList(view, view.FirstItem(), item::kNext, LinkForm::Plain, [&](ImageRecord node) {
        const uint16_t itemKind = node.U16(item::kKind);
        std::printf("  id %u %s: %s%s", node.U16(item::kItemId), KeyName(node.U16(item::kOptionKey)).c_str(),
                    KindName(itemKind), (itemKind & kind::kIdentity) ? " Identity" : "");
        if (itemKind & kind::kIdentity) {
            std::printf(" of %s", KeyName(node.U16(item::kVariant)).c_str());
        } else if (node.I16(item::kVariant) != 0) {
            std::printf(" variant %d", node.I16(item::kVariant));
        }
        if (itemKind & 0x01) std::printf(", default option %u", node.U16(item::kDefaultIndex));
        if (node.U32(item::kRules)) std::printf(", has rules");
        std::printf("\n");
        if (const ImageRecord pair = node.Link(item::kCommandPair)) {
            std::printf("    commands %s %s\n", Quoted(pair.Text(command_pair::kFirst)).c_str(),
                        Quoted(pair.Text(command_pair::kSecond)).c_str());
        }
        const ImageRecord block = node.Link(item::kValueBlock);
        const uint16_t blockKind = itemKind & kind::kBlockMask;
        if (!block) return true;
        if (blockKind == kind::kBoolean) {
            std::printf("    default %u, True %s, False %s\n", block.U32(boolean_block::kDefault),
                        Quoted(block.Text(boolean_block::kTrueCommand)).c_str(),
                        Quoted(block.Text(boolean_block::kFalseCommand)).c_str());
        } else if (blockKind == kind::kNumeric) {
            // The compiler stores the numbers as signed 32-bit values.
            std::printf("    default %d, range %d to %d, width %u, scale %u, unit label %u\n",
                        Signed(block.U32(numeric_block::kDefault)), Signed(block.U32(numeric_block::kMinimum)),
                        Signed(block.U32(numeric_block::kMaximum)), block.U16(numeric_block::kEditWidth),
                        block.U16(numeric_block::kScale), block.U16(numeric_block::kUnitLabel));
        } else if (blockKind == kind::kString) {
            std::printf("    default value %u, max length %u, character set 0x%X, display 0x%X\n",
                        block.U16(string_block::kDefaultValueId), block.U16(string_block::kMaxLength),
                        block.U16(string_block::kCharacterSet), block.U16(string_block::kDisplay));
        } else {
            ForEachInList(view, block, option::kNext, LinkForm::Plain, [&](ImageRecord option) {
                std::printf("    option value %u %s", option.U16(option::kValueId),
                            Quoted(option.Text(option::kCommand)).c_str());
                if (blockKind == kind::kPickPage) {
                    uint32_t areas = 0;
                    ForEachInList(view, option.Link(option::kPageAreas), page_area::kNext, LinkForm::Plain,
                                  [&](ImageRecord) { return ++areas, true; });
                    std::printf(" size %ux%u, %u areas", option.U32(option::kPageWidth),
                                option.U32(option::kPageHeight), areas);
                } else if (blockKind == kind::kPickSlot) {
                    std::printf(" %u papers", option.U32(option::kSlotPaperCount));
                } else if (blockKind == kind::kFontTable) {
                    std::printf(" %u font pairs", option.U32(option::kFontPairCount));
                }
                std::printf("\n");
                return true;
            });
        }
        return true;
    });
}

void PrintRules(const ParseState& state, const ModelImageView& view) {
    std::printf("\nRules: %zu Judge, %zu Item, %zu Action, %zu Transact, %zu AlertAction, %zu Alert\n",
                state.judges.size(), state.itemRules.size(), state.actionRules.size(), state.transactRules.size(),
                state.alertActionRules.size(), state.alertRules.size());
    std::printf("Exclusive records:\n");
    ForEachInList(view, view.FirstExclusive(), exclusive::kNext, LinkForm::Plain, [&](ImageRecord record) {
        static const struct {
            uint32_t field;
            const char* name;
        } kFields[] = {{exclusive::kDisableCondition, "disable"}, {exclusive::kHideCondition, "hide"},
                       {exclusive::kOptionRules, "option rules"},   {exclusive::kAlerts, "alerts"},
                       {exclusive::kFirstActions, "actions 1"},     {exclusive::kSecondActions, "actions 2"}};
        std::printf("  %s:", KeyName(record.U16(exclusive::kOptionKey)).c_str());
        for (const auto& f : kFields) {
            if (record.U32(f.field)) std::printf(" [%s]", f.name);
        }
        std::printf("\n");
        return true;
    });
}

void PrintTemplates(const ModelImageView& view) {
    static const char* const kPoints[] = {"JobStart", "JobEnd", "DocReset", "PageStart", "PageEnd"};
    std::printf("\nCommand templates:\n");
    for (uint32_t point = 0; point < kCommandPointCount; ++point) {
        const ImageRecord block = view.CommandBlock(static_cast<CommandPoint>(point));
        if (!block) continue;
        std::printf("  %s\n", kPoints[point]);
        PrintCommandList(view, block, 0);
    }
    std::printf("\nFonts: %u device, %u cartridge\n", view.DeviceFontCount(), view.CartridgeFontCount());
    for (uint32_t i = 0; view.DeviceFont(i); ++i) {
        std::printf("  device %u %s\n", view.DeviceFont(i).U32(font_record::kId),
                    Quoted(view.DeviceFont(i).Text(font_record::kName)).c_str());
    }
    for (uint32_t i = 0; view.CartridgeFont(i); ++i) {
        std::printf("  cartridge %u %s\n", view.CartridgeFont(i).U32(font_record::kId),
                    Quoted(view.CartridgeFont(i).Text(font_record::kName)).c_str());
    }
}


}  // namespace tavl::summary
