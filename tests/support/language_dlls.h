// Where the tests install the built resource DLLs on a test machine: the English and Japanese
// language DLLs and the common bitmaps.
#pragma once

namespace tavl::test {

inline constexpr char16_t kEnglishDll[] = u"C:\\TAVL\\TVK7K1us.DLL";
inline constexpr char16_t kJapaneseDll[] = u"C:\\TAVL\\TVK7K1jp.DLL";
inline constexpr char16_t kBitmapDll[] = u"C:\\TAVL\\TVK7C1XX.DLL";

}  // namespace tavl::test
