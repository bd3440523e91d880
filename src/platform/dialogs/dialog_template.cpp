// Reader of dialog templates (DLGTEMPLATE and DLGTEMPLATEEX): every read checked against the bytes.
#include "dialogs/dialog_template.h"

#include <algorithm>

namespace tavl::platform {
namespace {

constexpr WORD kOrdinalMark = 0xFFFF;
constexpr WORD kExtendedSignature = 0xFFFF;
constexpr WORD kExtendedVersion = 1;
constexpr DWORD kSetFontStyle = 0x40;  // DS_SETFONT: the header carries a font
constexpr size_t kSmallestItem = 18;  // DLGITEMTEMPLATE's fixed part

class TemplateReader {
public:
    explicit TemplateReader(std::span<const BYTE> bytes) : bytes_(bytes) {}

    bool Ok() const { return ok_; }
    void Fail() { ok_ = false; }
    size_t Remaining() const { return ok_ ? bytes_.size() - at_ : 0; }

    void Align(size_t boundary) {
        size_t padded = (at_ + boundary - 1) / boundary * boundary;
        if (padded > bytes_.size()) ok_ = false;
        if (ok_) at_ = padded;
    }
    BYTE U8() {
        if (!Take(1)) return 0;
        return bytes_[at_ - 1];
    }
    WORD U16() {
        if (!Take(2)) return 0;
        return static_cast<WORD>(bytes_[at_ - 2] | (bytes_[at_ - 1] << 8));
    }
    DWORD U32() {
        DWORD low = U16();
        return low | (DWORD{U16()} << 16);
    }
    short I16() { return static_cast<short>(U16()); }

    // A terminated UTF-16 string; the reader fails when the terminator lies past the end.
    std::u16string Text() {
        std::u16string text;
        while (ok_) {
            WORD c = U16();
            if (!ok_ || c == 0) break;
            text.push_back(static_cast<char16_t>(c));
        }
        return text;
    }
    // A string-or-ordinal field. With noneAllowed a leading 0 means "absent" (menu and class of
    // the dialog), otherwise it is an empty text.
    TemplateName Name(bool noneAllowed) {
        TemplateName name;
        WORD first = U16();
        if (!ok_) return name;
        if (first == kOrdinalMark) {
            name.kind = TemplateName::Kind::Ordinal;
            name.ordinal = U16();
            return name;
        }
        if (first == 0) {
            name.kind = noneAllowed ? TemplateName::Kind::None : TemplateName::Kind::Text;
            return name;
        }
        name.kind = TemplateName::Kind::Text;
        name.text.push_back(static_cast<char16_t>(first));
        name.text += Text();
        return name;
    }
    std::vector<BYTE> Bytes(size_t count) {
        if (!Take(count)) return {};
        return std::vector<BYTE>(bytes_.begin() + static_cast<std::ptrdiff_t>(at_ - count),
                                 bytes_.begin() + static_cast<std::ptrdiff_t>(at_));
    }

private:
    bool Take(size_t count) {
        if (!ok_ || count > bytes_.size() - at_) {
            ok_ = false;
            return false;
        }
        at_ += count;
        return true;
    }

    std::span<const BYTE> bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

// The header fields of each form, read in its own order.
void ReadHeader(TemplateReader& in, DialogTemplate& out, WORD* itemCount) {
    if (out.extended) {
        in.U16();  // version, checked by the caller
        in.U16();  // signature
        out.helpId = in.U32();
        out.exStyle = in.U32();
        out.style = in.U32();
    } else {
        out.style = in.U32();
        out.exStyle = in.U32();
    }
    *itemCount = in.U16();
    out.x = in.I16();
    out.y = in.I16();
    out.cx = in.I16();
    out.cy = in.I16();
}

void ReadFont(TemplateReader& in, DialogTemplate& out) {
    out.hasFont = (out.style & kSetFontStyle) != 0;
    if (!out.hasFont) return;
    out.pointSize = in.U16();
    if (out.extended) {
        out.weight = in.U16();
        out.italic = in.U8();
        out.charset = in.U8();
    }
    out.typeface = in.Text();
}

DialogItemTemplate ReadItem(TemplateReader& in, bool extended) {
    DialogItemTemplate item;
    in.Align(4);
    if (extended) {
        item.helpId = in.U32();
        item.exStyle = in.U32();
        item.style = in.U32();
    } else {
        item.style = in.U32();
        item.exStyle = in.U32();
    }
    item.x = in.I16();
    item.y = in.I16();
    item.cx = in.I16();
    item.cy = in.I16();
    item.id = extended ? in.U32() : in.U16();
    item.windowClass = in.Name(false);
    item.title = in.Name(false);
    const WORD size = in.U16();
    if (extended) {
        // DLGITEMTEMPLATEEX: the number of bytes that follow the count.
        item.creationData = in.Bytes(size);
    } else if (size != 0) {
        // DLGITEMTEMPLATE: the size of the creation data including its size word.
        if (size < 2) {
            in.Fail();
            return item;
        }
        item.creationData = in.Bytes(size - 2u);
    }
    return item;
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const BYTE> bytes) {
    TemplateReader in(bytes);
    DialogTemplate out;
    {
        TemplateReader peek(bytes);
        const WORD version = peek.U16();
        const WORD signature = peek.U16();
        out.extended = peek.Ok() && signature == kExtendedSignature;
        if (out.extended && version != kExtendedVersion) return std::nullopt;
    }
    WORD itemCount = 0;
    ReadHeader(in, out, &itemCount);
    out.menu = in.Name(true);
    out.windowClass = in.Name(true);
    out.title = in.Text();
    ReadFont(in, out);
    if (!in.Ok()) return std::nullopt;
    // Each item takes at least its fixed part, so a count the bytes cannot hold fails early.
    out.items.reserve(std::min<size_t>(itemCount, in.Remaining() / kSmallestItem));
    for (WORD i = 0; i < itemCount; ++i) {
        DialogItemTemplate item = ReadItem(in, out.extended);
        if (!in.Ok()) return std::nullopt;
        out.items.push_back(std::move(item));
    }
    return out;
}

}  // namespace tavl::platform
