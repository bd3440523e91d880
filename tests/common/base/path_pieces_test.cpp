// File-name part, extension and extension replacement of wide paths.
#include "common/base/path_pieces.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/wide_string.h"

namespace tavl {
namespace {

// Checks the helpers that split a wide path at its last backslash and last dot, and those that
// write a new path with another extension. The helpers build on the same notion of a file name: a
// dot in a folder name never counts as the start of an extension. Replacement either succeeds
// completely or returns false and leaves the output untouched.
TEST(FindFileNamePart, AfterTheLastBackslash) {
    const char16_t* path = u"C:\\a.b\\name.ini";
    EXPECT_EQ(FindFileNamePart(path), path + 7);
    const char16_t* bare = u"name.ini";
    EXPECT_EQ(FindFileNamePart(bare), bare);
    EXPECT_EQ(FindFileNamePart(static_cast<const WCHAR*>(nullptr)), nullptr);
}

TEST(FindFileExtension, PositionAndLength) {
    struct Case {
        const char16_t* path;
        // Offset of the first character after the dot, counted from the start of the path. In
        // C:\dir\name.tst the dot is at 11, so the extension starts at 12.
        size_t offset;
        int length;
    } cases[] = {
        {u"C:\\dir\\name.tst", 12, 3},
        {u"C:\\a.b\\name", 7, 0},       // no '.' in the file name: start of the name
        {u"C:\\dir\\a.b.cdef", 11, 4},  // the last '.'
        {u"C:\\dir\\name.", 12, 0},
        {u"C:\\dir\\", 0, 0},           // empty file name: the path itself
        {u"name.x", 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.path));
        // Starts at -1 so that a length the call failed to write cannot pass for a real 0.
        int length = -1;
        EXPECT_EQ(FindFileExtension(c.path, &length), c.path + c.offset);
        EXPECT_EQ(length, c.length);
    }
    EXPECT_EQ(FindFileExtension(nullptr, nullptr), nullptr);
}

TEST(HasShortExtension, StemAndOneToThreeCharacters) {
    struct Case {
        const char16_t* path;
        bool expected;
    } cases[] = {
        {u"a.tst", true},  {u".tst", false}, {u"a.tsts", false}, {u"a.", false},
        {u"a", false},     {u"C:\\d.ir\\a.b", true}, {u"C:\\d.ir\\x", false}, {u"a.b.c", true},
    };
    // A stem is required, so .tst fails, and so does an extension of four characters. In C:\d.ir\x
    // the only dot belongs to the folder and does not count.
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.path));
        EXPECT_EQ(HasShortExtension(c.path), c.expected);
    }
    EXPECT_FALSE(HasShortExtension(nullptr));
}

TEST(ReplaceFileExtension, ReplacesTheExtensionOrTheWholeName) {
    struct Case {
        const char16_t* path;
        const char16_t* expected;
    } cases[] = {
        {u"C:\\_tavl\\Copier.tst", u"C:\\_tavl\\Copier.tsq"},
        {u"C:\\a.b\\name", u"C:\\a.b\\tsq"},
        {u"C:\\dir\\name.", u"C:\\dir\\name.tsq"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.path));
        WCHAR buffer[260] = {};
        // The new extension goes where FindFileExtension points. For C:\a.b\name that is the start
        // of the name, so the whole name is replaced and the result is C:\a.b\tsq.
        ASSERT_TRUE(MakeQualityFilePath(buffer, c.path));
        EXPECT_EQ(std::u16string(buffer), c.expected);
    }
}

TEST(ReplaceFileExtension, InPlaceAndRefusals) {
    WCHAR buffer[260] = u"C:\\x\\settings.tst";
    // Source and destination are the same buffer, which callers may rely on.
    ASSERT_TRUE(ReplaceFileExtension(buffer, buffer, u"tsr"));
    EXPECT_EQ(std::u16string(buffer), u"C:\\x\\settings.tsr");

    WCHAR out[260] = u"kept";
    EXPECT_FALSE(ReplaceFileExtension(out, u"", u"tsq"));
    EXPECT_FALSE(ReplaceFileExtension(out, nullptr, u"tsq"));
    EXPECT_FALSE(ReplaceFileExtension(out, u"a.b", nullptr));
    EXPECT_FALSE(ReplaceFileExtension(nullptr, u"a.b", u"tsq"));
    // A result longer than a path buffer is refused rather than written past it.
    const std::u16string longPath = u"C:\\" + std::u16string(254, u'n') + u".x";
    // The source has 3 + 254 + 2 = 259 characters and just fits 260 with its terminator. With the
    // new extension it would need 3 + 254 + 1 + 6 = 264 before the terminator, so the call must
    // refuse.
    EXPECT_FALSE(ReplaceFileExtension(out, longPath.c_str(), u"longer"));
    // Covers the refusals above together: none of those given this buffer may have written to it.
    EXPECT_EQ(std::u16string(out), u"kept");
}

}  // namespace
}  // namespace tavl
