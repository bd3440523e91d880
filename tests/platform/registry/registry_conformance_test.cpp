// Registry calls answering as Windows does: the size of a missing value, a name buffer too small
// for RegEnumValueW, subkey paths that start with a backslash, strings stored without their
// terminator, type and size through one variable, the error codes of bad arguments, the root
// itself opened by an empty subkey, RegQueryInfoKeyW, Windows' limits on names and depth, and lone
// surrogates in names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/win32.h"
#include "../registry_test_helpers.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using namespace test::registry;

// A missing value: a size asked without a buffer is 0; the size of a buffer given stays as it was.
TEST(RegistryConformance, MissingValueAndTheCallersSize) {
    test::TestMachine machine;
    Key key;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Conformance", key), ERROR_SUCCESS);
    struct Case {
        const char* what;
        bool withBuffer;
        DWORD sizeAfter;
    } cases[] = {{"null data", false, 0}, {"with a buffer", true, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BYTE buffer[8];
        DWORD type = 0xdeadbeef;
        // The size starts at 8 in both cases, so the 0 expected without a buffer has to come from
        // the call, while the 8 expected with one shows that the caller's size was left alone.
        DWORD size = sizeof buffer;
        EXPECT_EQ(RegQueryValueExW(key.Get(), u"Missing", nullptr, &type, c.withBuffer ? buffer : nullptr, &size),
                  ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(size, c.sizeAfter);
    }
}

// The name's count goes in as room with the terminator and comes out as the length without it:
// "Name" needs 5 and comes back as 4. A count too small is left as it was passed, and index 0 can
// be asked again with more room.
TEST(RegistryConformance, EnumValueWithShortNameBuffer) {
    test::TestMachine machine;
    Key key;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Conformance", key), ERROR_SUCCESS);
    ASSERT_EQ(Set(key.Get(), u"Name", REG_SZ, Utf16(u"abcde")), ERROR_SUCCESS);  // 12 bytes
    struct Case {
        DWORD chars;
        bool withData;
        LONG status;
        DWORD charsAfter;
    } cases[] = {
        {0, true, ERROR_MORE_DATA, 0},   {4, true, ERROR_MORE_DATA, 4},  {4, false, ERROR_MORE_DATA, 4},
        {5, true, ERROR_SUCCESS, 4},     {9, true, ERROR_SUCCESS, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chars << (c.withData ? " with data" : " size only"));
        // Ten characters hold the largest count passed, 9. The 0xcccc fill makes a partly copied
        // name visible in the failing cases.
        WCHAR name[10];
        std::fill(std::begin(name), std::end(name), WCHAR{0xcccc});
        // With 20 bytes the data, 12 bytes long, always fits, so ERROR_MORE_DATA can come from
        // nothing but the name's count. The size goes in as 20 and must come out as 12 even when
        // the call fails.
        Bytes data(20, 0xcc);
        DWORD chars = c.chars;
        DWORD type = 0xdeadbeef;
        DWORD size = static_cast<DWORD>(data.size());
        EXPECT_EQ(RegEnumValueW(key.Get(), 0, name, &chars, nullptr, &type, c.withData ? data.data() : nullptr, &size),
                  c.status);
        EXPECT_EQ(chars, c.charsAfter);
        // The type and the data's size are reported either way.
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
        EXPECT_EQ(size, 12u);
        if (c.status == ERROR_SUCCESS) {
            EXPECT_EQ(std::u16string(name), u"Name");
            EXPECT_EQ(Bytes(data.begin(), data.begin() + 12), Utf16(u"abcde"));
        } else {
            EXPECT_EQ(name[0], 0xcccc);  // no name and no data are copied
            EXPECT_EQ(data[0], 0xcc);
        }
    }
}

TEST(RegistryConformance, SubkeyPathStartingWithBackslashIsRefused) {
    test::TestMachine machine;
    Key existing;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Present", existing), ERROR_SUCCESS);
    // This holder is used again below: the refused open must leave it null, and the last open of
    // the same path without the leading backslash fills it.
    Key opened;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Present", 0, KEY_READ, opened.Out()), ERROR_BAD_PATHNAME);
    EXPECT_EQ(opened.Get(), nullptr);
    Key created;
    EXPECT_EQ(Create(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\New", created), ERROR_BAD_PATHNAME);
    // The rule is the same below an opened key: a leading backslash is neither skipped nor taken
    // as a way back to the root.
    EXPECT_EQ(Create(existing.Get(), u"\\Child", created), ERROR_BAD_PATHNAME);
    EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Present"), ERROR_BAD_PATHNAME);
    // The refused create must have made nothing, not even the key that the path would name without
    // its leading backslash.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\New", 0, KEY_READ, opened.Out()), ERROR_FILE_NOT_FOUND);
    // The key is still there, so the refused delete did not fall back to the path without its
    // backslash either.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Present", 0, KEY_READ, opened.Out()), ERROR_SUCCESS);
    // A trailing backslash stays accepted.
    Key trailing;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Present\\", 0, KEY_READ, trailing.Out()), ERROR_SUCCESS);
}

// A string (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) whose last character is not a terminator while
// the character just past its size is one is stored with that terminator; anything else is stored
// as given.
TEST(RegistryConformance, StringSizeWithoutTerminator) {
    test::TestMachine machine;
    Key key;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Conformance", key), ERROR_SUCCESS);
    // Sizes are in bytes, two for each character. With "TAVL" and size 8 the last counted
    // character is L and the next one is the terminator, so 10 bytes are stored. With "TA\0VL" and
    // size 8 the last is V and the next is L, so 8 stay. An odd size has no whole last character
    // and a size of 0 has none at all; both are stored unchanged.
    struct Case {
        const char* what;
        DWORD type;
        // Built with an explicit length, as a string made from the literal alone would end at its
        // first zero character. For the multi-string of 5 characters, size 6 ends at b and gains
        // one terminator, not the two that close a list; size 8 already ends in one and gains
        // none.
        std::u16string passed;  // the caller's memory, terminator included
        DWORD size;
        DWORD stored;
    } cases[] = {
        {"terminator counted", REG_SZ, std::u16string(u"TAVL\0", 5), 10, 10},
        {"terminator left out", REG_SZ, std::u16string(u"TAVL\0", 5), 8, 10},
        {"expand string, terminator left out", REG_EXPAND_SZ, std::u16string(u"%A%\0", 4), 6, 8},
        {"size cuts a longer string", REG_SZ, std::u16string(u"12\0", 3), 2, 2},
        {"terminator inside, cut before another character", REG_SZ, std::u16string(u"TA\0VL\0", 6), 8, 8},
        {"terminator inside, last one left out", REG_SZ, std::u16string(u"TA\0VL\0", 6), 10, 12},
        {"ends in a terminator", REG_SZ, std::u16string(u"TA\0\0", 4), 6, 6},
        {"odd size", REG_SZ, std::u16string(u"TAVL\0", 5), 7, 7},
        {"empty", REG_SZ, std::u16string(u"\0", 1), 0, 0},
        {"multi-string", REG_MULTI_SZ, std::u16string(u"a\0b\0\0", 5), 10, 10},
        {"multi-string, last terminator left out", REG_MULTI_SZ, std::u16string(u"a\0b\0\0", 5), 8, 8},
        {"multi-string, both left out", REG_MULTI_SZ, std::u16string(u"a\0b\0\0", 5), 6, 8},
        {"binary", REG_BINARY, std::u16string(u"TAVL\0", 5), 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets the same value again, so a shorter string after a longer one also shows
        // that nothing of the earlier data remains.
        ASSERT_EQ(RegSetValueExW(key.Get(), u"Value", 0, c.type, reinterpret_cast<const BYTE*>(c.passed.data()), c.size),
                  ERROR_SUCCESS);
        DWORD type = 0;
        Bytes data;
        ASSERT_EQ(Query(key.Get(), u"Value", type, data), ERROR_SUCCESS);
        EXPECT_EQ(data.size(), c.stored);
        // The stored bytes are compared with the caller's own memory, since an added terminator
        // equals the character just past the size given. The minimum keeps the range inside the
        // data when fewer bytes than expected came back.
        EXPECT_EQ(Bytes(data.begin(), data.begin() + std::min<size_t>(data.size(), c.stored)),
                  Bytes(reinterpret_cast<const BYTE*>(c.passed.data()), reinterpret_cast<const BYTE*>(c.passed.data()) + c.stored));
    }
}

// RegQueryValueExW reads the caller's size before it writes the type: one variable passed for both
// is taken as the buffer's size.
TEST(RegistryConformance, TypeAndSizeThroughOneVariable) {
    test::TestMachine machine;
    Key key;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Conformance", key), ERROR_SUCCESS);
    BYTE data[8] = {};
    DWORD both = sizeof data;  // were the type (REG_SZ, 1) written first, the buffer would seem 1 byte
    ASSERT_EQ(Set(key.Get(), u"Text", REG_SZ, Utf16(u"abc")), ERROR_SUCCESS);  // 8 bytes
    EXPECT_EQ(RegQueryValueExW(key.Get(), u"Text", nullptr, &both, data, &both), ERROR_SUCCESS);
    // The variable ends as the size, so the size is also written after the type; in the other
    // order it would hold 1, the number of REG_SZ.
    EXPECT_EQ(both, 8u);
    EXPECT_EQ(Bytes(data, data + 8), Utf16(u"abc"));
}

// Bad arguments answer with Windows' codes: data that cannot be read is ERROR_NOACCESS and is not
// read, a missing result pointer of RegCreateKeyExW is ERROR_BADKEY.
TEST(RegistryConformance, ErrorCodesOfBadArguments) {
    test::TestMachine machine;
    Key key;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Conformance", key), ERROR_SUCCESS);
    // 0x1000 is 4096, well below the 65536 where the refused range ends. The call has to judge the
    // address by its number, since reading there could end the test's process.
    const BYTE* lowAddress = reinterpret_cast<const BYTE*>(uintptr_t{0x1000});
    const BYTE text[] = {'a', 0, 0, 0};
    // Null data is an error only together with a size: with 4 bytes it is refused, with 0 bytes it
    // sets an empty value.
    struct Case {
        const char* what;
        const BYTE* data;
        DWORD size;
        LONG status;
    } cases[] = {
        {"null data with a size", nullptr, 4, ERROR_NOACCESS},
        {"data below 64 KiB", lowAddress, 4, ERROR_NOACCESS},
        {"null data without a size", nullptr, 0, ERROR_SUCCESS},
        {"readable data", text, 4, ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RegSetValueExW(key.Get(), u"Value", 0, REG_SZ, c.data, c.size), c.status);
    }
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Unmade", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr,
                              nullptr),
              ERROR_BADKEY);
    Key unmade;
    // The missing result pointer has to be noticed before anything is made, so the key named in
    // the refused call must not exist.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Unmade", 0, KEY_READ, unmade.Out()), ERROR_FILE_NOT_FOUND);
}

// A null or empty subkey of a predefined root opens the root itself and hands back the predefined
// handle; of an opened key, it opens that key again under a handle of its own.
TEST(RegistryConformance, EmptySubkeyOpensTheKeyItself) {
    test::TestMachine machine;
    Key software;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, u"Software", software), ERROR_SUCCESS);
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        // The cast gives both list elements one type; a bare nullptr beside a string literal would
        // leave the loop's list without a type to deduce.
        for (const char16_t* subKey : {static_cast<const char16_t*>(nullptr), u""}) {
            SCOPED_TRACE(testing::Message() << (root == HKEY_CURRENT_USER ? "HKCU" : "HKLM") << (subKey ? " empty" : " null"));
            HKEY opened = nullptr;
            EXPECT_EQ(RegOpenKeyExW(root, subKey, 0, KEY_READ, &opened), ERROR_SUCCESS);
            EXPECT_EQ(opened, root);
            // Closing a predefined handle succeeds and changes nothing: the next pass of the inner
            // loop opens the same root again.
            EXPECT_EQ(RegCloseKey(opened), ERROR_SUCCESS);
        }
    }
    Key again;
    ASSERT_EQ(RegOpenKeyExW(software.Get(), u"", 0, KEY_READ, again.Out()), ERROR_SUCCESS);
    EXPECT_NE(again.Get(), software.Get());
    // The value is set through the first handle after the second was opened, and read through the
    // second: two handles, but one key and no copy of its state.
    ASSERT_EQ(Set(software.Get(), u"Seen", REG_DWORD, Bytes{1, 0, 0, 0}), ERROR_SUCCESS);
    DWORD type = 0;
    Bytes data;
    EXPECT_EQ(Query(again.Get(), u"Seen", type, data), ERROR_SUCCESS);
}

// RegQueryInfoKeyW gives the counts and the longest names and data, in characters without the
// terminator and in bytes; every output is optional.
TEST(RegistryConformance, QueryInfoKeySizesTheEnumerations) {
    test::TestMachine machine;
    Key key;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Info", key), ERROR_SUCCESS);
    // The names have 1, 7 and 3 characters, so the longest subkey name expected below is 7, from
    // neither the first nor the last key made.
    for (const char16_t* sub : {u"a", u"Longest", u"mid"}) {
        Key child;
        ASSERT_EQ(Create(key.Get(), sub, child), ERROR_SUCCESS);
    }
    // The unnamed value has the longest data, 40 bytes, and the shortest name, while "LongestName"
    // has 11 characters and 4 bytes of data. The two maxima thus come from different values and
    // must be tracked separately.
    ASSERT_EQ(Set(key.Get(), u"", REG_BINARY, Bytes(40, 1)), ERROR_SUCCESS);
    ASSERT_EQ(Set(key.Get(), u"LongestName", REG_SZ, Utf16(u"x")), ERROR_SUCCESS);
    // Creating "a" again opens the existing child, so the parent's count stays at 3. Having
    // neither subkeys nor values, it serves as the case where all counts and lengths are 0.
    Key empty;
    ASSERT_EQ(Create(key.Get(), u"a", empty), ERROR_SUCCESS);
    struct Case {
        HKEY key;
        DWORD subKeys, maxSubKey, values, maxValueName, maxValueBytes;
    } cases[] = {{key.Get(), 3, 7, 2, 11, 40}, {empty.Get(), 0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        // 99 is no expected result, so an output that the call fails to write shows up, also where
        // 0 is expected.
        DWORD subKeys = 99, maxSubKey = 99, maxClass = 99, values = 99, maxValueName = 99, maxValueBytes = 99, security = 99;
        // The class is empty: the fill must give way to a terminator at the first character, and
        // the count goes from 4 to 0.
        WCHAR className[4] = {u'z', u'z', u'z', u'z'};
        DWORD classChars = 4;
        FILETIME written{1, 1};
        ASSERT_EQ(RegQueryInfoKeyW(c.key, className, &classChars, nullptr, &subKeys, &maxSubKey, &maxClass, &values,
                                   &maxValueName, &maxValueBytes, &security, &written),
                  ERROR_SUCCESS);
        EXPECT_EQ(className[0], 0);
        EXPECT_EQ(classChars, 0u);
        EXPECT_EQ(subKeys, c.subKeys);
        EXPECT_EQ(maxSubKey, c.maxSubKey);
        EXPECT_EQ(maxClass, 0u);
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(maxValueName, c.maxValueName);
        EXPECT_EQ(maxValueBytes, c.maxValueBytes);
    }
    DWORD values = 0;
    EXPECT_EQ(RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(values, 2u);
    WCHAR className[1];
    // A class buffer without a count is refused, as the call could not know how much room it has.
    EXPECT_EQ(RegQueryInfoKeyW(key.Get(), className, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_INVALID_PARAMETER);
    // Even an empty class needs room for its terminator, so a count of 0 is too small.
    DWORD noRoom = 0;
    EXPECT_EQ(RegQueryInfoKeyW(key.Get(), className, &noRoom, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_MORE_DATA);
    EXPECT_EQ(RegQueryInfoKeyW(reinterpret_cast<HKEY>(uintptr_t{0x4321}), nullptr, nullptr, nullptr, &values, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_HANDLE);
}

std::u16string Repeated(char16_t c, size_t count) { return std::u16string(count, c); }

// A path of depth keys, each named "k".
std::u16string DeepPath(size_t depth) {
    std::u16string path;
    // The separator goes before every name but the first, as a path starting with a backslash
    // would be refused: a depth of 3 gives k\k\k.
    for (size_t i = 0; i < depth; ++i) path += i ? u"\\k" : u"k";
    return path;
}

TEST(RegistryConformance, NameAndDepthLimits) {
    test::TestMachine machine;
    Key key;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE", key), ERROR_SUCCESS);
    // Depth is counted from the root and not from the handle passed. DeepPath(512) is accepted
    // directly below HKEY_LOCAL_MACHINE, but below the opened SOFTWARE, itself level 1, the same
    // path reaches level 513 and is refused.
    struct KeyCase {
        const char* what;
        HKEY parent;
        std::u16string path;
        LONG status;
    } keyCases[] = {
        {"255-character name", key.Get(), Repeated(u'n', 255), ERROR_SUCCESS},
        {"256-character name", key.Get(), Repeated(u'n', 256), ERROR_INVALID_PARAMETER},
        {"512 levels", HKEY_LOCAL_MACHINE, DeepPath(512), ERROR_SUCCESS},
        {"513 levels", HKEY_LOCAL_MACHINE, DeepPath(513), ERROR_INVALID_PARAMETER},
        {"513 levels below an opened key", key.Get(), DeepPath(512), ERROR_INVALID_PARAMETER},
    };
    for (const KeyCase& c : keyCases) {
        SCOPED_TRACE(c.what);
        Key created;
        // One call makes every missing key on the path, so the 512 levels need no loop of creates.
        EXPECT_EQ(Create(c.parent, c.path.c_str(), created), c.status);
    }
    // A value's name may be far longer than a key's: 16,383 characters against 255, with the first
    // length past each limit refused as an invalid parameter.
    struct ValueCase {
        const char* what;
        std::u16string name;
        LONG status;
    } valueCases[] = {
        {"16,383-character name", Repeated(u'v', 16383), ERROR_SUCCESS},
        {"16,384-character name", Repeated(u'v', 16384), ERROR_INVALID_PARAMETER},
    };
    for (const ValueCase& c : valueCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Set(key.Get(), c.name.c_str(), REG_DWORD, Bytes{1, 0, 0, 0}), c.status);
    }
}

// The limits also hold for text that did not come through the calls. An entry past them is dropped
// by itself, and the sections and values after it are still read.
TEST(RegistryConformance, HiveTextPastTheLimitsIsSkipped) {
    test::TestMachine machine;
    std::string deep = "[HKEY_LOCAL_MACHINE";
    for (int i = 0; i < 513; ++i) deep += "\\k";
    // The stream is a temporary, closed at the end of this statement, so the whole text is in the
    // file before the first registry call reads it.
    std::ofstream(machine.Root() + "/registry/HKLM.reg", std::ios::binary)
        << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\" << std::string(256, 'n') << "]\n\"a\"=dword:00000001\n"
        << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Fine]\n\"" << std::string(16384, 'v') << "\"=dword:00000001\n"
        << "\"ok\"=dword:00000002\n" << deep << "]\n";
    Key fine;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Fine", 0, KEY_READ, fine.Out()), ERROR_SUCCESS);
    WCHAR name[8];
    DWORD chars = 8;
    // The value with the overlong name comes first in the section but takes no index: "ok" is at 0
    // and nothing is at 1.
    EXPECT_EQ(RegEnumValueW(fine.Get(), 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), u"ok");
    // The count is both input and output. The call before left the length of "ok", 2, in it, so
    // the full room is set again.
    chars = 8;
    EXPECT_EQ(RegEnumValueW(fine.Get(), 1, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    Key software;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE", 0, KEY_READ, software.Out()), ERROR_SUCCESS);
    chars = 8;
    // "Fine" is the one subkey at index 0; an entry at index 1 would be the key with the
    // 256-character name.
    EXPECT_EQ(RegEnumKeyExW(software.Get(), 1, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    Key deepKey;
    // Skipping the section of 513 levels makes none of its parents either, although a path of 512
    // levels would be allowed.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, DeepPath(512).c_str(), 0, KEY_READ, deepKey.Out()), ERROR_FILE_NOT_FOUND);
}

// Names with lone surrogates are kept exactly, through the hive's text and in another machine.
TEST(RegistryConformance, LoneSurrogatesInNamesSurvive) {
    const std::u16string keyName = u"Key\xD800x";
    // These are a low surrogate alone, a high one at the end, a proper pair followed by text, and
    // two high ones in a row. The pair must come through as unchanged as the lone ones.
    const std::u16string valueNames[] = {u"\xDC00", u"a\xD83D", u"\xD83D\xDE00 pair", u"\xDBFF\xDBFF"};
    std::string text;
    {
        test::TestMachine machine;
        Key key;
        ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, (u"SOFTWARE\\" + keyName).c_str(), key), ERROR_SUCCESS);
        for (const auto& name : valueNames) ASSERT_EQ(Set(key.Get(), name.c_str(), REG_DWORD, Bytes{1, 0, 0, 0}), ERROR_SUCCESS);
        // The flush folds the change log into the text, so HKLM.reg alone holds the names and is
        // the one file carried to the other machine.
        ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
        text = ReadText(machine.Root() + "/registry/HKLM.reg");
    }
    // U+D800 is written by the usual three-byte pattern of UTF-8, as ED A0 80, although strict
    // UTF-8 does not allow surrogates. A strict converter would replace it and so lose the name.
    EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Key\xED\xA0\x80x]"), std::string::npos);
    EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos);  // no U+FFFD anywhere
    test::TestMachine copy;
    std::ofstream(copy.Root() + "/registry/HKLM.reg", std::ios::binary) << text;
    Key software;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE", 0, KEY_READ, software.Out()), ERROR_SUCCESS);
    WCHAR name[32];
    DWORD chars = 32;
    ASSERT_EQ(RegEnumKeyExW(software.Get(), 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    // The string is built from the returned count and not up to a terminator, so a wrong count
    // fails the comparison too.
    EXPECT_EQ(std::u16string(name, chars), keyName);
    Key key;
    ASSERT_EQ(RegOpenKeyExW(software.Get(), keyName.c_str(), 0, KEY_READ, key.Out()), ERROR_SUCCESS);
    // Values are listed in the order they were set, also after being read from the text, so index
    // i must give the i-th name of the list.
    for (DWORD i = 0; i < std::size(valueNames); ++i) {
        chars = 32;
        ASSERT_EQ(RegEnumValueW(key.Get(), i, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
        EXPECT_EQ(std::u16string(name, chars), valueNames[i]);
    }
}

}  // namespace
}  // namespace tavl
