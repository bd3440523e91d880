// Resources of the sample resource DLLs: the PE files, FindResourceW, LoadStringW's rules, images,
// and malformed images refused without harm.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "platform/base/win32.h"
#include "support/language_dlls.h"
#include "support/test_machine.h"
#include "support/built_files.h"

namespace tavl {
namespace {

using test::kEnglishDll;
using test::kBitmapDll;

// LoadBytes rewrites this one path before each load, while the two sample DLLs of the fixture keep
// paths of their own.
constexpr char16_t kMalformedDll[] = u"C:\\TAVL\\malformed.dll";

// Copies the bytes rather than casting the pointer, because PE fields can lie at unaligned
// offsets. There is no bounds check: the caller makes sure that offset + 4 is within the string.
// On a little-endian host 80 00 00 00 reads as 0x80.
DWORD U32(const std::string& bytes, size_t offset) {
    DWORD value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}
WORD U16(const std::string& bytes, size_t offset) {
    WORD value = 0;
    std::memcpy(&value, bytes.data() + offset, 2);
    return value;
}
// Overwrites in place and never grows the string, so the four bytes at offset must already exist.
void Put32(std::string& bytes, size_t offset, DWORD value) { std::memcpy(bytes.data() + offset, &value, 4); }
void Put16(std::string& bytes, size_t offset, WORD value) { std::memcpy(bytes.data() + offset, &value, 2); }

// Where the headers of a well-formed image put things, found the way a loader finds them.
struct ImageLayout {
    size_t peHeader;
    size_t sectionTable;
    WORD sectionCount;
    // Stays 0 when no section has that name; tests check this before they use the offsets.
    size_t resourceSectionHeader;  // the section header of .rsrc
    size_t resourceRoot;           // file offset of the resource directory
};
// Follows the header offsets without checking them against the size, so it is only for whole
// images. The damage tests call it on the good file and apply the offsets to copies.
ImageLayout LayoutOf(const std::string& bytes) {
    ImageLayout layout{};
    layout.peHeader = U32(bytes, 0x3C);
    layout.sectionCount = U16(bytes, layout.peHeader + 6);
    // The table follows the 4-byte signature, the 20-byte file header and the optional header,
    // whose size is stored at +20. With the PE header at 0x80 and an optional header of 224 bytes,
    // it starts at 0x80 + 24 + 224 = 0x178.
    layout.sectionTable = layout.peHeader + 24 + U16(bytes, layout.peHeader + 20);
    for (WORD i = 0; i < layout.sectionCount; ++i) {
        size_t header = layout.sectionTable + i * 40u;
        // A section header is 40 bytes and starts with an 8-byte name padded with zeros, so only
        // the five characters are compared. The field at +20 is the file offset of the section's
        // data.
        if (bytes.compare(header, 5, ".rsrc") == 0) {
            layout.resourceSectionHeader = header;
            layout.resourceRoot = U32(bytes, header + 20);
        }
    }
    return layout;
}

// Gives each test a fresh machine with the English and the bitmap DLL loaded as data files. The
// tests use those two handles and leave freeing them to TearDown.
class ResourceDllTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(machine_.WriteHostFile(kEnglishDll, test::ReadBuiltFile("TVK7K1us.DLL")));
        ASSERT_TRUE(machine_.WriteHostFile(kBitmapDll, test::ReadBuiltFile("TVK7C1XX.DLL")));
        language_ = LoadLibraryExW(kEnglishDll, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        bitmaps_ = LoadLibraryExW(kBitmapDll, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(language_, nullptr) << GetLastError();
        ASSERT_NE(bitmaps_, nullptr) << GetLastError();
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so either handle can still
        // be null here.
        for (HMODULE module : {language_, bitmaps_}) {
            if (module) {
                EXPECT_TRUE(FreeLibrary(module));
            }
        }
    }

    // Loads a file of the given bytes as a data file; null with the last error when refused.
    HMODULE LoadBytes(const std::string& bytes) {
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning HMODULE can't do.
        EXPECT_TRUE(machine_.WriteHostFile(kMalformedDll, bytes));
        return LoadLibraryExW(kMalformedDll, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }

    // Constructed before SetUp and destroyed after TearDown, so the machine outlives the modules
    // loaded from its files.
    test::TestMachine machine_;
    HMODULE language_ = nullptr;
    HMODULE bitmaps_ = nullptr;
};

TEST(ResourceDllFiles, AreResourceOnlyPe32Dlls) {
    for (const char* name : {"TVK7K1us.DLL", "TVK7K1jp.DLL", "TVK7C1XX.DLL"}) {
        SCOPED_TRACE(name);
        std::string bytes = test::ReadBuiltFile(name);
        // Makes the read at 0x3C below stay inside the string; the check of pe + 26 does the same
        // for the last header field read here, two bytes at pe + 24.
        ASSERT_GT(bytes.size(), 0x200u);
        EXPECT_EQ(bytes.substr(0, 2), "MZ");
        size_t pe = U32(bytes, 0x3C);
        ASSERT_LT(pe + 26, bytes.size());
        // The length is given because the signature holds two zero bytes, at the first of which a
        // plain literal would end.
        EXPECT_EQ(bytes.substr(pe, 4), std::string("PE\0\0", 4));
        EXPECT_EQ(U16(bytes, pe + 4), 0x014C);             // i386
        EXPECT_TRUE(U16(bytes, pe + 22) & 0x2000);         // a DLL
        EXPECT_EQ(U16(bytes, pe + 24), 0x010B);            // PE32 optional header
        EXPECT_NE(LayoutOf(bytes).resourceRoot, 0u);
    }
}

TEST_F(ResourceDllTest, LoadStringCopiesAtMostSizeMinusOneAndTerminates) {
    struct Case {
        UINT id;
        int size;
        int expected;
        const char16_t* text;
    };
    // Strings are stored in blocks of 16: id n is slot n % 16 of block n / 16 + 1. Ids 153, 154
    // and 155 are slots 9, 10 and 11 of block 10, so 155 finds its block but an empty slot, while
    // 5000 needs block 313, which the DLL lacks.
    const Case cases[] = {
        {153, 4, 3, u" mm"},       // exact fit
        {153, 3, 2, u" m"},        // one short
        {154, 1, 0, u""},          // only room for the terminator
        {154, 64, 5, u" inch"},
        {109, 64, 11, u"User Size 1"},  // first slot of its block
        {118, 64, 12, u"User Size 10"},
        {7001, 64, 36, u"Getting the printer's information..."},
        {155, 64, 0, u""},         // empty slot of a block that exists
        {5000, 64, 0, u""},        // no such block
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " size " << c.size);
        // Larger than the largest size passed (64), so that buffer[c.size] is still inside the
        // array. With size 4, " mm" and its terminator fill indexes 0 to 3, and index 4 must keep
        // the fill value.
        WCHAR buffer[80];
        std::fill(std::begin(buffer), std::end(buffer), 0xCCCC);
        EXPECT_EQ(LoadStringW(language_, c.id, buffer, c.size), c.expected);
        EXPECT_EQ(std::u16string(buffer), c.text);
        EXPECT_EQ(buffer[c.size], 0xCCCC) << "wrote past the buffer";
    }
}

TEST_F(ResourceDllTest, LoadStringWithSizeZeroGivesReadOnlyPointerAndLength) {
    const WCHAR* text = nullptr;
    // With size 0 the buffer argument is taken as the address of a pointer, which receives the
    // place of the text inside the resource. That text is counted and need not be terminated,
    // hence the explicit length 5 below.
    EXPECT_EQ(LoadStringW(language_, 154, reinterpret_cast<LPWSTR>(&text), 0), 5);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text, 5), u" inch");
}

TEST_F(ResourceDllTest, LoadStringFailsWithoutResourceModule) {
    // Starts with a character so that the zero expected at index 0 shows that the failing call
    // wrote an empty string.
    WCHAR buffer[8] = {u'x'};
    // A value no call here reports, so a last error left over from earlier can't pass for the
    // expected one.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(LoadStringW(nullptr, 153, buffer, 8), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
    EXPECT_EQ(LoadStringW(bitmaps_, 153, buffer, 8), 0);  // the bitmap DLL holds no strings
}

TEST_F(ResourceDllTest, FindsDialogTemplateAndBitmap) {
    HRSRC dialog = FindResourceW(language_, MAKEINTRESOURCEW(4000), RT_DIALOG);
    ASSERT_NE(dialog, nullptr);
    // A name of "#" and decimal digits means the same as the integer id, so all three look-ups
    // must give the same handle.
    EXPECT_EQ(FindResourceW(language_, u"#4000", RT_DIALOG), dialog);
    EXPECT_EQ(FindResourceExW(language_, RT_DIALOG, MAKEINTRESOURCEW(4000), 0x0409), dialog);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(language_, dialog)));
    ASSERT_NE(bytes, nullptr);
    DWORD size = SizeofResource(language_, dialog);
    // 26 bytes is the fixed part of DLGTEMPLATEEX up to and including its position and size, so
    // the reads up to byte 17 are inside the resource.
    ASSERT_GT(size, 26u);
    WORD version = static_cast<WORD>(bytes[0] | bytes[1] << 8);
    WORD signature = static_cast<WORD>(bytes[2] | bytes[3] << 8);
    EXPECT_EQ(version, 1);  // DLGTEMPLATEEX
    EXPECT_EQ(signature, 0xFFFF);
    // The control count follows version, signature, help id, extended style and style: 2 + 2 + 4 +
    // 4 + 4 = 16.
    WORD controls = static_cast<WORD>(bytes[16] | bytes[17] << 8);
    EXPECT_EQ(controls, 1);

    HRSRC bitmap = FindResourceW(bitmaps_, MAKEINTRESOURCEW(6001), RT_BITMAP);
    ASSERT_NE(bitmap, nullptr);
    // The .bmp file without its 14-byte file header: BITMAPINFOHEADER, 16 colours and 108x91 4-bit
    // pixels (rows of 56 bytes).
    EXPECT_EQ(SizeofResource(bitmaps_, bitmap), 40u + 16u * 4u + 91u * 56u);
    const auto* header = static_cast<const BYTE*>(LoadResource(bitmaps_, bitmap));
    ASSERT_NE(header, nullptr);
    // Only the low bytes of header size, width, height and bits per pixel are compared, which is
    // enough as each value is below 256.
    EXPECT_EQ(header[0], 40);
    EXPECT_EQ(header[4], 108);
    EXPECT_EQ(header[8], 91);
    EXPECT_EQ(header[14], 4);
    // A resource of one module is not one of another's.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(SizeofResource(language_, bitmap), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(ResourceDllTest, FindResourceReportsWhatIsMissing) {
    struct Case {
        HMODULE module;
        LPCWSTR type;
        LPCWSTR name;
        WORD language;
        DWORD error;
    };
    // The look-up goes from type to name to language, and the error tells the first level that
    // failed. Dialog 4000 exists in 0x0409, so asking for 0x0411 fails at the language and doesn't
    // fall back to English.
    const Case cases[] = {
        {language_, RT_DIALOG, MAKEINTRESOURCEW(4999), 0, ERROR_RESOURCE_NAME_NOT_FOUND},
        {language_, RT_MENU, MAKEINTRESOURCEW(4000), 0, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {language_, RT_DIALOG, MAKEINTRESOURCEW(4000), 0x0411, ERROR_RESOURCE_LANG_NOT_FOUND},
        {language_, RT_DIALOG, u"STATUS", 0, ERROR_RESOURCE_NAME_NOT_FOUND},
        {nullptr, RT_DIALOG, MAKEINTRESOURCEW(4000), 0, ERROR_RESOURCE_DATA_NOT_FOUND},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        SetLastError(0xdeadbeef);
        EXPECT_EQ(FindResourceExW(cases[i].module, cases[i].type, cases[i].name, cases[i].language), nullptr);
        EXPECT_EQ(GetLastError(), cases[i].error);
    }
}

TEST_F(ResourceDllTest, JapaneseDllHoldsJapaneseTexts) {
    constexpr char16_t kJapaneseDll[] = u"C:\\TAVL\\TVK7K1jp.DLL";
    ASSERT_TRUE(machine_.WriteHostFile(kJapaneseDll, test::ReadBuiltFile("TVK7K1jp.DLL")));
    HMODULE japanese = LoadLibraryExW(kJapaneseDll, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(japanese, nullptr);
    WCHAR buffer[16];
    // A space and three katakana make four UTF-16 units; the count is in characters, not bytes.
    EXPECT_EQ(LoadStringW(japanese, 154, buffer, 16), 4);
    EXPECT_EQ(std::u16string(buffer), u" \u30A4\u30F3\u30C1");
    EXPECT_NE(FindResourceExW(japanese, RT_DIALOG, MAKEINTRESOURCEW(4000), 0x0411), nullptr);
    EXPECT_NE(LoadCursorW(japanese, MAKEINTRESOURCEW(8001)), nullptr);
    // Freed here because TearDown knows only the fixture's two modules.
    EXPECT_TRUE(FreeLibrary(japanese));
}

TEST_F(ResourceDllTest, ImagesLoadAsHandles) {
    EXPECT_NE(LoadBitmapW(bitmaps_, MAKEINTRESOURCEW(6001)), nullptr);
    HCURSOR hand = LoadCursorW(language_, MAKEINTRESOURCEW(8000));
    HCURSOR pressed = LoadCursorW(language_, MAKEINTRESOURCEW(8001));
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(pressed, nullptr);
    EXPECT_NE(hand, pressed);
    EXPECT_EQ(LoadCursorW(language_, MAKEINTRESOURCEW(8000)), hand);  // shared, as Windows' are

    SetLastError(0xdeadbeef);
    EXPECT_EQ(LoadBitmapW(bitmaps_, MAKEINTRESOURCEW(6100)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    // Id 8000 is a cursor, and the type is part of the look-up, so the same number isn't found as
    // an icon.
    EXPECT_EQ(LoadIconW(language_, MAKEINTRESOURCEW(8000)), nullptr);
    EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(8000)), nullptr);
}

TEST_F(ResourceDllTest, MalformedImagesAreRefused) {
    const std::string good = test::ReadBuiltFile("TVK7K1us.DLL");
    const ImageLayout layout = LayoutOf(good);
    // Without a resource section the offsets would be 0 and the mutations would hit the wrong
    // bytes.
    ASSERT_NE(layout.resourceSectionHeader, 0u);
    struct Mutation {
        const char* what;
        std::function<void(std::string&)> apply;
    };
    // The root directory is 16 bytes, with its id entry count at +14, then entries of 8 bytes: key
    // at +16 and target at +20 for the first type. The high bit marks a key as a name offset and a
    // target as a subdirectory. So target 0x80000000 is the directory at offset 0, the root
    // itself, and clearing the bit turns a directory into a data entry.
    const Mutation mutations[] = {
        {"empty file", [](std::string& b) { b.clear(); }},
        {"only a DOS header", [](std::string& b) { b.resize(64); }},
        {"cut inside the section table", [&](std::string& b) { b.resize(layout.sectionTable + 50); }},
        {"cut inside the resource directory", [&](std::string& b) { b.resize(layout.resourceRoot + 20); }},
        {"no MZ", [](std::string& b) { b[0] = 'X'; }},
        {"PE header offset past the end", [](std::string& b) { Put32(b, 0x3C, 0xFFFFFFF0u); }},
        {"no PE signature", [&](std::string& b) { b[layout.peHeader + 1] = 'X'; }},
        {"unknown optional header", [&](std::string& b) { Put16(b, layout.peHeader + 24, 0x0107); }},
        {"section count past the file",
         [&](std::string& b) { Put16(b, layout.peHeader + 6, 0xFFFF); }},
        {"resource section data past the file",
         [&](std::string& b) { Put32(b, layout.resourceSectionHeader + 20, 0x7FFFFF00u); }},
        {"resource section larger than the file",
         [&](std::string& b) {
             // Both the size in memory (+8) and the size in the file (+16) are raised, so that
             // neither still gives the true bound.
             Put32(b, layout.resourceSectionHeader + 8, 0x7FFFFF00u);
             Put32(b, layout.resourceSectionHeader + 16, 0x7FFFFF00u);
         }},
        {"directory with more entries than bytes",
         [&](std::string& b) { Put16(b, layout.resourceRoot + 14, 0xFFFF); }},
        {"type entry pointing past the section",
         [&](std::string& b) { Put32(b, layout.resourceRoot + 16 + 4, 0xFFFFFFF0u); }},
        {"type entry pointing at data, not a directory",
         [&](std::string& b) { Put32(b, layout.resourceRoot + 16 + 4, U32(b, layout.resourceRoot + 20) & 0x7FFFFFFF); }},
        {"named type whose name lies past the section",
         [&](std::string& b) { Put32(b, layout.resourceRoot + 16, 0xFFFFFFF0u); }},
        {"type entry pointing back at the root",
         [&](std::string& b) { Put32(b, layout.resourceRoot + 16 + 4, 0x80000000u); }},
    };
    for (const Mutation& mutation : mutations) {
        SCOPED_TRACE(mutation.what);
        // Each mutation starts from the undamaged bytes, so a refusal is due to that one change.
        std::string bytes = good;
        mutation.apply(bytes);
        SetLastError(0xdeadbeef);
        HMODULE module = LoadBytes(bytes);
        EXPECT_EQ(module, nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FORMAT));
        if (module) FreeLibrary(module);
    }
}

// Every truncation and random damage of the resource section either loads or is refused; what
// loads answers look-ups without reading outside the file (the sanitizer build checks that).
TEST_F(ResourceDllTest, DamagedImagesNeverReadOutsideTheFile) {
    const std::string good = test::ReadBuiltFile("TVK7K1us.DLL");
    const ImageLayout layout = LayoutOf(good);
    // A fixed seed gives the same damage in each run, so a failing round can be repeated.
    std::mt19937 random(20240611);
    // The results are ignored on purpose: a damaged image may answer anything, and only the reads
    // matter. It frees the module, so the next image can be written to the same path.
    auto exercise = [](HMODULE module) {
        WCHAR buffer[32];
        for (UINT id : {109u, 153u, 154u, 200u, 221u, 752u, 7001u}) LoadStringW(module, id, buffer, 32);
        if (HRSRC dialog = FindResourceW(module, MAKEINTRESOURCEW(4000), RT_DIALOG)) {
            const auto* bytes = static_cast<const BYTE*>(LoadResource(module, dialog));
            // Volatile keeps the compiler from dropping the loop, whose sum nobody uses.
            volatile BYTE sum = 0;
            for (DWORD i = 0; i < SizeofResource(module, dialog); ++i) sum = sum + bytes[i];
        }
        LoadCursorW(module, MAKEINTRESOURCEW(8000));
        FreeLibrary(module);
    };
    // Steps of 61 bytes keep the run short, and being odd they cut at changing alignments: 0, 61,
    // 122 and 183 leave 0, 5, 2 and 7 modulo 8.
    for (size_t length = 0; length < good.size(); length += 61) {
        if (HMODULE module = LoadBytes(good.substr(0, length))) exercise(module);
    }
    for (int round = 0; round < 200; ++round) {
        std::string bytes = good;
        for (int flip = 0; flip < 4; ++flip) {
            // Picks a byte from the start of the resource directory to the end of the file. The
            // headers stay whole, so the damage reaches the resource tree and its data instead of
            // failing at the first header check.
            size_t at = layout.resourceRoot + random() % (bytes.size() - layout.resourceRoot);
            bytes[at] = static_cast<char>(random());
        }
        if (HMODULE module = LoadBytes(bytes)) exercise(module);
    }
}

}  // namespace
}  // namespace tavl
