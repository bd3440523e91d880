// The code pages the layer converts (1252, 932, UTF-8): one codec record per code page, and the
// whole-text conversions the INI profile calls and the exported conversion calls are built on.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/win_types.h"

namespace tavl::platform {

enum class InvalidInput { Replace, Fail };

// One code page's conversions. decode fails (returns false) only for InvalidInput::Fail on a byte
// sequence the code page does not define; otherwise such bytes become unicodeDefault. encode never
// fails: a character the code page cannot represent becomes defaultChar and sets usedDefault.
struct CodePageCodec {
    UINT codePage;
    bool (*decode)(std::string_view bytes, InvalidInput invalid, std::u16string& out);
    void (*encode)(std::u16string_view text, std::string_view defaultChar, bool& usedDefault,
                   std::string& out);
    bool (*isLeadByte)(BYTE byte);
    // Bytes in a row that make up one character starting with this byte (1 or 2; 1-4 for UTF-8).
    size_t (*characterBytes)(BYTE byte);
};

// isLeadByte of the code pages without lead bytes (single-byte ones and UTF-8).
inline bool NeverLead(BYTE) { return false; }

const CodePageCodec& Windows1252Codec();
// Null when the host C library has no CP932 tables (every call on 932 then fails).
const CodePageCodec* Windows932Codec();
const CodePageCodec& Utf8Codec();

// The codec for a code page number, with CP_ACP and CP_THREAD_ACP resolved to the machine's ANSI
// code page; null for a code page the layer does not provide.
const CodePageCodec* FindCodec(UINT codePage);

// Whole-text conversions in the machine's ANSI code page (or the given one). Undefined bytes
// become the code page's default character and unrepresentable characters '?'.
std::u16string DecodeText(std::string_view bytes, UINT codePage = 0);
std::string EncodeText(std::u16string_view text, UINT codePage = 0);

}  // namespace tavl::platform
