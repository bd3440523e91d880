// The compile loop over a model description file, and the readers of its path and FileVersion.
#include "common/model_compiler/model_description_file.h"

#include <algorithm>
#include <new>
#include <string>

#include "common/model_compiler/keyword_table.h"
#include "common/model_compiler/model_parser_rule_names.h"
#include "common/base/text_convert.h"
#include "common/files/file_ops.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "platform/spooler/winspool.h"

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

namespace {

// Reads lines up to the first FileVersion line and converts its value into version: true when
// found, false when the data ended first (or memory ran out).
bool FindFileVersionLine(DescriptionReader& reader, WCHAR version[16]) {
    try {
        LineTokens tokens;
        LexResult result;
        while ((result = ReadDescriptionLine(tokens, reader)) == kLexReady || result == kLexBad) {
            if (result == kLexReady && tokens.keyword.text == "FileVersion") {
                ConvertFileVersionText(tokens.value.text.c_str(), version);
                return true;
            }
        }
    } catch (const std::bad_alloc&) {
    }
    return false;
}

// The first piece of the file read for its version; each further piece doubles what was read, up
// to the last piece (2 GB, the most a DWORD read of the rest can ask for).
constexpr DWORD kFirstVersionPiece = 4096;
constexpr DWORD kLastVersionPiece = 0x80000000u;

}  // namespace

int ReadDescriptionFileVersion(const WCHAR* path, WCHAR version[16]) {
    std::unique_ptr<DescriptionReader> reader = OpenDescriptionReader(path);
    if (reader != nullptr) FindFileVersionLine(*reader, version);
    return 1;
}

void ReadOpenDescriptionFileVersion(HANDLE file, WCHAR version[16]) {
    std::string bytes;
    try {
        // A line is ready only once its newline was read, so a FileVersion line found in a
        // leading piece is the one the whole file gives; otherwise a larger piece is read. A
        // piece that comes back short was the rest of the file.
        for (DWORD piece = kFirstVersionPiece;; piece *= 2) {
            const size_t have = bytes.size();
            bytes.resize(piece);
            DWORD done = 0;
            if (!ReadFile(file, bytes.data() + have, static_cast<DWORD>(piece - have), &done, nullptr)) return;
            bytes.resize(have + done);
            DescriptionReader reader(bytes.data(), bytes.size());
            if (FindFileVersionLine(reader, version) || bytes.size() < piece || piece == kLastVersionPiece) return;
        }
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace tavl
