// libFuzzer target of the model description compiler: any bytes are compiled as a description file,
// and the records it yields are walked, so that a fault in the lexer or a line handler shows under ASan.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/model_compiler/model_description_file.h"
#include "common/model_compiler/model_lexer.h"

namespace {

using namespace tavl;

volatile size_t g_sink;

void WalkBlock(const ParsedCommandBlock* block) {
    if (block == nullptr) return;
    for (const auto* list : {&block->first, &block->second}) {
        for (const ParsedCommandNode& node : *list) {
            g_sink = g_sink + node.kind + node.stringNumber;
            WalkBlock(node.nested.get());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DescriptionReader reader(data, size);
    std::unique_ptr<ParseState> state = ParseModelDescriptionFrom(reader);
    if (state == nullptr) return 0;
    for (const auto& item : state->items) {
        for (const ParsedOption& option : item->values->options) {
            g_sink = g_sink + option.valueId + option.areas.size() + option.papers.size() + option.pairs.size();
        }
    }
    for (const JudgeRecord& judge : state->judges) g_sink = g_sink + judge.code.back().arg;
    for (const auto& block : state->commandBlocks) WalkBlock(block.get());
    return 0;
}
