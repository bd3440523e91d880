// Reader of dialog templates (DLGTEMPLATE and DLGTEMPLATEEX) from a resource's bytes.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace tavl::platform {

// A "string or ordinal" field of a template: absent, a 16-bit ordinal, or a text.
struct TemplateName {
    enum class Kind { None, Ordinal, Text };
    Kind kind = Kind::None;
    WORD ordinal = 0;
    std::u16string text;
};

struct DialogItemTemplate {
    DWORD helpId = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;  // a WORD in DLGTEMPLATE
    TemplateName windowClass;
    TemplateName title;
    std::vector<BYTE> creationData;  // the bytes after the size word; empty for none
};

struct DialogTemplate {
    bool extended = false;
    DWORD helpId = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    TemplateName menu;
    TemplateName windowClass;
    std::u16string title;
    bool hasFont = false;  // DS_SETFONT (DS_SHELLFONT included)
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::u16string typeface;
    std::vector<DialogItemTemplate> items;
};

// The template in bytes (which start DWORD-aligned, as resources do). Every field, string and
// item is checked against the bytes; nullopt for a template that does not fit them, an extended
// header whose version is not 1, an unterminated string or creation data past the end.
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const BYTE> bytes);

}  // namespace tavl::platform
