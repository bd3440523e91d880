// The printer's one character set for every text of a job: Shift-JIS (code page 932) whatever the
// machine's ANSI code page, with ASCII as it is and the code table's single-byte characters; a
// character Shift-JIS lacks goes out as "?". Whether a text goes out without such a replacement, as
// characters the printer prints, and without a character the job's PJL line cannot carry, is judged
// by the same encoder and line gate, so a field that refuses a text and the job that carries it agree.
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

// What keeps a text from reaching the printer as typed in a quoted value of a job's PJL line.
enum class PrinterTextFault {
    None,            // every character goes out as itself
    QuoteOrControl,  // a double quote or a control character: a C0 control or DEL would end the value
                     // or its line, and a C1 control (U+0080-U+009F) prints as nothing
    Unprintable,     // a character the printer's Shift-JIS does not print: one it lacks would go out
                     // as "?", and the private-use characters code page 932 reads 0xA0 and 0xFD-0xFF
                     // as would go out as those bytes, which are no character; or the bytes are no text
};

// The fault of a text; a double quote or a control character is told before a character the printer
// does not print.
PrinterTextFault FindPrinterTextFault(std::u16string_view text);

// The same for a text kept in the machine's ANSI code page (a setting's or a record's text): bytes
// that are no text of that code page (a lead byte at the end, or before a byte that cannot trail
// it) are unprintable, never read as a stand-in character.
PrinterTextFault FindAnsiPrinterTextFault(std::string_view ansi);

}  // namespace tavl
