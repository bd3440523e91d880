// The compile loop over a model description file, and the readers of its path and FileVersion.
#include "common/model_compiler/model_description_file.h"

#include <new>

#include "common/model_compiler/keyword_table.h"
#include "common/model_compiler/model_parser_rule_names.h"
#include "common/base/text_convert.h"
#include "platform/wide_string.h"
#include "platform/winspool.h"

namespace tavl {

MemoryBlock<WCHAR[]> GetModelDescriptionPath(HANDLE printer) {
    DWORD needed = 0;
    GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
    if (needed < sizeof(DRIVER_INFO_2W)) return nullptr;
    MemoryBlock<BYTE[]> buffer = AllocArrayBlock<BYTE>(needed);
    if (buffer == nullptr || !GetPrinterDriverW(printer, nullptr, 2, buffer.get(), needed, &needed)) return nullptr;
    const auto* info = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.get());
    if (info->pDataFile == nullptr) return nullptr;
    const size_t length = WideLength(info->pDataFile);
    MemoryBlock<WCHAR[]> path = AllocArrayBlock<WCHAR>(length + 1);
    if (path != nullptr) WideCopyN(path.get(), length + 1, info->pDataFile);
    return path;
}

std::unique_ptr<ParseState> ParseModelDescriptionFrom(DescriptionReader& reader) {
    try {
        auto state = std::make_unique<ParseState>();
        LineTokens tokens;
        ResetRuleNames(*state);
        LexResult result;
        while ((result = ReadDescriptionLine(tokens, reader)) == kLexReady || result == kLexBad) {
            if (result == kLexReady) DispatchDescriptionLine(*state, tokens);
        }
        ResetRuleNames(*state);
        if (result != kLexEnd) return nullptr;
        return state;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::unique_ptr<ParseState> ParseModelDescription(const WCHAR* path) {
    std::unique_ptr<DescriptionReader> reader = OpenDescriptionReader(path);
    if (reader == nullptr) return nullptr;
    return ParseModelDescriptionFrom(*reader);
}

void ConvertFileVersionText(const char* text, WCHAR version[16]) {
    CopyAnsiToWide(version, text, 15);
}

int ReadDescriptionFileVersion(const WCHAR* path, WCHAR version[16]) {
    std::unique_ptr<DescriptionReader> reader = OpenDescriptionReader(path);
    if (reader == nullptr) return 1;
    try {
        LineTokens tokens;
        LexResult result;
        while ((result = ReadDescriptionLine(tokens, *reader)) == kLexReady || result == kLexBad) {
            if (result == kLexReady && tokens.keyword.text == "FileVersion") {
                ConvertFileVersionText(tokens.value.text.c_str(), version);
                return 1;
            }
        }
    } catch (const std::bad_alloc&) {
    }
    return 1;
}

}  // namespace tavl
