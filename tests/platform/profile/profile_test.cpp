// INI profile calls: Windows' value, enumeration and buffer-size rules, writes that keep the file's
// lines, deletes, encodings on disk, and writers in several processes at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "platform/base/kernel32.h"
#include "platform/machine/machine_control.h"
#include "platform/base/wide_string.h"
#include "platform/base/win32.h"
#include "support/child_processes.h"
#include "support/emulated_users.h"
#include "support/event_waits.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

constexpr WCHAR kFile[] = u"C:\\WINDOWS\\test.ini";
constexpr WCHAR kFill = 0xCCCC;

class ProfileTest : public testing::Test {
protected:
    void WriteFile(const std::string& bytes) { ASSERT_TRUE(machine_.WriteHostFile(kFile, bytes)); }
    std::string FileBytes() const { return machine_.ReadHostFile(kFile); }

    std::u16string ReadString(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue = nullptr) {
        WCHAR buffer[256];
        DWORD length = GetPrivateProfileStringW(section, key, defaultValue, buffer, 256, kFile);
        return std::u16string(buffer, length);
    }
    std::u16string ReadSection(LPCWSTR section) {
        WCHAR buffer[256];
        DWORD length = GetPrivateProfileSectionW(section, buffer, 256, kFile);
        return std::u16string(buffer, length);
    }

    test::TestMachine machine_;
};

std::u16string Filled(size_t count) { return std::u16string(count, kFill); }

// A write that leaves the file's text as it is touches nothing: it completes while another holder
// keeps every profile lock of the machine, and the file keeps its version. A write that changes the
// text waits for the lock.
TEST_F(ProfileTest, AWriteOfTheValueAlreadyThereTouchesNothing) {
    WriteFile("[Main]\r\nName = Value\r\n");
    ASSERT_TRUE(WritePrivateProfileStringW(u"Main", u"Other", u"1", kFile));  // makes the file's lock
    const auto before = std::filesystem::last_write_time(machine_.HostPath(kFile));
    std::vector<int> held;
    std::vector<std::string> lockPaths;
    for (const auto& lock : std::filesystem::directory_iterator(machine_.Root() + "/locks")) {
        if (lock.path().filename().string().rfind("profile-", 0) != 0) continue;
        const int fd = open(lock.path().c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
        held.push_back(fd);
        lockPaths.push_back(lock.path());
    }
    ASSERT_FALSE(held.empty());
    auto release = [&held] {
        for (int fd : held) close(fd);
        held.clear();
    };
    struct Case {
        const char16_t* key;
        const char16_t* value;
    };
    for (const Case& c : {Case{u"Name", u"Value"}, Case{u"NAME", u"  Value  "}, Case{u"Other", u"1"}}) {
        auto write = std::async(std::launch::async, [&] { return WritePrivateProfileStringW(u"Main", c.key, c.value, kFile); });
        const bool done = write.wait_for(test::kSafetyBound) == std::future_status::ready;
        EXPECT_TRUE(done) << Utf8FromWide(c.key) << " waited for the lock";
        if (!done) release();  // lets the waiting write end
        EXPECT_TRUE(write.get());
    }
    auto changing = std::async(std::launch::async, [&] { return WritePrivateProfileStringW(u"Main", u"Name", u"New", kFile); });
    EXPECT_TRUE(test::WaitUntil([&] { return std::any_of(lockPaths.begin(), lockPaths.end(), test::HasLockWaiter); }))
        << "a change waits for the lock";
    EXPECT_NE(changing.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(std::filesystem::last_write_time(machine_.HostPath(kFile)), before);
    release();
    EXPECT_TRUE(changing.get());
    EXPECT_EQ(ReadString(u"Main", u"Name"), u"New");
}

TEST_F(ProfileTest, ValuesReadWithWindowsRules) {
    WriteFile(
        "; comment=1\r\n"
        "[Main]\r\n"
        "  Name  =  Value with spaces  \r\n"
        "Quoted=\"  padded  \"\r\n"
        "Single='x'\r\n"
        "Unbalanced=\"abc\r\n"
        "Inner=a\"b\"c\r\n"
        "Empty=\r\n"
        "NoEquals\r\n"
        "Twice=first\r\n"
        "Twice=second\r\n"
        ";Hidden=1\r\n"
        "[ Other ]\n"
        "key=other\n"
        "[Caf\xE9]\n"
        "\xC9t\xE9=\xE9t\xE9");
    struct Case {
        const char16_t* section;
        const char16_t* key;
        const char16_t* defaultValue;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"main", u"NAME", u"d", u"Value with spaces"},
        {u"Main", u" Name ", u"d", u"Value with spaces"},
        {u"Main", u"Quoted", u"d", u"  padded  "},
        {u"Main", u"Single", u"d", u"x"},
        {u"Main", u"Unbalanced", u"d", u"\"abc"},
        {u"Main", u"Inner", u"d", u"a\"b\"c"},
        {u"Main", u"Empty", u"d", u""},
        {u"Main", u"NoEquals", u"d", u"d"},  // a line without '=' is not a key
        {u"Main", u"Twice", u"d", u"first"},
        {u"Main", u";Hidden", u"d", u"d"},
        {u"Main", u"comment", u"d", u"d"},
        {u"Main", u"Missing", u"  keep leading, not trailing \t ", u"  keep leading, not trailing"},
        {u"Main", u"Missing", nullptr, u""},
        {u"OTHER", u"KEY", u"d", u"other"},
        {u"NoSuch", u"key", u"d", u"d"},
        {u"caf\u00C9", u"\u00E9t\u00E9", u"d", u"\u00E9t\u00E9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.section) + " / " + Utf8FromWide(c.key));
        EXPECT_EQ(ReadString(c.section, c.key, c.defaultValue), c.expected);
    }
}

TEST_F(ProfileTest, SingleValueBufferSizes) {
    WriteFile("[S]\r\nkey=abcdef\r\n");
    struct Case {
        const char* name;
        const char16_t* key;
        DWORD size;
        DWORD expected;
        std::u16string buffer;
    };
    const Case cases[] = {
        {"exact fit", u"key", 7, 6, std::u16string(u"abcdef\0", 7) + Filled(1)},
        {"one short", u"key", 6, 5, std::u16string(u"abcde\0", 6) + Filled(2)},
        {"too small", u"key", 2, 1, std::u16string(u"a\0", 2) + Filled(6)},
        {"room for the terminator only", u"key", 1, 0, std::u16string(1, u'\0') + Filled(7)},
        {"size zero", u"key", 0, 0, Filled(8)},
        {"default cut", u"missing", 3, 2, std::u16string(u"xy\0", 3) + Filled(5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WCHAR buffer[8];
        std::fill(std::begin(buffer), std::end(buffer), kFill);
        EXPECT_EQ(GetPrivateProfileStringW(u"S", c.key, u"xyz", buffer, c.size, kFile), c.expected);
        EXPECT_EQ(std::u16string(buffer, 8), c.buffer);
    }
    EXPECT_EQ(GetPrivateProfileStringW(u"S", u"key", u"xyz", nullptr, 8, kFile), 0u);
}

TEST_F(ProfileTest, MultiStringsEndInTwoNulsWhenCut) {
    WriteFile("[A]\r\nk1=1\r\nk2=22\r\n[b]\r\n[Ccc]\r\n[a]\r\nk3=3\r\n");
    struct Case {
        DWORD size;
        DWORD expected;
        std::u16string buffer;
    };
    auto multi = [](const char16_t* text, size_t length) { return std::u16string(text, length); };
    // Section names: "A\0b\0Ccc\0\0" (the second [a] is the same section). Windows reports the names
    // whole only with a character to spare: a buffer of exactly their size is cut like a short one
    // (size - 2 characters, two NULs) and answers size - 2.
    const Case names[] = {
        {10, 8, multi(u"A\0b\0Ccc\0\0", 9) + Filled(1)},
        {9, 7, multi(u"A\0b\0Ccc\0\0", 9) + Filled(1)},
        {8, 6, multi(u"A\0b\0Cc\0\0", 8) + Filled(2)},
        {5, 3, multi(u"A\0b\0\0", 5) + Filled(5)},
        {4, 2, multi(u"A\0\0\0", 4) + Filled(6)},
        {2, 0, multi(u"\0\0", 2) + Filled(8)},
        {0, 0, Filled(10)},
    };
    for (const Case& c : names) {
        SCOPED_TRACE(testing::Message() << "size " << c.size);
        WCHAR buffer[10];
        std::fill(std::begin(buffer), std::end(buffer), kFill);
        EXPECT_EQ(GetPrivateProfileSectionNamesW(buffer, c.size, kFile), c.expected);
        EXPECT_EQ(std::u16string(buffer, 10), c.buffer);
        std::fill(std::begin(buffer), std::end(buffer), kFill);
        EXPECT_EQ(GetPrivateProfileStringW(nullptr, u"ignored", u"d", buffer, c.size, kFile), c.expected);
        EXPECT_EQ(std::u16string(buffer, 10), c.buffer);
    }
    // Key names and section lines are multi-strings too, cut the same way.
    const struct {
        const char* name;
        DWORD size;
        DWORD expected;
        std::u16string buffer;
    } sections[] = {
        {"keys, room to spare", 10, 6, multi(u"k1\0k2\0\0", 7)},
        {"keys, one to spare", 8, 6, multi(u"k1\0k2\0\0", 7)},
        {"keys, exact fit", 7, 5, multi(u"k1\0k2\0\0", 7)},
        {"keys, cut", 6, 4, multi(u"k1\0k\0\0", 6)},
        {"lines, exact fit", 12, 11, multi(u"k1=1\0k2=22\0\0", 12)},
        {"lines, one short", 11, 9, multi(u"k1=1\0k2=2\0\0", 11)},
    };
    for (const auto& c : sections) {
        SCOPED_TRACE(c.name);
        WCHAR buffer[16];
        std::fill(std::begin(buffer), std::end(buffer), kFill);
        DWORD result = c.name[0] == 'k' ? GetPrivateProfileStringW(u"a", nullptr, u"d", buffer, c.size, kFile)
                                        : GetPrivateProfileSectionW(u"a", buffer, c.size, kFile);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(std::u16string(buffer, c.buffer.size()), c.buffer);
        EXPECT_EQ(buffer[c.size], kFill);
    }
    // A section without keys, or one that is missing, is an empty multi-string.
    for (const char16_t* section : {u"b", u"missing"}) {
        SCOPED_TRACE(Utf8FromWide(section));
        WCHAR buffer[4] = {kFill, kFill, kFill, kFill};
        EXPECT_EQ(GetPrivateProfileStringW(section, nullptr, u"d", buffer, 4, kFile), 0u);
        EXPECT_EQ(std::u16string(buffer, 3), multi(u"\0\0", 2) + Filled(1));
        std::fill(std::begin(buffer), std::end(buffer), kFill);
        EXPECT_EQ(GetPrivateProfileSectionW(section, buffer, 4, kFile), 0u);
        EXPECT_EQ(std::u16string(buffer, 3), multi(u"\0\0", 2) + Filled(1));
    }
}

TEST_F(ProfileTest, MissingFileOrFolder) {
    struct Case {
        const char16_t* file;
        DWORD error;
    };
    const Case cases[] = {
        {u"C:\\WINDOWS\\missing.ini", ERROR_FILE_NOT_FOUND},
        {u"C:\\NoFolder\\missing.ini", ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.file));
        WCHAR buffer[8];
        SetLastError(0xdeadbeef);
        EXPECT_EQ(GetPrivateProfileStringW(u"S", u"k", u"dflt", buffer, 8, c.file), 4u);
        EXPECT_EQ(std::u16string(buffer), u"dflt");
        EXPECT_EQ(GetLastError(), c.error);
        SetLastError(0xdeadbeef);
        std::fill(std::begin(buffer), std::end(buffer), kFill);
        EXPECT_EQ(GetPrivateProfileSectionNamesW(buffer, 8, c.file), 0u);
        EXPECT_EQ(buffer[0], 0);
        EXPECT_EQ(buffer[1], kFill);  // only the first character is written
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(GetPrivateProfileIntW(u"S", u"k", -3, c.file), static_cast<UINT>(-3));
    }
    // Writing into a missing folder fails and creates nothing.
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(WritePrivateProfileStringW(u"S", u"k", u"v", u"C:\\NoFolder\\new.ini"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(ProfileTest, IntegersReadLeadingDigits) {
    WriteFile(
        "[N]\r\ndec=42\r\nneg=-7\r\nplus=+5\r\nhex=0x1F\r\nHEX=0X1f\r\ntail=12abc\r\nword=abc\r\n"
        "empty=\r\nspaced=  9  \r\nquoted=\"17\"\r\nzerox=0x\r\nmax=4294967295\r\nnegHex=-0x10\r\nbare\r\n"
        "sign=-\r\n");
    struct Case {
        const char16_t* key;
        UINT expected;
    };
    const Case cases[] = {
        {u"dec", 42},         {u"neg", static_cast<UINT>(-7)}, {u"plus", 5},
        {u"hex", 31},         {u"HEX", 31},                    {u"tail", 12},
        {u"word", 0},         {u"empty", 0},                   {u"spaced", 9},
        {u"quoted", 17},      {u"zerox", 0},                   {u"max", 4294967295u},
        {u"negHex", static_cast<UINT>(-16)}, {u"missing", 99}, {u"bare", 99}, {u"sign", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.key));
        EXPECT_EQ(GetPrivateProfileIntW(u"n", c.key, 99, kFile), c.expected);
    }
}

TEST_F(ProfileTest, LinesWithoutEqualsAreNotKeys) {
    WriteFile("[S]\r\nplain\r\nk=v\r\n  spaced line  \r\n=empty key\r\n");
    struct Case {
        const char* name;
        std::u16string result;
        std::u16string expected;
    };
    const Case cases[] = {
        {"value of a bare line", ReadString(u"S", u"plain", u"d"), u"d"},
        {"value of a bare line with blanks", ReadString(u"S", u"spaced line", u"d"), u"d"},
        {"key list", ReadString(u"S", nullptr), std::u16string(u"k\0", 2)},
        {"section lines", ReadSection(u"S"), std::u16string(u"plain\0k=v\0spaced line\0=empty key\0", 33)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, c.expected);
    }
    EXPECT_EQ(GetPrivateProfileIntW(u"S", u"plain", 7, kFile), 7u);
    // Setting it adds a key; the bare line stays as it was.
    EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"plain", u"x", kFile));
    EXPECT_EQ(FileBytes(), "[S]\r\nplain\r\nk=v\r\n  spaced line  \r\n=empty key\r\nplain=x\r\n");
    EXPECT_EQ(ReadString(u"S", u"plain", u"d"), u"x");
}

TEST_F(ProfileTest, WriteWithoutSectionFailsAsOnWindows) {
    struct Case {
        const char16_t* key;
        const char16_t* value;
    };
    const Case cases[] = {{u"k", u"v"}, {u"k", nullptr}, {nullptr, u"v"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.key ? "key" : "no key") << ", " << (c.value ? "value" : "no value"));
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(WritePrivateProfileStringW(nullptr, c.key, c.value, kFile));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
        EXPECT_EQ(GetFileAttributesW(kFile), INVALID_FILE_ATTRIBUTES);
    }
}

TEST_F(ProfileTest, WritesKeepLinesAndOrder) {
    WriteFile("; head\r\n[One]\r\na=1\r\n; note\r\n\r\n[Two]\nb=2\n");
    EXPECT_TRUE(WritePrivateProfileStringW(u"one", u"A", u"10", kFile));   // in place, file's spelling
    EXPECT_TRUE(WritePrivateProfileStringW(u"ONE", u"c", u"3", kFile));    // end of its section
    EXPECT_TRUE(WritePrivateProfileStringW(u"Three", u"d", u"4", kFile));  // new section at the end
    EXPECT_TRUE(WritePrivateProfileStringW(u"Two", u"b", u"", kFile));     // empty value keeps the key
    EXPECT_EQ(FileBytes(), "; head\r\n[One]\r\na=10\r\n; note\r\nc=3\r\n\r\n[Two]\r\nb=\r\n[Three]\r\nd=4\r\n");
    EXPECT_EQ(ReadString(u"two", u"b", u"d"), u"");
}

TEST_F(ProfileTest, WriteCreatesTheFile) {
    EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"v", kFile));
    EXPECT_EQ(FileBytes(), "[S]\r\nk=v\r\n");
}

TEST_F(ProfileTest, DeletesKeysAndSections) {
    const std::string original = "[One]\r\na=1\r\nb=2\r\n[Two]\r\n; gone with it\r\nc=3\r\n[Three]\r\nd=4\r\n";
    struct Case {
        const char* name;
        const char16_t* section;
        const char16_t* key;
        std::string expected;
    };
    const Case cases[] = {
        {"key", u"one", u"A", "[One]\r\nb=2\r\n[Two]\r\n; gone with it\r\nc=3\r\n[Three]\r\nd=4\r\n"},
        {"section", u"TWO", nullptr, "[One]\r\na=1\r\nb=2\r\n[Three]\r\nd=4\r\n"},
        {"missing key", u"One", u"zz", original},
        {"missing section", u"Four", nullptr, original},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(original);
        EXPECT_TRUE(WritePrivateProfileStringW(c.section, c.key, nullptr, kFile));
        EXPECT_EQ(FileBytes(), c.expected);
    }
    // Deleting a key or a section of a file that does not exist creates it, empty; all-null flushes.
    for (const char16_t* key : {u"k", static_cast<const char16_t*>(nullptr)}) {
        SCOPED_TRACE(key ? "key" : "section");
        const WCHAR* missing = u"C:\\WINDOWS\\none.ini";
        DeleteFileW(missing);
        EXPECT_TRUE(WritePrivateProfileStringW(u"S", key, nullptr, missing));
        EXPECT_NE(GetFileAttributesW(missing), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(machine_.ReadHostFile(missing), "");
    }
    EXPECT_TRUE(WritePrivateProfileStringW(nullptr, nullptr, nullptr, kFile));
    EXPECT_TRUE(WritePrivateProfileStringW(nullptr, nullptr, nullptr, nullptr));
}

TEST_F(ProfileTest, WriteSectionReplacesItsContent) {
    WriteFile("[One]\r\na=1\r\n; old note\r\nb=2\r\n\r\n[Two]\r\nc=3\r\n");
    EXPECT_TRUE(WritePrivateProfileSectionW(u"one", u"x=9\0y = \"8\"\0plain\0", kFile));
    EXPECT_TRUE(WritePrivateProfileSectionW(u"New", u"n=1\0", kFile));
    EXPECT_EQ(FileBytes(), "[One]\r\nx=9\r\ny = \"8\"\r\nplain\r\n\r\n[Two]\r\nc=3\r\n[New]\r\nn=1\r\n");
    EXPECT_EQ(ReadSection(u"ONE"), std::u16string(u"x=9\0y=\"8\"\0plain\0", 16));
    EXPECT_EQ(ReadString(u"One", u"y"), u"8");
    EXPECT_TRUE(WritePrivateProfileSectionW(u"One", u"\0", kFile));  // an empty block empties it
    EXPECT_EQ(ReadSection(u"One"), u"");
    EXPECT_EQ(ReadString(nullptr, nullptr), std::u16string(u"One\0Two\0New\0", 12));
    EXPECT_TRUE(WritePrivateProfileSectionW(u"Two", nullptr, kFile));  // a null block deletes it
    EXPECT_EQ(ReadString(nullptr, nullptr), std::u16string(u"One\0New\0", 8));
}

TEST_F(ProfileTest, LineBreaksInWrittenTextDoNotStartNewLines) {
    EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"a\r\n[Evil]\r\nx=1", kFile));
    EXPECT_TRUE(WritePrivateProfileSectionW(u"T", u"p=1\r\n[Evil2]\0", kFile));
    EXPECT_EQ(ReadString(nullptr, nullptr), std::u16string(u"S\0T\0", 4));
    EXPECT_EQ(ReadString(u"S", u"k"), u"a[Evil]x=1");
}

TEST_F(ProfileTest, FilesUseTheAnsiCodePageOnDisk) {
    struct Case {
        UINT codePage;
        std::u16string value;
        std::string onDisk;
        std::u16string readBack;
    };
    const Case cases[] = {
        {1252, u"caf\u00E9 \u20AC", "caf\xE9 \x80", u"caf\u00E9 \u20AC"},
        {1252, u"\u65E5\u672C", "??", u"??"},
        {932, u"\u65E5\u672C\u8A9E\u30C6\u30AD\u30B9\u30C8", "\x93\xFA\x96\x7B\x8C\xEA\x83\x65\x83\x4C\x83\x58\x83\x67",
         u"\u65E5\u672C\u8A9E\u30C6\u30AD\u30B9\u30C8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.codePage << " " << Utf8FromWide(c.value));
        machine::SetAnsiCodePage(c.codePage);
        WriteFile("");
        EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"k", c.value.c_str(), kFile));
        EXPECT_EQ(FileBytes(), "[S]\r\nk=" + c.onDisk + "\r\n");
        EXPECT_EQ(ReadString(u"S", u"k"), c.readBack);
    }
}

TEST_F(ProfileTest, UntouchedLinesKeepTheirBytes) {
    machine::SetAnsiCodePage(932);
    // 0x85 0x40 is a pair 932 does not define: a rewrite of another line must not change it.
    WriteFile("[S]\r\nodd=\x85\x40\r\n");
    EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"\u3042", kFile));
    EXPECT_EQ(FileBytes(), "[S]\r\nodd=\x85\x40\r\nk=\x82\xA0\r\n");
}

TEST_F(ProfileTest, Utf16FilesStayUtf16) {
    auto utf16 = [](std::u16string_view text) {
        std::string bytes;
        for (char16_t c : text) {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
        return bytes;
    };
    WriteFile("\xFF\xFE" + utf16(u"[S]\r\nk=\u3042\u00E9\r\n"));
    EXPECT_EQ(ReadString(u"s", u"K"), u"\u3042\u00E9");
    EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"n", u"\U0001F600", kFile));
    EXPECT_EQ(FileBytes(), "\xFF\xFE" + utf16(u"[S]\r\nk=\u3042\u00E9\r\nn=\U0001F600\r\n"));
}

TEST_F(ProfileTest, ReadOnlyFileRefusesWrites) {
    WriteFile("[S]\r\nk=v\r\n");
    ASSERT_TRUE(SetFileAttributesW(kFile, FILE_ATTRIBUTE_READONLY));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(WritePrivateProfileStringW(u"S", u"k", u"w", kFile));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(WritePrivateProfileSectionW(u"S", u"a=1\0", kFile));
    EXPECT_EQ(FileBytes(), "[S]\r\nk=v\r\n");
    // A hidden file stays hidden through a rewrite.
    ASSERT_TRUE(SetFileAttributesW(kFile, FILE_ATTRIBUTE_HIDDEN));
    EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"w", kFile));
    EXPECT_TRUE(GetFileAttributesW(kFile) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(ReadString(u"S", u"k"), u"w");
}

TEST_F(ProfileTest, WritersInSeveralProcessesLoseNothing) {
    constexpr int kProcesses = 4;
    constexpr int kKeys = 25;
    EXPECT_TRUE(test::RunInChildProcesses(kProcesses, [&](int p) {
        bool ok = true;
        for (int k = 0; k < kKeys; ++k) {
            WCHAR key[32];
            FormatWide(key, 32, u"p%dk%d", p, k);
            ok = WritePrivateProfileStringW(u"Shared", key, key, kFile) && ok;
        }
        return ok;
    }));
    for (int p = 0; p < kProcesses; ++p) {
        for (int k = 0; k < kKeys; ++k) {
            WCHAR key[32];
            FormatWide(key, 32, u"p%dk%d", p, k);
            EXPECT_EQ(ReadString(u"Shared", key), key);
        }
    }
}

TEST_F(ProfileTest, ChangesByOthersAreSeenAtOnce) {
    // Each new version has the size of the one before and comes within the same clock tick, the case
    // a copy checked by size and time alone would miss.
    auto version = [](int round) {
        char bytes[32];
        std::snprintf(bytes, sizeof bytes, "[S]\r\nk=%02d\r\n", round);
        return std::string(bytes);
    };
    auto value = [](int round) {
        WCHAR text[8];
        FormatWide(text, 8, u"%02d", round);
        return std::u16string(text);
    };
    // Something else rewrites the file in place (same inode).
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        WriteFile(version(round));
        ASSERT_EQ(ReadString(u"S", u"k"), value(round));
    }
    // Another process writes through the profile calls.
    for (int round = 40; round < 50; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(test::RunInChildProcess([&] {
            return WritePrivateProfileStringW(u"S", u"k", value(round).c_str(), kFile) != FALSE;
        }));
        ASSERT_EQ(ReadString(u"S", u"k"), value(round));
    }
}

TEST_F(ProfileTest, AKilledWriterLeavesTheOldOrTheNewFile) {
    // Every version of the file holds 300 keys, all with the same value: a torn file would mix values
    // or miss keys.
    auto fill = [](const char16_t* value) {
        std::u16string block;
        for (int k = 0; k < 300; ++k) {
            WCHAR line[64];
            FormatWide(line, 64, u"key%d=%s", k, value);
            block.append(line);
            block += u'\0';
        }
        block += u'\0';
        return block;
    };
    const std::u16string blocks[] = {fill(u"first version of the values"), fill(u"second")};
    ASSERT_TRUE(WritePrivateProfileSectionW(u"S", blocks[0].c_str(), kFile));
    for (int attempt = 0; attempt < 6; ++attempt) {
        SCOPED_TRACE(attempt);
        // Killed once it has finished attempt + 1 writes, in the middle of a later one or between two.
        const test::ForkSignal written;
        pid_t writer = test::StartChildProcess([&] {
            for (int i = 0;; ++i) {
                WritePrivateProfileSectionW(u"S", blocks[i % 2].c_str(), kFile);
                if (i == attempt) written.Send();
            }
            return 0;
        });
        ASSERT_GT(writer, 0);
        const bool started = written.Wait();
        kill(writer, SIGKILL);
        ASSERT_TRUE(started);
        waitpid(writer, nullptr, 0);
        WCHAR first[64];
        GetPrivateProfileStringW(u"S", u"key0", u"", first, 64, kFile);
        for (int k = 0; k < 300; ++k) {
            WCHAR key[16];
            FormatWide(key, 16, u"key%d", k);
            ASSERT_EQ(ReadString(u"S", key), first) << Utf8FromWide(key);
        }
        EXPECT_TRUE(std::u16string(first) == u"first version of the values" || std::u16string(first) == u"second");
    }
    // The next write cleans up what a killed writer left beside the file.
    EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"after", u"1", kFile));
    const std::filesystem::path folder = std::filesystem::path(machine_.HostPath(kFile)).parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_NE(entry.path().filename().string().rfind(".~", 0), 0u) << entry.path();
    }
}

TEST_F(ProfileTest, TemporaryFileLeftByAKilledWriterIsReplaced) {
    WriteFile("[S]\r\nk=v\r\n");
    const std::string left = std::filesystem::path(machine_.HostPath(kFile)).parent_path() / ".~test.ini.tmp";
    ASSERT_TRUE(machine_.WriteHostFile(u"C:\\WINDOWS\\.~test.ini.tmp", "half a fi"));
    EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"n", u"1", kFile));
    EXPECT_EQ(FileBytes(), "[S]\r\nk=v\r\nn=1\r\n");
    EXPECT_FALSE(std::filesystem::exists(left));
}

// A folder another user made under the writer's temporary name is no writer's leftover: every
// later write steps around it, and leaves nothing else beside the file.
TEST_F(ProfileTest, AFolderAtTheTemporaryNameIsSteppedAround) {
    // A change at the start of a large file writes the whole file anew beside it.
    const std::string tail = "[T]\r\nbulk=" + std::string(100 * 1024, 'x') + "\r\n";
    WriteFile("[S]\r\nk=v\r\n" + tail);
    const std::filesystem::path folder = std::filesystem::path(machine_.HostPath(kFile)).parent_path();
    ASSERT_TRUE(std::filesystem::create_directory(folder / ".~test.ini.tmp"));
    ASSERT_TRUE(machine_.WriteHostFile(u"C:\\WINDOWS\\.~test.ini.tmp\\inside", "x"));
    for (const char16_t* value : {u"1", u"2"}) {
        SetLastError(0xdeadbeef);
        EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"k", value, kFile)) << GetLastError();
    }
    EXPECT_TRUE(FileBytes() == "[S]\r\nk=2\r\n" + tail) << FileBytes().substr(0, 16);
    EXPECT_TRUE(std::filesystem::is_directory(folder / ".~test.ini.tmp"));
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.rfind(".~", 0) != 0 || name == ".~test.ini.tmp") << name;
    }
}

}  // namespace
}  // namespace tavl

namespace tavl {
namespace {

// A name without a folder is a file in the Windows folder, for reads and writes; an empty name is
// refused with ERROR_ACCESS_DENIED.
TEST_F(ProfileTest, BareNamesAreFilesInTheWindowsFolder) {
    EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"bare", u"win1.tmp"));
    EXPECT_EQ(machine_.ReadHostFile(u"C:\\WINDOWS\\win1.tmp"), "[S]\r\nk=bare\r\n");
    WCHAR buffer[16];
    EXPECT_EQ(GetPrivateProfileStringW(u"S", u"k", u"", buffer, 16, u"WIN1.TMP"), 4u);
    EXPECT_EQ(std::u16string(buffer), u"bare");
    EXPECT_EQ(GetPrivateProfileIntW(u"S", u"k", 5, u"win1.tmp"), 0u);
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(WritePrivateProfileStringW(u"S", u"k", u"v", u""));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetPrivateProfileStringW(u"S", u"k", u"d", buffer, 16, u""), 1u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// A null file name is win.ini in the Windows folder, as Windows takes it: reads of a missing one
// fail as for any missing file, and a write makes it.
TEST_F(ProfileTest, ANullFileNameIsWinIni) {
    WCHAR buffer[16];
    SetLastError(0xdeadbeef);
    std::fill(std::begin(buffer), std::end(buffer), kFill);
    EXPECT_EQ(GetPrivateProfileSectionW(u"S", buffer, 16, nullptr), 0u);
    EXPECT_EQ(std::u16string(buffer, 2), std::u16string(2, u'\0'));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetPrivateProfileStringW(u"S", u"k", u"d", buffer, 16, nullptr), 1u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetPrivateProfileSectionNamesW(buffer, 16, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"v", nullptr));
    EXPECT_TRUE(WritePrivateProfileSectionW(u"T", u"a=1\0", nullptr));
    EXPECT_EQ(machine_.ReadHostFile(u"C:\\WINDOWS\\win.ini"), "[S]\r\nk=v\r\n[T]\r\na=1\r\n");
    EXPECT_EQ(GetPrivateProfileSectionW(u"S", buffer, 16, nullptr), 4u);
    EXPECT_EQ(std::u16string(buffer, 5), std::u16string(u"k=v\0\0", 5));
    EXPECT_EQ(GetPrivateProfileIntW(u"T", u"a", 0, nullptr), 1u);
}

// NUL characters that end the file are no line; the last error is 0 after a section read.
TEST_F(ProfileTest, NulAtTheEndOfTheFileIsNoLine) {
    auto utf16 = [](std::u16string_view text) {
        std::string bytes = "\xFF\xFE";
        for (char16_t c : text) {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"one NUL", std::string("[S]\r\nab=12\r\n\0", 13)},
        {"NULs after a line without its end", std::string("[S]\r\nab=12\0\0", 12)},
        {"UTF-16", utf16(std::u16string(u"[S]\r\nab=12\r\n\0", 13))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.bytes);
        WCHAR buffer[16];
        std::fill(std::begin(buffer), std::end(buffer), kFill);
        SetLastError(0xdeadbeef);
        EXPECT_EQ(GetPrivateProfileSectionW(u"S", buffer, 16, kFile), 6u);
        EXPECT_EQ(std::u16string(buffer, 8), std::u16string(u"ab=12\0\0", 7) + Filled(1));
        EXPECT_EQ(GetLastError(), 0u);
        // A write drops them with the rest of the tail it rewrites.
        EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"c", u"3", kFile));
        EXPECT_EQ(ReadSection(u"S"), std::u16string(u"ab=12\0c=3\0", 10));
    }
}

// Another handle's share mode is honoured: a read needs others to share reading, a write reading
// and writing; a refused call fails with ERROR_SHARING_VIOLATION and changes nothing, also when
// the file was read before and also for a write that would change nothing.
TEST_F(ProfileTest, OthersShareModesAreHonoured) {
    const std::string original = "[S]\r\nk=v\r\n";
    struct Case {
        DWORD access;
        DWORD share;
        bool readWorks;
        bool writeWorks;
    };
    const Case cases[] = {
        {GENERIC_READ, 0, false, false},
        {GENERIC_READ, FILE_SHARE_READ, true, false},
        {GENERIC_READ, FILE_SHARE_WRITE, false, false},
        {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, true, true},
        {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "access " << std::hex << c.access << ", share " << c.share);
        WriteFile(original);
        WCHAR buffer[16];
        ASSERT_EQ(GetPrivateProfileStringW(u"S", u"k", u"d", buffer, 16, kFile), 1u);  // a copy is cached
        HANDLE other = CreateFileW(kFile, c.access, c.share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(other, INVALID_HANDLE_VALUE);
        SetLastError(0xdeadbeef);
        GetPrivateProfileStringW(u"S", u"k", u"d", buffer, 16, kFile);
        EXPECT_EQ(std::u16string(buffer), c.readWorks ? u"v" : u"d");
        if (!c.readWorks) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        }
        for (const char16_t* value : {u"v", u"w"}) {
            SetLastError(0xdeadbeef);
            EXPECT_EQ(WritePrivateProfileStringW(u"S", u"k", value, kFile) != FALSE, c.writeWorks);
            if (!c.writeWorks) {
                EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
            }
        }
        EXPECT_EQ(FileBytes(), c.writeWorks ? "[S]\r\nk=w\r\n" : original);
        CloseHandle(other);
        EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"x", kFile));
        EXPECT_EQ(ReadString(u"S", u"k"), u"x");
    }
    // A handle opened while the file is free is refused while no profile call uses it.
    HANDLE exclusive = CreateFileW(kFile, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(exclusive, INVALID_HANDLE_VALUE);
    CloseHandle(exclusive);
}

// A writer adding keys one at a time rewrites only the file's end, in place; killed at any moment
// it leaves whole lines: every key it finished, in order, and nothing half written.
TEST_F(ProfileTest, AKilledWriterAddingKeysLeavesWholeLines) {
    for (int attempt = 0; attempt < 6; ++attempt) {
        SCOPED_TRACE(attempt);
        WriteFile("[S]\r\n");
        // Killed once keys 0 to finished are on disk, while it adds a later one or between two.
        const int finished = attempt * attempt * 4;
        const test::ForkSignal written;
        pid_t writer = test::StartChildProcess([&] {
            for (int k = 0;; ++k) {
                WCHAR key[16];
                WCHAR value[40];
                FormatWide(key, 16, u"k%d", k);
                FormatWide(value, 40, u"value number %d of the writer", k);
                WritePrivateProfileStringW(u"S", key, value, kFile);
                if (k == finished) written.Send();
            }
            return 0;
        });
        ASSERT_GT(writer, 0);
        const bool started = written.Wait();
        kill(writer, SIGKILL);
        ASSERT_TRUE(started);
        waitpid(writer, nullptr, 0);
        std::vector<WCHAR> buffer(1 << 22);
        const WCHAR* section = buffer.data();
        const DWORD length = GetPrivateProfileSectionW(u"S", buffer.data(), static_cast<DWORD>(buffer.size()), kFile);
        ASSERT_LT(length, buffer.size() - 2);
        std::string expected = "[S]\r\n";
        int count = 0;
        for (const WCHAR* line = section; line < section + length; line += WideLength(line) + 1, ++count) {
            WCHAR wanted[64];
            FormatWide(wanted, 64, u"k%d=value number %d of the writer", count, count);
            ASSERT_EQ(std::u16string(line), wanted);
            expected += Utf8FromWide(wanted) + "\r\n";
        }
        EXPECT_GT(count, finished);
        EXPECT_EQ(FileBytes(), expected);
    }
}

// A read of a file read before answers from what the process remembered only for the same user
// and the same security: another user, or a new access list of the file, is checked again.
TEST_F(ProfileTest, RememberedReadsAreCheckedForEachUserAndSecurity) {
    constexpr WCHAR kAlicesIni[] = u"C:\\Users\\alice\\settings.ini";
    ASSERT_TRUE(test::CreateProfiles({test::kAlice, test::kBob}));
    test::ActAs(test::kAlice);
    ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"alice", kAlicesIni));
    auto read = [&] {
        WCHAR buffer[16];
        SetLastError(0);
        GetPrivateProfileStringW(u"S", u"k", u"d", buffer, 16, kAlicesIni);
        return std::u16string(buffer) == u"alice" ? 0u : GetLastError();
    };
    const DWORD denied = ERROR_ACCESS_DENIED;
    EXPECT_EQ(read(), 0u);
    EXPECT_EQ(read(), 0u);  // remembered
    test::ActAs(test::kBob);
    EXPECT_EQ(read(), denied);
    test::ActAs(test::kAlice);
    EXPECT_EQ(read(), 0u);
    // The administrators take the file for themselves: alice's remembered access goes with it.
    test::ActAs(test::kAdministrator);
    PSID administrators = nullptr;
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                         &administrators));
    alignas(8) BYTE descriptor[SECURITY_DESCRIPTOR_MIN_LENGTH] = {};
    alignas(4) BYTE acl[64] = {};
    InitializeSecurityDescriptor(descriptor, SECURITY_DESCRIPTOR_REVISION);
    InitializeAcl(reinterpret_cast<PACL>(acl), sizeof(acl), ACL_REVISION);
    AddAccessAllowedAceEx(reinterpret_cast<PACL>(acl), ACL_REVISION, 0, FILE_ALL_ACCESS, administrators);
    SetSecurityDescriptorDacl(descriptor, TRUE, reinterpret_cast<PACL>(acl), FALSE);
    EXPECT_TRUE(SetFileSecurityW(kAlicesIni, DACL_SECURITY_INFORMATION, descriptor));
    FreeSid(administrators);
    EXPECT_EQ(read(), 0u);
    test::ActAs(test::kAlice);
    EXPECT_EQ(read(), denied);
}

// While another process adds keys in place, a reader sees each version whole: the keys added so
// far, in order, every value complete.
TEST_F(ProfileTest, ReadersSeeWholeVersionsWhileKeysAreAdded) {
    WriteFile("[S]\r\n");
    constexpr int kKeys = 400;
    pid_t writer = test::StartChildProcess([&] {
        for (int k = 0; k < kKeys; ++k) {
            WCHAR key[16];
            WCHAR value[40];
            FormatWide(key, 16, u"k%d", k);
            FormatWide(value, 40, u"value number %d of the writer", k);
            if (!WritePrivateProfileStringW(u"S", key, value, kFile)) return 1;
        }
        return 0;
    });
    ASSERT_GT(writer, 0);
    std::vector<WCHAR> buffer(1 << 20);
    int seen = 0;
    // Reads until it has seen every key, or once more after the writer ended (which it did early
    // when it failed); the bound only stops a writer that hangs.
    const auto giveUp = std::chrono::steady_clock::now() + test::kSafetyBound;
    bool writerEnded = false;
    for (int round = 0; seen < kKeys && !writerEnded && std::chrono::steady_clock::now() < giveUp; ++round) {
        writerEnded = test::ChildProcessHasEnded(writer);
        const DWORD length = GetPrivateProfileSectionW(u"S", buffer.data(), static_cast<DWORD>(buffer.size()), kFile);
        int count = 0;
        for (const WCHAR* line = buffer.data(); line < buffer.data() + length; line += WideLength(line) + 1, ++count) {
            WCHAR wanted[64];
            FormatWide(wanted, 64, u"k%d=value number %d of the writer", count, count);
            ASSERT_EQ(std::u16string(line), wanted) << "round " << round;
        }
        ASSERT_GE(count, seen) << "a version older than one seen";
        seen = count;
    }
    int status = 0;
    waitpid(writer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(seen, kKeys);
}

// A process that only reads a large file keeps its index and reads each section back as calls
// ask for it; it answers as from the whole text, sees other processes' changes, and a write of its
// own works on the whole text.
TEST_F(ProfileTest, LargeFilesAreReadBackSectionBySection) {
    auto value = [](int section, int key, const char* round) {
        return "v" + std::to_string(section) + "_" + std::to_string(key) + round;
    };
    auto text = [&](const char* round) {
        std::string bytes = "; a server's settings\r\n";
        for (int section = 0; section < 600; ++section) {
            bytes += "[P" + std::to_string(section) + "]\r\n";
            for (int key = 0; key < 150; ++key) bytes += "k" + std::to_string(key) + "=" + value(section, key, round) + "\r\n";
        }
        return bytes;
    };
    const std::string first = text("a");
    ASSERT_GT(first.size(), 1u << 20);  // a process that only reads it keeps no copy of the bytes
    WriteFile(first);
    auto read = [&](int section, int key) {
        WCHAR buffer[64];
        const std::u16string name = u"p" + WideFromUtf8(std::to_string(section));
        const std::u16string keyName = u"K" + WideFromUtf8(std::to_string(key));
        GetPrivateProfileStringW(name.c_str(), keyName.c_str(), u"missing", buffer, 64, kFile);
        return Utf8FromWide(buffer);
    };
    for (int section : {0, 1, 299, 599}) {
        for (int key : {0, 77, 149}) EXPECT_EQ(read(section, key), value(section, key, "a"));
    }
    EXPECT_EQ(read(600, 0), "missing");
    EXPECT_EQ(read(5, 150), "missing");
    EXPECT_EQ(ReadSection(u"P3").substr(0, 9), std::u16string(u"k0=v3_0a\0", 9));
    std::vector<WCHAR> names(1 << 16);
    // "P0\0" to "P599\0": 10 names of 2 characters, 90 of 3, 500 of 4, each with its NUL.
    EXPECT_EQ(GetPrivateProfileSectionNamesW(names.data(), static_cast<DWORD>(names.size()), kFile), 2890u);
    // Another process rewrites the file as it is (same size, in place) with other values.
    const std::string second = text("b");
    ASSERT_EQ(second.size(), first.size());
    ASSERT_TRUE(test::RunInChildProcess([&] { return machine_.WriteHostFile(kFile, second); }));
    for (int section : {1, 450}) EXPECT_EQ(read(section, 3), value(section, 3, "b"));
    // Another process changes a key through the profile calls.
    ASSERT_TRUE(test::RunInChildProcess([&] { return WritePrivateProfileStringW(u"P2", u"k4", u"other", kFile) != FALSE; }));
    EXPECT_EQ(read(2, 4), "other");
    EXPECT_EQ(read(2, 5), value(2, 5, "b"));
    // This process writes: at the end and in the middle.
    EXPECT_TRUE(WritePrivateProfileStringW(u"P599", u"new", u"1", kFile));
    EXPECT_TRUE(WritePrivateProfileStringW(u"P100", u"k0", u"changed", kFile));
    EXPECT_EQ(read(100, 0), "changed");
    EXPECT_EQ(read(101, 0), value(101, 0, "b"));
    const std::string bytes = FileBytes();
    EXPECT_NE(bytes.find("[P100]\r\nk0=changed\r\nk1=v100_1b\r\n"), std::string::npos);
    EXPECT_TRUE(bytes.ends_with("k149=v599_149b\r\nnew=1\r\n"));
}

// A process that indexes a large file saves its section index for the next; a process that reads
// the same version takes it up, and a changed file or a damaged index is never taken up: the
// answers are those of the file as it is.
TEST_F(ProfileTest, ALargeFilesIndexIsSavedForTheNextProcess) {
    auto text = [](int sections, const char* round) {
        std::string bytes;
        for (int section = 0; section < sections; ++section) {
            bytes += "[P" + std::to_string(section) + "]\r\n";
            for (int key = 0; key < 150; ++key) bytes += "k" + std::to_string(key) + "=" + round + "\r\n";
        }
        return bytes;
    };
    auto read = [&](int section) {
        WCHAR buffer[64];
        const std::u16string name = u"P" + WideFromUtf8(std::to_string(section));
        GetPrivateProfileStringW(name.c_str(), u"k7", u"missing", buffer, 64, kFile);
        return Utf8FromWide(buffer);
    };
    auto readInChild = [&](int section, const std::string& expected) {
        return test::RunInChildProcess([&] { return read(section) == expected; });
    };
    auto savedIndexes = [&] {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(machine_.Root() + "/locks")) {
            if (entry.path().extension() == ".index") found.push_back(entry.path());
        }
        return found;
    };
    WriteFile(text(800, "aaa"));
    ASSERT_GT(FileBytes().size(), 1u << 20);
    ASSERT_TRUE(test::WaitUntilOlderThanTheClock(machine_.HostPath(kFile)));  // so the index is saved
    ASSERT_TRUE(readInChild(799, "aaa"));
    ASSERT_EQ(savedIndexes().size(), 1u);
    EXPECT_EQ(read(0), "aaa");
    EXPECT_EQ(read(799), "aaa");
    EXPECT_EQ(read(800), "missing");
    // Another process rewrites the file in place: other sections at other places, the same size.
    const size_t size = FileBytes().size();
    std::string second = text(799, "b");
    const std::string last(size - second.size() - 13, 'c');
    second += "[P799]\r\nk7=" + last + "\r\n";
    ASSERT_EQ(second.size(), size);
    ASSERT_TRUE(test::RunInChildProcess([&] { return machine_.WriteHostFile(kFile, second); }));
    EXPECT_TRUE(readInChild(0, "b"));
    EXPECT_TRUE(readInChild(799, last.substr(0, 63)));
    // A damaged index is ignored (and saved afresh).
    ASSERT_TRUE(test::WaitUntilOlderThanTheClock(machine_.HostPath(kFile)));
    ASSERT_TRUE(readInChild(1, "b"));
    for (const auto& path : savedIndexes()) {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(std::filesystem::file_size(path) / 2));
        file.put('\x7f');
    }
    EXPECT_TRUE(readInChild(2, "b"));
    EXPECT_TRUE(readInChild(798, "b"));
    EXPECT_EQ(read(798), "b");
}

}  // namespace
}  // namespace tavl
