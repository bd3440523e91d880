// The font descriptor and glyph-set readers: a sound resource of each kind is read, and every
// offset or count that points outside its bytes is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gr2k/fonts/font_resources.h"

namespace tavl::gr::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies the value byte by byte, so the offset needs no alignment. Nothing is checked: the bytes
// must already reach to at + sizeof value.
template <typename T>
void Put(Bytes& bytes, size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// A descriptor of face 1: the header, the IFIMETRICS at 592, its names, the symbol-set text.
Bytes Descriptor() {
    const std::u16string names[] = {u"明朝", u"Medium"};
    // The vector starts zeroed, so a header field that isn't written below reads as 0.
    Bytes bytes(kDescriptorHeaderBytes + sizeof(IFIMETRICS));
    IFIMETRICS ifi{};
    const size_t familyAt = sizeof(IFIMETRICS);
    // The name offsets count from the IFIMETRICS, not from the start of the resource. The family
    // name takes 2 * (2 + 1) = 6 bytes with its terminator, so the style name starts 6 bytes after
    // it.
    const size_t styleAt = familyAt + 2 * (names[0].size() + 1);
    ifi.dpwszFamilyName = static_cast<PTRDIFF>(familyAt);
    ifi.dpwszFaceName = ifi.dpwszUniqueName = ifi.dpwszFamilyName;
    ifi.dpwszStyleName = static_cast<PTRDIFF>(styleAt);
    ifi.jWinCharSet = 128;
    ifi.jWinPitchAndFamily = 0x11;
    ifi.fwdUnitsPerEm = 1000;
    ifi.fwdAveCharWidth = 500;
    ifi.fwdMaxCharInc = 1000;
    std::memcpy(bytes.data() + kDescriptorHeaderBytes, &ifi, sizeof ifi);
    for (const std::u16string& name : names) {
        const auto* units = reinterpret_cast<const uint8_t*>(name.c_str());
        // The extra unit is the terminating zero that c_str() guarantees. The names must be
        // appended in this order to land at the offsets computed above.
        bytes.insert(bytes.end(), units, units + 2 * (name.size() + 1));
    }
    // Unlike the names, the symbol-set text is located from the start of the resource, so the
    // vector's size is its offset.
    const size_t textAt = bytes.size();
    const std::string text = "ROMA;J83;KATA";
    bytes.insert(bytes.end(), text.begin(), text.end() + 0);
    bytes.push_back(0);
    // Written last, once everything has been appended, because it holds the total size.
    Put<uint32_t>(bytes, 0, static_cast<uint32_t>(bytes.size()));
    Put<uint32_t>(bytes, kDescriptorIfiOffsetAt, kDescriptorHeaderBytes);
    Put<uint32_t>(bytes, kDescriptorSymbolSetAt, static_cast<uint32_t>(textAt));
    return bytes;
}

// A stored glyph set of two runs: 0x20-0x22 and 0x3042-0x3043.
Bytes GlyphSet() {
    // 16 header bytes, two runs of 8 and five handles of 4 make 52 bytes, with the handles
    // starting at 32.
    Bytes bytes(16 + 2 * 8 + 5 * 4);
    Put<uint32_t>(bytes, 0, static_cast<uint32_t>(16 + 2 * 8));
    // The glyph total must agree with the runs, here 3 + 2. The number of runs follows it at 12.
    Put<uint32_t>(bytes, 8, 5);
    Put<uint32_t>(bytes, 12, 2);
    // A run holds its first character and its length. Its last four bytes stay zero, so the second
    // run's handles are expected right after the first run's three.
    Put<uint16_t>(bytes, 16, 0x20);
    Put<uint16_t>(bytes, 18, 3);
    Put<uint16_t>(bytes, 24, 0x3042);
    Put<uint16_t>(bytes, 26, 2);
    const uint32_t handles[] = {0x20, 0x21, 0x22, 0x82A0, 0x82A2};
    std::memcpy(bytes.data() + 32, handles, sizeof handles);
    return bytes;
}

TEST(FontResources, ASoundDescriptorIsRead) {
    const Bytes bytes = Descriptor();
    DeviceFontView view;
    ASSERT_TRUE(ReadDeviceFontDescriptor(bytes.data(), bytes.size(), &view));
    EXPECT_STREQ(view.symbolSet, "ROMA;J83;KATA");
    EXPECT_EQ(view.ifi->fwdUnitsPerEm, 1000);
    const auto* family = reinterpret_cast<const char16_t*>(reinterpret_cast<const uint8_t*>(view.ifi) +
                                                           view.ifi->dpwszFamilyName);
    EXPECT_EQ(std::u16string(family), u"明朝");
}

TEST(FontResources, DescriptorsPointingOutsideAreRefused) {
    // One 32-bit value to write over a sound descriptor, and where.
    struct Case {
        const char* name;
        size_t at;
        uint32_t value;
    };
    // Every case starts from a descriptor that would be accepted, so a refusal can come only from
    // the one value changed.
    const Bytes sound = Descriptor();
    const Case cases[] = {
        {"total size beyond the bytes", 0, 0xFFFF},
        {"IFIMETRICS beyond the bytes", kDescriptorIfiOffsetAt, static_cast<uint32_t>(sound.size())},
        {"IFIMETRICS not aligned", kDescriptorIfiOffsetAt, kDescriptorHeaderBytes + 4},
        {"IFIMETRICS inside the header", kDescriptorIfiOffsetAt, 8},
        {"symbol set beyond the bytes", kDescriptorSymbolSetAt, static_cast<uint32_t>(sound.size())},
        {"family name beyond the bytes", kDescriptorHeaderBytes + offsetof(IFIMETRICS, dpwszFamilyName), 0x10000},
        {"face name inside the fixed part", kDescriptorHeaderBytes + offsetof(IFIMETRICS, dpwszFaceName), 8},
        {"odd style name", kDescriptorHeaderBytes + offsetof(IFIMETRICS, dpwszStyleName), sizeof(IFIMETRICS) + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = sound;
        Put<uint32_t>(bytes, c.at, c.value);
        // The view may be null when only the verdict is wanted.
        EXPECT_FALSE(ReadDeviceFontDescriptor(bytes.data(), bytes.size(), nullptr));
    }
    // A text without its terminator, and bytes cut anywhere.
    Bytes unterminated = sound;
    // The last byte is the text's zero, so the text now runs up to the end of the bytes.
    unterminated.back() = 'X';
    EXPECT_FALSE(ReadDeviceFontDescriptor(unterminated.data(), unterminated.size(), nullptr));
    // The stored total stays at the full size, so every cut leaves fewer bytes than the header
    // promises. The first cut, 0, has no header at all.
    for (size_t cut = 0; cut < sound.size(); cut += 37) {
        EXPECT_FALSE(ReadDeviceFontDescriptor(sound.data(), cut, nullptr)) << cut;
    }
    Bytes noEm = sound;
    // All offsets are still valid here, so the zero em is the reason for the refusal. Writing 16
    // bits leaves the neighbouring fields alone.
    Put<int16_t>(noEm, kDescriptorHeaderBytes + offsetof(IFIMETRICS, fwdUnitsPerEm), 0);
    EXPECT_FALSE(ReadDeviceFontDescriptor(noEm.data(), noEm.size(), nullptr));
}

TEST(FontResources, GlyphSetsAreRebuiltWithTheirRunsPointingAtTheirHandles) {
    const Bytes bytes = GlyphSet();
    // The first pass checks the stored set and gives the size of the native one, or 0 if the set
    // is refused. The second pass builds into memory the caller owns.
    const size_t room = NativeGlyphSetBytes(bytes.data(), bytes.size());
    ASSERT_GT(room, 0u);
    // The words give the pointers in the native set their 8-byte alignment. Rounding up keeps room
    // for a size that isn't a multiple of 8: 41 bytes would take 6 words.
    std::vector<uint64_t> out((room + 7) / 8);
    const FD_GLYPHSET* set = BuildNativeGlyphSet(bytes.data(), bytes.size(), out.data(), room);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->cRuns, 2u);
    EXPECT_EQ(set->cGlyphsSupported, 5u);
    EXPECT_EQ(set->awcrun[1].wcLow, 0x3042);
    // The second handle of the second run is the fifth stored one, after the first run's three.
    EXPECT_EQ(set->awcrun[1].phg[1], 0x82A2u);
    EXPECT_EQ(set->awcrun[0].phg[2], 0x22u);
    // A buffer one byte too small is refused rather than partly used.
    EXPECT_EQ(BuildNativeGlyphSet(bytes.data(), bytes.size(), out.data(), room - 1), nullptr);

    Bytes wrongCount = bytes;
    // The header now claims 6 glyphs while the runs add up to 5.
    Put<uint32_t>(wrongCount, 8, 6);
    EXPECT_EQ(NativeGlyphSetBytes(wrongCount.data(), wrongCount.size()), 0u);
    Bytes manyRuns = bytes;
    // At 8 bytes a run this many would take 0x80000000 bytes, far beyond the 52 that are there.
    Put<uint32_t>(manyRuns, 12, 0x10000000);
    EXPECT_EQ(NativeGlyphSetBytes(manyRuns.data(), manyRuns.size()), 0u);
    EXPECT_EQ(NativeGlyphSetBytes(bytes.data(), bytes.size() - 1), 0u);  // the last handle cut
}

}  // namespace
}  // namespace tavl::gr::test
