// The face the printer prints a font selection's characters in: a machine face the job header's
// substitution table names becomes the printer's face it names, and each face, resident or
// substituted, is drawn in the machine's free face of its kind (sans, serif, fixed pitch, Gothic or
// Mincho, fixed or proportional), in its italic where it has one; the characters a face lacks in the
// free face of its kind that has them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavl::view {

enum class FaceKind { Sans, Serif, FixedPitch, Gothic, ProportionalGothic, Mincho, ProportionalMincho };

// The pairs of "@PJL SET SUBFONTTABLE": the machine face, and the printer's face printed for it,
// both as the job names them (the printer's encoding).
class FontSubstitutions {
public:
    // The most pairs kept (a longer table keeps its first ones).
    static constexpr size_t kMaxPairs = 128;

    // The line's quoted value, "face+printer face/...", replaces the table.
    void Read(std::string_view value);
    // The printer's face for the face; the face itself when the table does not name it.
    std::string_view PrinterFace(std::string_view face) const;

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};

// The kind of a face as the job names it (a vertical face's "@" taken off), with the character set
// and the pitch and family byte of its selection telling the kind of a face the printer does not
// know.
FaceKind KindOfFace(std::string_view face, uint8_t charSet, uint8_t pitchAndFamily);
// The machine's free face drawn for the kind (a fontconfig family name).
const char* FreeFaceOf(FaceKind kind);
// Whether the kind's free face has an italic design (the Liberation faces have; the IPA faces have
// none, and lean by a slant).
bool FreeFaceHasItalic(FaceKind kind);
// The kind whose free face draws the characters a face of the kind lacks: Japanese characters of a
// Latin face in the Gothic or Mincho face of its kind, Latin characters of a Japanese face in the
// Latin face of its kind.
FaceKind LackingCharactersKind(FaceKind kind);

}  // namespace tavl::view
