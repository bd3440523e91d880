// The printer's one character set for every text of a job: Shift-JIS (code page 932) whatever the
// machine's ANSI code page, with ASCII as it is and the code table's single-byte characters; a
// character Shift-JIS lacks goes out as "?". Whether a text goes out without such a replacement is
// judged by the same encoder, so a field that refuses a text and the job that carries it agree.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavl {

// Whether the byte leads a double-byte Shift-JIS character (0x81-0x9F, 0xE0-0xFC).
bool IsShiftJisLeadByte(uint8_t byte);

// The single byte of a character of the code table, or -1 when the character has no row.
int CodeTableByte(uint16_t character);

// The printer's bytes of one UTF-16 unit (one or two) written to out, their count the answer;
// *replaced (when given) tells whether Shift-JIS lacks the unit and "?" stands for it.
int EncodePrinterUnit(char16_t unit, char (&out)[2], bool* replaced = nullptr);

// Whether every unit of the text reaches the printer as itself, none as the "?" that replaces a
// character Shift-JIS lacks.
bool TextFitsPrinter(std::u16string_view text);

// The same for a text kept in the machine's ANSI code page (a setting's or a record's text).
bool AnsiTextFitsPrinter(std::string_view ansi);

}  // namespace tavl
