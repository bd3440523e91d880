// Carrying the INI section of a printer from one name to another: a section's content is moved,
// never copied over a section another printer still needs.
#pragma once

#include <string>

#include "platform/base/win_types.h"

namespace tavl {

// Every function takes the names unescaped and reads sections whole; nothing happens when a
// section cannot be read whole.

// The section of the name ("from") takes the place of the section of the other name ("to"), line
// for line, and the content "to" held before takes "from"'s place: a section of another printer
// that was in the way stays in the file, under the name the moved one left, where its printer
// finds it by its mark (SectionMarkedAs). Kept meanwhile under a name of its own, so a process
// killed half-way loses neither. FALSE when "from" is empty or could not be read, or the file's bound
// refused its place, and nothing moved; should the bound refuse the last step, the content in the
// way stays under its waiting name, where its printer finds it by its mark.
BOOL MoveSectionOver(const WCHAR* file, const WCHAR* from, const WCHAR* to);
// The name of a section of the file, other than except, whose key equals value (compared as
// text); empty when none does. The file's section names are read bounded.
std::u16string SectionMarkedAs(const WCHAR* file, const WCHAR* key, const WCHAR* value, const WCHAR* except);
// Every key the staged section holds takes its value in the target section again, after an install
// step rewrote the target: for each user list the staged section holds (the presets, "Count" and
// "PresetList...", and the qualities, "QualityCount" and "QualityList...") the target's keys of
// that list are replaced whole; every other staged key is set to its staged value; keys only the
// target holds stay. FALSE when the staged section could not be read whole or the write was refused
// (it would take the file past its bound): the staged section is then still needed.
BOOL RestoreSectionOver(const WCHAR* file, const WCHAR* staged, const WCHAR* target);
// What a user kept while an install rewrote the target, put back: each user list of the staged
// section gives the target's list those of its entries whose file the target's does not list (their
// keys renumbered after the target's, its count raised); every other staged key takes its staged
// value, except the keys named in targetKeys (a null-ended list), which keep the target's. FALSE
// when a section could not be read whole or the write was refused (the staged section is then
// still needed).
BOOL MergeSectionOver(const WCHAR* file, const WCHAR* staged, const WCHAR* target, const WCHAR* const* targetKeys);
// Copies the section under another name (both unescaped); FALSE when it could not be read whole or
// the copy was refused (it would take the file past its bound).
BOOL CopySectionAs(const WCHAR* file, const WCHAR* name, const WCHAR* copyName);
// Carries a printer's section from one name to another: moved (MoveSectionOver) when the section
// of the other name carries another printer's mark (markKey: a value other than the carried
// section's and the printer's own), which that printer still needs; otherwise copied, the copy
// left behind losing its mark so that only the carried one is found by it. FALSE when nothing was
// carried.
BOOL CarrySectionTo(const WCHAR* file, const WCHAR* from, const WCHAR* to, const WCHAR* markKey,
                    const WCHAR* printerMark);
// Whether the section holds any key.
bool SectionHoldsKeys(const WCHAR* file, const WCHAR* name);

}  // namespace tavl
