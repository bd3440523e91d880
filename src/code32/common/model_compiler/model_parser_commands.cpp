// CommandGroup lines: the command templates of the job points, with conditional parts and Else branches.
#include <cstring>
#include <string>

#include "common/model_compiler/model_parser_helpers.h"
#include "common/model_compiler/model_parser_names.h"
#include "common/model_compiler/model_parser_rule_names.h"

namespace tavl {
namespace {

// Conditional command blocks may nest this deep; deeper blocks are left out.
constexpr int kMaxCommandBlockDepth = 32;

// Header order of the job points JobStart 1, JobEnd 2, PageStart 3, PageEnd 4, DocReset 5.
constexpr image::CommandPoint kJobPointFields[] = {
    image::CommandPoint::JobStart, image::CommandPoint::JobEnd, image::CommandPoint::PageStart,
    image::CommandPoint::PageEnd, image::CommandPoint::DocReset,
};

enum : uint32_t { kEntryCommand = 1, kEntryType = 2 };
enum : uint32_t { kTypeGroup = 1, kTypeString = 2, kTypeFont = 4 };

// Reads a word as a copy; a '}' that ended it is put back, so that it still ends the list.
std::string ReadWordKeepingBrace(TokenBuffer& value, char* terminator) {
    const char* word = ReadValueWord(value, terminator);
    std::string copy = word != nullptr ? word : "";
    if (*terminator == '}') value.text[--value.cursor] = '}';
    return copy;
}

class CommandBlockParser {
public:
    CommandBlockParser(const ParseState& state, TokenBuffer& value) : state_(state), value_(value) {}

    // Reads a block's entries up to its '}'; null when both of its lists are empty.
    std::unique_ptr<ParsedCommandBlock> ParseCommandBlock(bool conditional, int depth) {
        auto block = std::make_unique<ParsedCommandBlock>();
        ReadEntries(block->first, depth);
        if (conditional) ReadElse(*block, depth);
        if (block->first.empty() && block->second.empty()) return nullptr;
        return block;
    }

private:
    void ReadEntries(std::vector<ParsedCommandNode>& list, int depth) {
        for (;;) {
            // '}' ends the list, an empty one too.
            if (SkipBlanksAndNewlines(value_) == '}') {
                ++value_.cursor;
                return;
            }
            char terminator = '\0';
            const std::string word = ReadWordKeepingBrace(value_, &terminator);
            const uint32_t kind = LookupValueName(CommandEntryKindNames(), word.c_str());
            if (kind == 0 || !SkipPastCharUnlessEnded(value_, terminator, ':')) return;
            std::optional<ParsedCommandNode> node =
                kind == kEntryCommand ? ParseConditionalCommand(depth) : ParseCommandType();
            if (node) list.push_back(std::move(*node));
            if (SkipBlanksAndNewlines(value_) == '\0') return;
        }
    }

    // After a conditional block's first list: "ElseIf: <Judge> { ... }" or "Else { ... }".
    void ReadElse(ParsedCommandBlock& block, int depth) {
        SkipBlanksAndNewlines(value_);
        const char* rest = value_.Rest();
        if (std::strncmp(rest, "ElseIf", 6) == 0) {
            size_t at = 6;
            while (IsCharOfClass(rest[at], kCharBlank | kCharNewline)) ++at;
            if (rest[at] != ':') return;
            value_.cursor += at + 1;
            if (std::optional<ParsedCommandNode> node = ParseConditionalCommand(depth)) {
                block.second.push_back(std::move(*node));
            }
        } else if (std::strncmp(rest, "Else", 4) == 0) {
            value_.cursor += 4;
            if (SkipPastChar(value_, '{')) ReadEntries(block.second, depth);
        }
    }

    // "<Judge> { ... }": a nested block under that condition.
    std::optional<ParsedCommandNode> ParseConditionalCommand(int depth) {
        char terminator = '\0';
        const std::string word = ReadWordKeepingBrace(value_, &terminator);
        const RuleReference condition = ReadRuleReferenceOfKind(state_, word.c_str(), kReferenceJudge);
        if (!SkipPastCharUnlessEnded(value_, terminator, '{')) return std::nullopt;
        if (depth + 1 > kMaxCommandBlockDepth) return std::nullopt;
        std::unique_ptr<ParsedCommandBlock> nested = ParseCommandBlock(true, depth + 1);
        if (nested == nullptr) return std::nullopt;
        nested->condition = condition;
        ParsedCommandNode node;
        node.kind = kCommandNested;
        node.nested = std::move(nested);
        return node;
    }

    // "GroupType <key name> [<number>]", "StringType <number>" or "FontType".
    std::optional<ParsedCommandNode> ParseCommandType() {
        char terminator = '\0';
        const std::string type = ReadWordKeepingBrace(value_, &terminator);
        ParsedCommandNode node;
        switch (LookupValueName(CommandTypeNames(), type.c_str())) {
            case kTypeGroup: {
                const std::string name = ReadWordKeepingBrace(value_, &terminator);
                const OptionKeyEntry* key = FindOptionKeyByName(name.c_str());
                if (key == nullptr) {
                    SkipRestOfLine(terminator);
                    return std::nullopt;
                }
                node.kind = kCommandGroupType;
                node.optionKey = key->optionKey;
                node.number = static_cast<int16_t>(ReadNumberOnLine(terminator));
                return node;
            }
            case kTypeString: {
                const std::string word = ReadWordKeepingBrace(value_, &terminator);
                node.kind = kCommandStringType;
                node.stringNumber = static_cast<uint32_t>(ParseRuleNumber(word.c_str()));
                if (node.stringNumber == 0) return std::nullopt;
                return node;
            }
            case kTypeFont:
                node.kind = kCommandFontType;
                return node;
            default:
                return std::nullopt;
        }
    }

    // The signed number that follows on the line of the word read last; 0 when the line ends.
    int32_t ReadNumberOnLine(char terminator) {
        if (IsCharOfClass(terminator, kCharNewline) || terminator == '\0') return 0;
        while (IsCharOfClass(value_.Current(), kCharBlank)) ++value_.cursor;
        size_t used = 0;
        const int32_t number = ParseSignedDecimal(value_.Rest(), &used);
        value_.cursor += used;
        return number;
    }

    void SkipRestOfLine(char terminator) {
        if (IsCharOfClass(terminator, kCharNewline)) return;
        while (value_.Current() != '\0' && !IsCharOfClass(value_.Current(), kCharNewline)) ++value_.cursor;
    }

    const ParseState& state_;
    TokenBuffer& value_;
};

}  // namespace

bool ParseCommandGroupLine(ParseState& state, LineTokens& tokens) {
    TokenBuffer& value = tokens.value;
    if (value.text.empty()) return true;
    value.cursor = 0;
    char terminator = '\0';
    const uint32_t point = LookupValueName(JobPointNames(), ReadValueWord(value, &terminator));
    if (point == 0 || point > std::size(kJobPointFields)) return true;
    if (!SkipPastCharUnlessEnded(value, terminator, '{')) return true;
    CommandBlockParser parser(state, value);
    state.commandBlocks[static_cast<size_t>(kJobPointFields[point - 1])] = parser.ParseCommandBlock(false, 0);
    return true;
}

}  // namespace tavl
