// Compiling Judge expressions into postfix ConditionCode and checking the result.
#include "common/model_compiler/judge_expression.h"

#include <string_view>

#include "common/model_compiler/model_lexer_scan.h"
#include "common/model_compiler/model_parser_rule_names.h"
#include "common/model_tables/option_lookup.h"

namespace tavl {
namespace {

struct OperatorRow {
    std::string_view text;
    uint16_t code;
};

constexpr OperatorRow kOperators[] = {
    {"==", kOperatorEqual},   {"!=", kOperatorNotEqual}, {"&&", kOperatorAnd},
    {"||", kOperatorOr},      {"!", kOperatorNot},       {">", kOperatorGreater},
    {"<", kOperatorLess},     {">=", kOperatorGreaterEqual}, {"<=", kOperatorLessEqual},
};

constexpr std::string_view kOperatorCharacters = "=!&|><";
constexpr std::string_view kBrackets = "(){}";

bool IsOperatorChar(char c) { return c != '\0' && kOperatorCharacters.find(c) != std::string_view::npos; }

// How one (possibly nested) part of an expression ended.
enum class PartEnd { Closed, Ended, Failed };

class ExpressionCompiler {
public:
    ExpressionCompiler(const ParseState& state, TokenBuffer& token) : state_(state), token_(token) {}

    PartEnd CompilePart(ConditionCode& out, int depth) {
        uint16_t pending = 0;
        const auto flushPending = [&] {
            if (pending != 0) out.push_back({kConditionOperator, pending});
            pending = 0;
        };
        std::string text;
        for (;;) {
            // Each token adds at most two entries besides an inlined Judge, which EmitName checks.
            if (out.size() > kMaxConditionEntries) return PartEnd::Failed;
            switch (ScanExpressionToken(token_, text)) {
                case kExpressionName:
                    if (!EmitName(text, out)) return PartEnd::Failed;
                    flushPending();
                    break;
                case kExpressionNumber:
                    out.push_back({kConditionPushConstant,
                                   static_cast<uint16_t>(ParseSignedDecimal(text.c_str(), nullptr))});
                    flushPending();
                    break;
                case kExpressionOperator:
                    flushPending();
                    pending = LookupOperator(text);
                    break;
                case kExpressionBracket:
                    if (text == "(") {
                        // The pending operator waits for the whole parenthesised operand.
                        if (depth + 1 > kMaxExpressionDepth) return PartEnd::Failed;
                        if (CompilePart(out, depth + 1) != PartEnd::Closed) return PartEnd::Failed;
                        break;
                    }
                    if (text == ")") {
                        flushPending();
                        return depth > 0 ? PartEnd::Closed : PartEnd::Failed;
                    }
                    [[fallthrough]];
                default:
                    flushPending();
                    // A nested part that ends before its ')' leaves the expression invalid.
                    if (depth > 0) return PartEnd::Failed;
                    out.push_back({kConditionOperator, kOperatorEnd});
                    return PartEnd::Ended;
            }
        }
    }

private:
    bool EmitName(const std::string& name, ConditionCode& out) {
        if (const OptionKeyEntry* key = FindOptionKeyByName(name.c_str())) {
            out.push_back({kConditionPushSetting, key->settingId});
            return true;
        }
        if (const OptionValueEntry* value = FindOptionValueByName(name.c_str())) {
            out.push_back({kConditionPushConstant, value->optionValue});
            return true;
        }
        if (const JudgeRecord* judge = FindJudgeByName(state_, name.c_str())) {
            // Named Judges are inlined as they stand now, without their end entry.
            if (out.size() + judge->code.size() - 1 > kMaxConditionEntries) return false;
            out.insert(out.end(), judge->code.begin(), judge->code.end() - 1);
            return true;
        }
        return false;
    }

    const ParseState& state_;
    TokenBuffer& token_;
};

}  // namespace

ExpressionTokenKind ScanExpressionToken(TokenBuffer& token, std::string& text) {
    text.clear();
    const char first = SkipBlanksAndNewlines(token);
    if (first == '\0') return kExpressionOther;
    const size_t start = token.cursor;
    const auto takeWhile = [&](auto accept) {
        while (token.Current() != '\0' && accept(token.Current())) ++token.cursor;
        text.assign(token.text, start, token.cursor - start);
    };
    if (IsCharOfClass(first, kCharKeyword)) {
        takeWhile([](char c) { return IsCharOfClass(c, kCharDigit); });
        if (token.cursor > start && !IsCharOfClass(token.Current(), kCharKeyword)) return kExpressionNumber;
        takeWhile([](char c) { return IsCharOfClass(c, kCharKeyword); });
        return kExpressionName;
    }
    if (IsOperatorChar(first)) {
        takeWhile(IsOperatorChar);
        return kExpressionOperator;
    }
    ++token.cursor;
    text.assign(1, first);
    return kBrackets.find(first) != std::string_view::npos ? kExpressionBracket : kExpressionOther;
}

uint16_t LookupOperator(const std::string& text) {
    for (const OperatorRow& row : kOperators) {
        if (row.text == text) return row.code;
    }
    return 0;
}

std::optional<ConditionCode> CompileExpression(const ParseState& state, TokenBuffer& token) {
    ConditionCode code;
    ExpressionCompiler compiler(state, token);
    if (compiler.CompilePart(code, 0) != PartEnd::Ended || !CheckConditionCode(code)) return std::nullopt;
    return code;
}

bool CheckConditionCode(const ConditionCode& code) {
    int depth = 0;
    for (const ConditionEntry& entry : code) {
        if (entry.op == kConditionPushSetting || entry.op == kConditionPushConstant) {
            if (++depth >= 128) return false;
        } else if (entry.op == kConditionOperator && entry.arg == kOperatorEnd) {
            return depth == 1;
        } else if (entry.op == kConditionOperator && entry.arg == kOperatorNot) {
            if (depth < 1) return false;
        } else if (entry.op == kConditionOperator) {
            if (depth < 2) return false;
            --depth;
        } else {
            return false;
        }
    }
    return false;
}

size_t GetConditionCodeSize(const ConditionCode& code) {
    size_t entries = 0;
    for (const ConditionEntry& entry : code) {
        ++entries;
        if (entry.op == kConditionOperator && entry.arg == kOperatorEnd) break;
    }
    return entries * sizeof(ConditionEntry);
}

void AppendJudge(ParseState& state, JudgeRecord judge) {
    state.judgeCodeEntries += judge.code.size();
    state.firstJudgeOfNumber.emplace(judge.number, state.judges.size());
    state.judges.push_back(std::move(judge));
}

const JudgeRecord* FindJudgeByNumber(const ParseState& state, uint32_t number) {
    const auto found = state.firstJudgeOfNumber.find(number);
    return found != state.firstJudgeOfNumber.end() ? &state.judges[found->second] : nullptr;
}

const JudgeRecord* FindJudgeByName(const ParseState& state, const char* name) {
    const uint32_t number = FindRuleNumberByName(state, name, kRuleNamesJudge);
    return number != 0 ? FindJudgeByNumber(state, number) : nullptr;
}

}  // namespace tavl
