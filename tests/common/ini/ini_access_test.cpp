// INI access with escaped section names, immediate flushing and kept write times.
#include "common/ini/ini_access.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/kernel32.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

// Drives the INI read and write calls against a single path on an emulated machine. Each test that
// touches the file declares its own TestMachine first, because the file calls after it work on
// that machine. Content is seeded with WriteHostFile, changed through the INI calls, then checked
// by reading back through them or by taking the raw bytes with ReadHostFile. The raw view shows
// what the INI reader hides: the stored section name, the exact file size, and whether a refused
// write left the content alone.
constexpr char16_t kCopierIni[] = u"C:\\_tavl\\TAVL Copier.ini";

TEST(EscapeIniSectionName, BracketsBecomeCommas) {
    WCHAR text[] = u"[Floor 2] Copier";
    // The name is edited in place and the same pointer comes back, so the argument must be a
    // writable array and not a literal. One comma replaces one bracket, so the length stays the
    // same.
    EXPECT_EQ(EscapeIniSectionName(text), text);
    EXPECT_EQ(std::u16string(text), u",Floor 2, Copier");
    EXPECT_EQ(EscapeIniSectionName(nullptr), nullptr);
}

TEST(IniAccess, BracketedPrinterNamesUseTheEscapedSection) {
    test::TestMachine machine;
    ASSERT_TRUE(machine.WriteHostFile(kCopierIni, ""));
    ASSERT_TRUE(WriteIniString(u"[Floor 2] Copier", u"Tray", u"3", kCopierIni));
    // Written on disk at once, under the escaped name.
    const std::string onDisk = machine.ReadHostFile(kCopierIni);
    // The escaped name is what stands between the header's own brackets; a raw "]" inside the name
    // would end the header early.
    EXPECT_NE(onDisk.find("[,Floor 2, Copier]"), std::string::npos) << onDisk;
    EXPECT_NE(onDisk.find("Tray=3"), std::string::npos) << onDisk;

    WCHAR buffer[32] = {};
    // The result counts the characters copied without the ending zero, so "3" gives 1.
    EXPECT_EQ(ReadIniString(u"[Floor 2] Copier", u"Tray", u"none", buffer, 32, kCopierIni), 1u);
    EXPECT_EQ(std::u16string(buffer), u"3");
    EXPECT_EQ(ReadIniInt(u"[Floor 2] Copier", u"Tray", -1, kCopierIni), 3);
    // The default -1 differs from the stored 3, which tells a missing key from a found one.
    EXPECT_EQ(ReadIniInt(u"[Floor 2] Copier", u"Missing", -1, kCopierIni), -1);
    // Commas pass through the escaping unchanged, so the raw and the escaped name reach the same
    // section.
    EXPECT_EQ(ReadIniInt(u",Floor 2, Copier", u"Tray", -1, kCopierIni), 3);
}

TEST(IniAccess, NullValueDeletesTheKeyAndNullKeyTheSection) {
    test::TestMachine machine;
    ASSERT_TRUE(machine.WriteHostFile(kCopierIni, "[P]\r\nA=1\r\nB=2\r\n[Q]\r\nC=3\r\n"));
    ASSERT_TRUE(WriteIniString(u"P", u"A", nullptr, kCopierIni));
    WCHAR keys[64] = {};
    const DWORD length = ReadIniString(u"P", nullptr, u"", keys, 64, kCopierIni);
    // A null key lists the key names, each followed by a zero. With A deleted the list is "B" and
    // its zero, hence length 2; the explicit count keeps that embedded zero in the expected
    // string.
    EXPECT_EQ(std::u16string(keys, length), std::u16string(u"B\0", 2));
    ASSERT_TRUE(WriteIniString(u"Q", nullptr, nullptr, kCopierIni));
    WCHAR value[8] = {};
    EXPECT_EQ(ReadIniString(u"Q", u"C", u"gone", value, 8, kCopierIni), 4u);
    EXPECT_EQ(std::u16string(value), u"gone");
}

TEST(IniAccess, LongSectionNamesAreCutTo260Characters) {
    test::TestMachine machine;
    ASSERT_TRUE(machine.WriteHostFile(kCopierIni, ""));
    const std::u16string longName(300, u'S');
    ASSERT_TRUE(WriteIniString(longName.c_str(), u"K", u"v", kCopierIni));
    WCHAR value[8] = {};
    // The 300-character name was stored under its first 260 characters, so asking for exactly
    // those finds the one-character value.
    EXPECT_EQ(ReadIniString(longName.substr(0, 260).c_str(), u"K", u"", value, 8, kCopierIni), 1u);
}

// A file at or near the bound: a key set or section write that would make it cross is refused and
// leaves every byte, one that ends exactly at the bound or shrinks the file is written, deletes
// always are. Room is what the file lacks of the bound; the fixture ends in a long padding line. A
// case with lines writes the section whole, the others set the key.
TEST(IniAccess, AWriteNeverMakesTheFileCrossTheBound) {
    enum Form { Regular, LfEnds, Utf16 };
    // Sizes behind the expected results: a new key "B=1" with CR LF takes 5 bytes, so 5 bytes of
    // room suffice and 4 do not. A new section adds "[Q]" with CR LF, another 5, so the limit is
    // 10 against 9. In UTF-16 one more character costs 2 bytes.
    const struct {
        const char* what;
        Form form;
        size_t room;
        const char16_t* section;
        const char16_t* key;
        // Null deletes the key, and a null key as well deletes the section; both are ignored when
        // lines is set.
        const char16_t* value;
        bool written;
        // Zero-terminated lines closed by one more zero: the literal's own terminator supplies the
        // last, so u"A=34\0" is one line and u"\0" is none, which removes the section.
        const char16_t* lines = nullptr;
    } cases[] = {
        {"same size", Regular, 0, u"P", u"A", u"34", true},
        {"one byte more", Regular, 0, u"P", u"A", u"345", false},
        {"one byte more into one byte of room", Regular, 1, u"P", u"A", u"345", true},
        {"shorter", Regular, 0, u"P", u"A", u"3", true},
        {"key deleted", Regular, 0, u"P", u"A", nullptr, true},
        {"section deleted", Regular, 0, u"P", nullptr, nullptr, true},
        {"new key short of room", Regular, 4, u"P", u"B", u"1", false},
        {"new key", Regular, 5, u"P", u"B", u"1", true},
        {"new section short of room", Regular, 9, u"Q", u"B", u"1", false},
        {"new section", Regular, 10, u"Q", u"B", u"1", true},
        {"same size, UTF-16", Utf16, 0, u"P", u"A", u"34", true},
        {"one character more, UTF-16", Utf16, 0, u"P", u"A", u"345", false},
        {"one character more into two bytes of room, UTF-16", Utf16, 2, u"P", u"A", u"345", true},
        // A rewrite ends each of the file's lines with CR LF.
        {"same size, lines ended by LF", LfEnds, 0, u"P", u"A", u"34", false},
        {"section of the same size", Regular, 0, u"P", nullptr, nullptr, true, u"A=34\0"},
        {"section one byte larger", Regular, 0, u"P", nullptr, nullptr, false, u"A=345\0"},
        {"section smaller", Regular, 0, u"P", nullptr, nullptr, true, u"A=3\0"},
        {"section with a line more, short of room", Regular, 4, u"P", nullptr, nullptr, false, u"A=12\0B=1\0"},
        {"section with a line more", Regular, 5, u"P", nullptr, nullptr, true, u"A=12\0B=1\0"},
        {"new section short of room, whole", Regular, 9, u"Q", nullptr, nullptr, false, u"B=1\0"},
        {"new section, whole", Regular, 10, u"Q", nullptr, nullptr, true, u"B=1\0"},
        {"section removed", Regular, 0, u"P", nullptr, nullptr, true, u"\0"},
        {"section one character larger, UTF-16", Utf16, 0, u"P", nullptr, nullptr, false, u"A=345\0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestMachine machine;
        const std::string end = c.form == LfEnds ? "\n" : "\r\n";
        const std::string head = "[P]" + end + "A=12" + end + "[Pad]" + end + "x=";
        // Characters needed to reach the wanted byte size. UTF-16 gives 2 bytes to the byte order
        // mark and 2 to each character, so bound minus room must be even there; the size assertion
        // below would catch a lost byte.
        const size_t units = c.form == Utf16 ? (kMaxIniFileBytes - c.room - 2) / 2 : kMaxIniFileBytes - c.room;
        // The padding value takes up whatever the head and the last line end leave. With LF ends
        // the file has four lines, so rewriting them with CR LF would add 4 bytes and cross the
        // bound even for a value of equal length.
        const std::string text = head + std::string(units - head.size() - end.size(), 'x') + end;
        std::string bytes = text;
        if (c.form == Utf16) {
            // Zero-filled first, so only the low byte of each little-endian unit has to be set;
            // that is enough because the text is plain ASCII.
            bytes.assign(2 + 2 * text.size(), '\0');
            bytes[0] = '\xFF';
            bytes[1] = '\xFE';
            for (size_t i = 0; i < text.size(); ++i) bytes[2 + 2 * i] = text[i];
        }
        ASSERT_EQ(bytes.size(), kMaxIniFileBytes - c.room);
        ASSERT_TRUE(machine.WriteHostFile(kCopierIni, bytes));

        // Cleared so that an error code left by an earlier call cannot pass for the one a refused
        // write must set.
        SetLastError(0);
        EXPECT_EQ(c.lines ? WriteWholeIniSection(kCopierIni, c.section, c.lines) : WriteIniString(c.section, c.key, c.value, kCopierIni),
                  c.written);
        const std::string after = machine.ReadHostFile(kCopierIni);
        EXPECT_LE(after.size(), kMaxIniFileBytes);
        if (c.written) {
            // Every accepted case changes some byte, even at equal size ("12" becomes "34"), so
            // identical content would mean that nothing was written.
            EXPECT_FALSE(after == bytes);
        } else {
            EXPECT_EQ(GetLastError(), kErrorFileTooLarge);
            EXPECT_TRUE(after == bytes);
        }
    }
}

TEST(WriteIniStringKeepTime, TheFileDoesNotLookNewer) {
    test::TestMachine machine;
    ASSERT_TRUE(machine.WriteHostFile(kCopierIni, "[S]\r\nK=old\r\n"));
    // A fixed time in the past with both halves nonzero, so a write that stamped the current time
    // would show in the comparison at the end.
    const FILETIME past{0x10000000u, 0x01D00000u};
    HANDLE file = CreateFileW(kCopierIni, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Only the last write time is set; the null arguments leave the creation and access times as
    // they are.
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &past));
    // The handle was opened without sharing, so it must be closed before the INI calls can open
    // the file.
    CloseHandle(file);

    EXPECT_TRUE(WriteIniStringKeepTime(u"S", u"K", u"new", kCopierIni));
    WCHAR value[8] = {};
    ReadIniString(u"S", u"K", u"", value, 8, kCopierIni);
    // Confirms that the value really changed; without this, a call that wrote nothing would also
    // keep the time.
    EXPECT_EQ(std::u16string(value), u"new");
    file = CreateFileW(kCopierIni, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME after{};
    ASSERT_TRUE(GetFileTime(file, nullptr, nullptr, &after));
    CloseHandle(file);
    EXPECT_EQ(after.dwLowDateTime, past.dwLowDateTime);
    EXPECT_EQ(after.dwHighDateTime, past.dwHighDateTime);
}

}  // namespace
}  // namespace tavl
