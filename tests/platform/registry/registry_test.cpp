// The registry calls over the machine root's REGEDIT4 hives: typed values with exact sizes, the
// size contracts, keys, enumeration, the text files and what other processes see.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/machine/machine_control.h"
#include "platform/base/win32.h"
#include "../registry_test_helpers.h"
#include "support/child_processes.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using namespace test::registry;

// One row of the table the value tests share. The name, type and bytes go in through Set and must
// come back equal through Query. storedAs is searched for right after a line break, so it may be
// just the start of the line, as in the long hex rows.
struct TypedValue {
    const char16_t* name;
    DWORD type;
    Bytes data;
    const char* storedAs;  // how the hive file writes it
};

const std::vector<TypedValue>& TypedValues() {
    // The rows pick the spelling in the file. Terminated plain text is quoted with quotes and
    // backslashes escaped, while a string that is unterminated, has no bytes or holds accented
    // letters falls back to hex(1). A dword of three bytes becomes hex(4). The Files row passes
    // the length 12 (5+1+5+1) because a string built from the bare pointer would stop at the first
    // null. Long has 300 bytes so that its hex must wrap.
    static const std::vector<TypedValue> values = {
        {u"Plain", REG_SZ, Utf16(u"C:\\WINDOWS\\temp \"quoted\""), "\"Plain\"=\"C:\\\\WINDOWS\\\\temp \\\"quoted\\\"\""},
        {u"", REG_SZ, Utf16(u"default"), "@=\"default\""},
        {u"NoTerminator", REG_SZ, Utf16(u"TAVL", false), "\"NoTerminator\"=hex(1):54,00,41,00,56,00,4c,00"},
        {u"Empty", REG_SZ, Bytes{}, "\"Empty\"=hex(1):"},
        {u"Accented", REG_SZ, Utf16(u"Caf\u00e9 \u65e5\u672c"), "\"Accented\"=hex(1):43,00,61,00,66,00,e9,00"},
        {u"Count", REG_DWORD, Bytes{0x0a, 0, 0, 0}, "\"Count\"=dword:0000000a"},
        {u"ShortDword", REG_DWORD, Bytes{1, 2, 3}, "\"ShortDword\"=hex(4):01,02,03"},
        {u"Blob", REG_BINARY, Bytes{1, 2}, "\"Blob\"=hex:01,02"},
        {u"Files", REG_MULTI_SZ, Utf16(std::u16string(u"a.dll\0b.dll\0", 12)), "\"Files\"=hex(7):61,00"},
        {u"Expand", REG_EXPAND_SZ, Utf16(u"%SYSTEMROOT%"), "\"Expand\"=hex(2):25,00"},
        {u"Name with \"quote\" and \\", REG_SZ, Utf16(u"x"), "\"Name with \\\"quote\\\" and \\\\\"=\"x\""},
        {u"Long", REG_BINARY, Bytes(300, 0xab), "\"Long\"=hex:ab,ab"},
    };
    return values;
}

// A failed ASSERT leaves just this helper, so the values after the first unreadable one go
// unchecked while the calling test carries on.
void ExpectTypedValues(HKEY key) {
    for (const TypedValue& value : TypedValues()) {
        SCOPED_TRACE(Utf8FromWide(value.name));
        DWORD type = 0;
        Bytes data;
        ASSERT_EQ(Query(key, value.name, type, data), ERROR_SUCCESS);
        EXPECT_EQ(type, value.type);
        EXPECT_EQ(data, value.data);
    }
}

TEST(RegistryValues, TypedValuesKeepTypeAndExactSize) {
    test::TestMachine machine;
    Key key;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\ZORVI\\TavlDrv", key), ERROR_SUCCESS);
    for (const TypedValue& value : TypedValues()) {
        ASSERT_EQ(Set(key.Get(), value.name, value.type, value.data), ERROR_SUCCESS);
    }
    ExpectTypedValues(key.Get());

    // The text below is read straight from disk and not through the registry calls, so the hive
    // has to be flushed first.
    ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    std::string text = ReadText(machine.Root() + "/registry/HKLM.reg");
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // prefix test.
    EXPECT_EQ(text.rfind("REGEDIT4\n", 0), 0u);
    EXPECT_NE(text.find("\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\ZORVI\\TavlDrv]\n"), std::string::npos);
    for (const TypedValue& value : TypedValues()) {
        SCOPED_TRACE(value.storedAs);
        // The leading line break ties the match to the start of a line, but nothing ties its end.
        // The exact bytes are covered by ExpectTypedValues above.
        EXPECT_NE(text.find(std::string("\n") + value.storedAs), std::string::npos);
    }
    // Long hex data continues on indented lines, as regedit writes it.
    EXPECT_NE(text.find(",\\\n  ab,"), std::string::npos);
}

TEST(RegistryValues, HiveFileRoundTripsIntoAnotherMachine) {
    // Declared outside the block because the text is all that passes from the first machine to the
    // second. What the second one reads must therefore come from the file.
    std::string text;
    {
        test::TestMachine machine;
        Key key;
        ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\ZORVI\\TavlDrv", key), ERROR_SUCCESS);
        for (const TypedValue& value : TypedValues()) Set(key.Get(), value.name, value.type, value.data);
        // A key without values must still get its own heading in the file, or it would be lost on
        // the way to the copy.
        Key empty;
        ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Empty Key", empty), ERROR_SUCCESS);
        ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
        text = ReadText(machine.Root() + "/registry/HKLM.reg");
    }
    test::TestMachine copy;
    // This comes before the first registry call on the copy, so the open below has to load this
    // text. The temporary stream is closed at the end of the statement, which puts the whole file
    // on disk in time, and binary mode keeps the line ends as they were.
    std::ofstream(copy.Root() + "/registry/HKLM.reg", std::ios::binary) << text;
    Key key;
    // The path differs in case from the one stored, so the lookup in a freshly loaded hive must
    // ignore case too.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"software\\zorvi\\TAVLDRV", 0, KEY_READ, key.Out()), ERROR_SUCCESS);
    ExpectTypedValues(key.Get());
    Key empty;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Empty Key", 0, KEY_READ, empty.Out()), ERROR_SUCCESS);
    // Writing the hive back changes nothing but the generation of its change log.
    ASSERT_EQ(Set(key.Get(), u"Count", REG_DWORD, Bytes{0x0a, 0, 0, 0}), ERROR_SUCCESS);
    ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    // Works on its own copy of the text and cuts from the marker up to the line break, which
    // stays. Text without the marker comes back unchanged. If no line break follows, the count is
    // huge and erase stops at the end of the string.
    auto withoutGeneration = [](std::string hive) {
        size_t line = hive.find("; change log generation ");
        if (line != std::string::npos) hive.erase(line, hive.find('\n', line) - line);
        return hive;
    };
    EXPECT_EQ(withoutGeneration(ReadText(copy.Root() + "/registry/HKLM.reg")), withoutGeneration(text));
}

TEST(RegistryValues, ReadsHandWrittenRegedit4Text) {
    test::TestMachine machine;
    // The text mixes lines the reader must accept with lines it must drop. CRLF line ends, a
    // comment, a wrapped hex value and a second heading for the same key are fine. A dword with
    // non-hex digits, a hex list ending in a comma without a continuation, and a section for
    // another root must leave no value behind, yet must not stop the lines after them from
    // loading.
    std::ofstream(machine.Root() + "/registry/HKLM.reg", std::ios::binary)
        << "REGEDIT4\r\n\r\n; a comment\r\n"
           "[HKEY_LOCAL_MACHINE\\Software\\ZORVI\\PrintLog]\r\n"
           "\"LogFileDirectory\"=\"C:\\\\WINDOWS\\\\temp\\\\PrintLog\"\r\n"
           "\"MaxLogFileSize\"=dword:00000040\r\n"
           "\"Wrapped\"=hex:01,02,\\\r\n  03,04\r\n"
           "\"Broken\"=dword:xyz\r\n"
           "\"Trailing\"=hex:01,\r\n"
           "[HKEY_CURRENT_USER\\Elsewhere]\r\n\"Stray\"=\"no\"\r\n"
           "[HKEY_LOCAL_MACHINE\\Software\\ZORVI\\PrintLog]\r\n@=\"d\"\r\n";
    Key key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ZORVI\\PrintLog", 0, KEY_READ, key.Out()), ERROR_SUCCESS);
    // Type and data count just for rows that expect success. The dword in the text is hexadecimal,
    // so 00000040 is 64 and is returned low byte first as 40 00 00 00. A null name asks for the
    // default value.
    struct Case {
        const char16_t* name;
        LONG status;
        DWORD type;
        Bytes data;
    } cases[] = {
        {u"LogFileDirectory", ERROR_SUCCESS, REG_SZ, Utf16(u"C:\\WINDOWS\\temp\\PrintLog")},
        {u"MaxLogFileSize", ERROR_SUCCESS, REG_DWORD, Bytes{0x40, 0, 0, 0}},
        {u"Wrapped", ERROR_SUCCESS, REG_BINARY, Bytes{1, 2, 3, 4}},
        {u"Broken", ERROR_FILE_NOT_FOUND, 0, {}},
        {u"Trailing", ERROR_FILE_NOT_FOUND, 0, {}},
        {u"Stray", ERROR_FILE_NOT_FOUND, 0, {}},
        {nullptr, ERROR_SUCCESS, REG_SZ, Utf16(u"d")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? Utf8FromWide(c.name) : "(default)");
        DWORD type = 0;
        Bytes data;
        ASSERT_EQ(Query(key.Get(), c.name, type, data), c.status);
        if (c.status != ERROR_SUCCESS) continue;
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(data, c.data);
    }
}

TEST(RegistryValues, QuerySizeContract) {
    test::TestMachine machine;
    Key key;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, u"Software\\Test", key), ERROR_SUCCESS);
    // Three letters and the terminator at two bytes each.
    Bytes stored = Utf16(u"abc");  // 8 bytes
    ASSERT_EQ(Set(key.Get(), u"Text", REG_SZ, stored), ERROR_SUCCESS);

    DWORD type = 0;
    DWORD size = 0;
    // With a null data pointer the call is a size query: it succeeds although size comes in as 0,
    // and reports the bytes needed.
    EXPECT_EQ(RegQueryValueExW(key.Get(), u"Text", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));

    // The capacities sit around the stored 8 bytes: 7 is one short, 8 fits exactly and 20 leaves
    // room. Capacity 0 with a real buffer is an error, unlike the size query above.
    struct Case {
        DWORD capacity;
        LONG status;
    } cases[] = {{0, ERROR_MORE_DATA}, {7, ERROR_MORE_DATA}, {8, ERROR_SUCCESS}, {20, ERROR_SUCCESS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        // The buffer has 20 bytes in every round whatever capacity is claimed, and its filler
        // shows which bytes the call touched.
        Bytes buffer(20, 0xcc);
        // The size goes in as the capacity and comes out as the stored size, so it must be set
        // anew for each case.
        size = c.capacity;
        EXPECT_EQ(RegQueryValueExW(key.Get(), u"Text", nullptr, nullptr, buffer.data(), &size), c.status);
        // The full size is reported on failure as well, so a caller can allocate and try again.
        EXPECT_EQ(size, 8u);
        if (c.status == ERROR_SUCCESS) {
            EXPECT_TRUE(std::equal(stored.begin(), stored.end(), buffer.begin()));
            // Index 8 is the first byte past the value. It must keep its filler even when the
            // claimed capacity is 20.
            EXPECT_EQ(buffer[8], 0xcc);
        } else {
            // A buffer that is too small gets no partial copy at its start.
            EXPECT_EQ(buffer[0], 0xcc);
        }
    }
    EXPECT_EQ(RegQueryValueExW(key.Get(), u"Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    Bytes buffer(8);
    // Without a size pointer the call can't know the room in the buffer, so it refuses.
    EXPECT_EQ(RegQueryValueExW(key.Get(), u"Text", nullptr, nullptr, buffer.data(), nullptr), ERROR_INVALID_PARAMETER);
    // The null and the empty name both stand for the default value.
    ASSERT_EQ(Set(key.Get(), nullptr, REG_DWORD, Bytes{7, 0, 0, 0}), ERROR_SUCCESS);
    size = 0;
    EXPECT_EQ(RegQueryValueExW(key.Get(), u"", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(RegDeleteValueW(key.Get(), u""), ERROR_SUCCESS);
    // The value was set through the null name and deleted through the empty one, so it must be
    // gone under the null name as well.
    EXPECT_EQ(RegQueryValueExW(key.Get(), nullptr, nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueW(key.Get(), u"Missing"), ERROR_FILE_NOT_FOUND);
}

TEST(RegistryKeys, OpenCreateAndCaseInsensitiveNames) {
    test::TestMachine machine;
    Key missing;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Nothing", 0, KEY_READ, missing.Out()), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing.Get(), nullptr);

    Key created;
    DWORD disposition = 0;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\ZORVI\\TavlDrvCustomSetup", created, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    ASSERT_EQ(Set(created.Get(), u"SaveDeviceSetup", REG_DWORD, Bytes{1, 0, 0, 0}), ERROR_SUCCESS);

    Key again;
    // Another case and a trailing backslash must still lead to the existing key, not to a second
    // one beside it.
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"software\\zorvi\\TAVLDRVCUSTOMSETUP\\", again, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));

    Key parent;
    // The test names just the deeper key when creating, so this open relies on Create having made
    // the levels above it.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Zorvi", 0, KEY_READ, parent.Out()), ERROR_SUCCESS);
    Key child;
    // Opens relative to a key handle, not to a predefined root.
    ASSERT_EQ(RegOpenKeyExW(parent.Get(), u"tavldrvcustomsetup", 0, KEY_READ, child.Out()), ERROR_SUCCESS);
    DWORD type = 0;
    Bytes data;
    EXPECT_EQ(Query(child.Get(), u"savedevicesetup", type, data), ERROR_SUCCESS);
    EXPECT_EQ(data, (Bytes{1, 0, 0, 0}));

    // The two hives are apart.
    Key user;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\ZORVI", 0, KEY_READ, user.Out()), ERROR_FILE_NOT_FOUND);

    // A number that no open call here returned. It must be rejected as a handle before the name or
    // the null pointers matter.
    EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x12345))), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExW(reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x12345)), u"x", nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_INVALID_HANDLE);
}

TEST(RegistryKeys, EnumerationAndDeletion) {
    test::TestMachine machine;
    Key root;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Enum", root), ERROR_SUCCESS);
    // The names are neither in order nor in one case, so sorting shows. The last one makes two
    // levels, of which the enumeration of root may list just gamma.
    for (const char16_t* name : {u"beta", u"Alpha", u"gamma\\deep"}) {
        Key sub;
        ASSERT_EQ(Create(root.Get(), name, sub), ERROR_SUCCESS);
    }
    // Not alphabetical, so that the order of setting can be told from a sorted one.
    for (const char16_t* name : {u"z", u"a", u"m"}) ASSERT_EQ(Set(root.Get(), name, REG_DWORD, Bytes{1, 0, 0, 0}), ERROR_SUCCESS);

    // Subkeys come sorted without regard to case; values in the order they were first set.
    std::vector<std::u16string> keys;
    WCHAR name[16];
    DWORD chars = 16;
    for (DWORD i = 0; RegEnumKeyExW(root.Get(), i, name, &chars, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS; ++i) {
        keys.emplace_back(name, chars);
        // The count goes in as the room including the terminator and comes out as the length
        // without it. Without this reset it would be 5 after "Alpha" and 4 after "beta", and
        // "gamma", which needs 6, would end the loop early.
        chars = 16;
    }
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"Alpha", u"beta", u"gamma"}));
    chars = 5;  // "Alpha" needs 6 with its terminator
    EXPECT_EQ(RegEnumKeyExW(root.Get(), 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    chars = 16;
    // Index 3 is one past the last of the three subkeys. The loop above stops on any error, so the
    // proper end code is checked here.
    EXPECT_EQ(RegEnumKeyExW(root.Get(), 3, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

    std::vector<std::u16string> values;
    chars = 16;
    DWORD type = 0;
    BYTE data[8];
    DWORD size = sizeof data;
    for (DWORD i = 0; RegEnumValueW(root.Get(), i, name, &chars, nullptr, &type, data, &size) == ERROR_SUCCESS; ++i) {
        values.emplace_back(name, chars);
        EXPECT_EQ(size, 4u);
        // Both counts are overwritten by the call, so both get their full room back before the
        // next index.
        chars = 16;
        size = sizeof data;
    }
    EXPECT_EQ(values, (std::vector<std::u16string>{u"z", u"a", u"m"}));
    // Two bytes are too few for a dword. The call fails but still reports the 4 it needs.
    size = 2;
    EXPECT_EQ(RegEnumValueW(root.Get(), 0, name, &chars, nullptr, &type, data, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);

    // Only a key without subkeys can be deleted; an open handle to it then reports the loss.
    Key gamma;
    // Opened before the deletions so that a handle to a deleted key is at hand for the last two
    // checks.
    ASSERT_EQ(RegOpenKeyExW(root.Get(), u"GAMMA\\Deep", 0, KEY_READ, gamma.Out()), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyW(root.Get(), u"gamma"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyW(root.Get(), u"gamma\\deep"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyW(root.Get(), u"gamma"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyW(root.Get(), u"gamma"), ERROR_FILE_NOT_FOUND);
    // The lost key is reported ahead of the missing value, and the handle doesn't count as
    // invalid.
    EXPECT_EQ(RegQueryValueExW(gamma.Get(), u"x", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
    // A write through the old handle must fail too and not bring the key back.
    EXPECT_EQ(RegSetValueExW(gamma.Get(), u"x", 0, REG_DWORD, data, 4), ERROR_KEY_DELETED);
}

// Keys with many values find them by name through an index that follows sets and removals.
TEST(RegistryKeys, ManyValuesFoundAfterRemovals) {
    test::TestMachine machine;
    Key key;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Many", key), ERROR_SUCCESS);
    auto name = [](int i) { return WideFromUtf8("Value" + std::to_string(i)); };
    for (int i = 0; i < 40; ++i) ASSERT_EQ(Set(key.Get(), name(i).c_str(), REG_DWORD, Bytes{BYTE(i), 0, 0, 0}), ERROR_SUCCESS);
    // Takes out the first, a middle and the last value, since each shifts the positions of the
    // others differently.
    for (int i : {0, 17, 39}) ASSERT_EQ(RegDeleteValueW(key.Get(), name(i).c_str()), ERROR_SUCCESS);
    ASSERT_EQ(Set(key.Get(), u"VALUE17", REG_DWORD, Bytes{99, 0, 0, 0}), ERROR_SUCCESS);  // now last
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        DWORD type = 0;
        Bytes data;
        // Value 17 isn't listed because it was set again after its removal.
        bool removed = i == 0 || i == 39;
        // A third spelling of the names, so every lookup has to ignore case.
        ASSERT_EQ(Query(key.Get(), WideFromUtf8("vALUE" + std::to_string(i)).c_str(), type, data),
                  removed ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS);
        if (!removed) {
            EXPECT_EQ(data[0], i == 17 ? 99 : i);
        }
    }
    WCHAR text[16];
    DWORD chars = 16;
    // 40 values less 3 removed plus 1 set again leaves 38, so the last index is 37. The value
    // appears there in the spelling of its latest set.
    ASSERT_EQ(RegEnumValueW(key.Get(), 37, text, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(text), u"VALUE17");
    chars = 16;
    // With Value0 gone, Value1 is at index 0 and Value16 at index 15, so the removals closed the
    // gap and kept the order.
    ASSERT_EQ(RegEnumValueW(key.Get(), 15, text, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(text), u"Value16");
}

TEST(RegistryProcesses, ChangesAreSeenByOtherProcesses) {
    test::TestMachine machine;
    Key key;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Shared", key), ERROR_SUCCESS);
    ASSERT_EQ(Set(key.Get(), u"Value", REG_DWORD, Bytes{1, 0, 0, 0}), ERROR_SUCCESS);
    DWORD type = 0;
    Bytes data;
    ASSERT_EQ(Query(key.Get(), u"Value", type, data), ERROR_SUCCESS);  // this process now holds the hive

    // A child changes the value and adds a key; this process sees both through its open handle.
    ASSERT_TRUE(test::RunInChildProcess([&] {
        // The child hands its outcome back as this bool. The delete runs after a successful set
        // and must report that the value was never there.
        return Set(key.Get(), u"Value", REG_DWORD, Bytes{2, 0, 0, 0}) == ERROR_SUCCESS &&
               RegDeleteValueW(key.Get(), u"Missing") == ERROR_FILE_NOT_FOUND;
    }));
    ASSERT_EQ(Query(key.Get(), u"Value", type, data), ERROR_SUCCESS);
    EXPECT_EQ(data, (Bytes{2, 0, 0, 0}));

    // Writers in several processes at once lose nothing.
    constexpr int kWriters = 4;
    // Four writers with 25 values each make 100 different names, from w0v0 to w3v24. No two
    // writers share a name, so a missing value means a lost write and not an overwritten one.
    constexpr int kValuesEach = 25;
    auto WriterValueName = [](int w, int v) {
        char name[32];
        std::snprintf(name, sizeof name, "w%dv%d", w, v);
        return WideFromUtf8(name);
    };
    EXPECT_TRUE(test::RunInChildProcesses(kWriters, [&](int w) {
        bool ok = true;
        for (int v = 0; v < kValuesEach; ++v) {
            const std::u16string name = WriterValueName(w, v);
            // Once a set fails, ok stays false and the later ones are skipped.
            ok = ok && Set(key.Get(), name.c_str(), REG_DWORD, Bytes{BYTE(w), BYTE(v), 0, 0}) == ERROR_SUCCESS;
        }
        return ok;
    }));
    for (int w = 0; w < kWriters; ++w) {
        for (int v = 0; v < kValuesEach; ++v) {
            const std::u16string name = WriterValueName(w, v);
            SCOPED_TRACE(Utf8FromWide(name));
            // Read through the handle opened before the children ran, so it must pick up the
            // changes of all four.
            ASSERT_EQ(Query(key.Get(), name.c_str(), type, data), ERROR_SUCCESS);
            // The data repeats writer and index, so w3v24 must hold 3, 24, 0, 0. Values stored
            // under the wrong name would show here.
            EXPECT_EQ(data, (Bytes{BYTE(w), BYTE(v), 0, 0}));
        }
    }
}

TEST(RegistryProcesses, NoMachineRootFailsWrites) {
    test::TestMachine testMachine;
    machine::SetRoot("");
    Key key;
    // Creating needs a place to store the hive, so it fails as a write error and not as a missing
    // key.
    EXPECT_EQ(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\X", key), ERROR_CANTWRITE);
    // Reading fails differently: the key simply counts as absent.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE", 0, KEY_READ, key.Out()), ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace tavl
