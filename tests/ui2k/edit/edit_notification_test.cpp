// The edit module's answers without a sheet: the stamp buttons disabled by the list's size and
// selection, the faces the font choices take, the margin dialog's font choice, and the paper
// preview's texts drawn into the setup page's preview (kept as PNG files in TAVL_PICTURE_DIR when
// that is set).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "common/availability/control_state.h"
#include "common/feature_modules/feature_module.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/feature_modules/feature_module_table.h"
#include "common/paper/stamp_entries.h"
#include "common/resources/resource_dlls.h"
#include "common/preset_install/item_dialog_runner.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "platform/windows/window_picture_control.h"
#include "support/png_reading.h"
#include "common/context/printer_context.h"
#include "common/model_tables/picture_layout_table.h"
#include "ui2k/controls/page_fixture.h"
#include "ui2k/edit/edit_module.h"
#include "ui2k/edit/font_choices.h"
#include "ui2k/pictures/paper_picture_notice.h"
#include "ui2k/pictures/picture_drawing.h"
#include "ui2k/subdialogs/item_dialog.h"
#include "ui2k/feature_module_fixture.h"

namespace tavl {
namespace {

constexpr FeatureModule kModules[] = {
    test::kNoFeatureModule,
    {.privateDataSize = 0, .privateData = nullptr, .OnAction = nullptr, .OnPageMessage = EditPageMessage, .OnNotification = EditNotification},
    test::kNoFeatureModule,
    test::kNoFeatureModule,
    test::kNoFeatureModule,
    test::kNoFeatureModule,
};
constexpr FeatureModuleRows kTable{kModules, kFeatureModuleCount};

class EditModule : public test::OpenPage {
protected:
    void SetUp() override {
        test::OpenPage::SetUp();
        test::UseFeatureModules(context_, kTable);
    }
    void TearDown() override {
        InstallItemDialogRunner(nullptr);
        machine::ClearDialogActions();
        UnloadFeatureModules(context_);
        InstallFeatureModuleTable(nullptr);
        test::OpenPage::TearDown();
    }
    // Whether the module disables the layout page's control, and whether it answered.
    bool Disabled(uint16_t controlId, bool* answered) {
        PageRecord* page = FindPage(context_, 1003);
        ControlRecord* control = FindControl(context_, page, controlId);
        EXPECT_NE(control, nullptr);
        if (!control) return false;
        control->state = 0x0008;
        ControlHiddenQuery query{control, page, 0};
        *answered = EditNotification(context_, kNotifyControlHidden, &query, nullptr) == 1;
        EXPECT_EQ(*answered, query.answer == 1);
        if (*answered) {
            EXPECT_EQ(control->state & 0x000C, 0x0004) << "disabled, not greyed";
        } else {
            EXPECT_EQ(control->state, 0x0008) << "left to the common rules";
        }
        return *answered;
    }
    std::u16string Text(uint16_t id) {
        WCHAR text[64] = {};
        GetItemText(context_, FindSettingItem(context_, id), text, 64);
        return text;
    }
};

// The preview's texts of a custom size are the custom sizes' own, with the size appended: the paper
// custom size's (string 752) and the output custom size's (string 753).
TEST_F(EditModule, TheCustomSizesPreviewTextsAreTheirOwn) {
    WCHAR paper[128] = {}, output[128] = {};
    LoadDriverString(context_, 752, paper, 128, ExpandValue::Yes);
    LoadDriverString(context_, 753, output, 128, ExpandValue::Yes);
    EXPECT_EQ(std::u16string(paper).rfind(u"Custom Paper Size(", 0), 0u) << std::string(paper, paper + 20);
    EXPECT_EQ(std::u16string(output).rfind(u"Custom Output Size(", 0), 0u) << std::string(output, output + 20);
}

TEST_F(EditModule, StampButtonsFollowTheListsSizeAndSelection) {
    struct Case {
        int count, selected;
        bool newDisabled, deleteDisabled;
    };
    for (const Case& c : {Case{31, 5, false, false}, Case{32, 5, true, false}, Case{40, 30, true, false},
                          Case{6, 4, false, true}, Case{6, 0, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.count << " stamps, " << c.selected << " selected");
        SetStampCount(context_, c.count);
        SetItemValue(context_, 118, c.selected);
        bool answered = false;
        for (uint16_t button : {2090, 2091, 2096}) EXPECT_EQ(Disabled(button, &answered), c.newDisabled) << button;
        EXPECT_EQ(Disabled(2095, &answered), c.deleteDisabled);
        EXPECT_FALSE(Disabled(2089, &answered)) << "editing is left to the common rules";
    }
}

// The Delete button disabled for a model's stamp loses that mark once the user's own stamp is
// selected, so the common rules (which keep a button without item as it was) enable it again.
TEST_F(EditModule, AnEarlierDisablingIsForgottenWhenTheSelectionAllowsIt) {
    PageRecord* page = FindPage(context_, 1003);
    ControlRecord* remove = FindControl(context_, page, 2095);
    ASSERT_NE(remove, nullptr);
    SetStampCount(context_, 6);
    SetItemValue(context_, 118, 0);
    ControlHiddenQuery query{remove, page, 0};
    ASSERT_EQ(EditNotification(context_, kNotifyControlHidden, &query, nullptr), 1);
    ASSERT_EQ(remove->state & 0x000C, 0x0004);
    SetItemValue(context_, 118, 5);
    query = {remove, page, 0};
    EXPECT_EQ(EditNotification(context_, kNotifyControlHidden, &query, nullptr), 0);
    EXPECT_EQ(query.answer, 0u);
    EXPECT_EQ(remove->state & 0x000C, 0);
}

// Only scalable faces are offered, and never the vertical forms.
TEST_F(EditModule, FontChoicesTakeOnlyHorizontalTrueTypeFaces) {
    HWND combo = CreateWindowExW(0, u"ComboBox", u"", CBS_DROPDOWNLIST | CBS_HASSTRINGS, 0, 0, 100, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    FontFaceTarget target{context_, combo};
    struct Case {
        const char16_t* face;
        DWORD type;
        bool offered;
    };
    for (const Case& c : {Case{u"Arial", TRUETYPE_FONTTYPE, true}, Case{u"@MS Gothic", TRUETYPE_FONTTYPE, false},
                          Case{u"Courier", RASTER_FONTTYPE, false}, Case{u"Printer Gothic", DEVICE_FONTTYPE, false},
                          Case{u"MS Gothic", TRUETYPE_FONTTYPE | DEVICE_FONTTYPE, true}}) {
        SCOPED_TRACE(std::string(c.face, c.face + std::char_traits<char16_t>::length(c.face)));
        LOGFONTW font{};
        std::char_traits<char16_t>::copy(font.lfFaceName, c.face, std::char_traits<char16_t>::length(c.face));
        const LRESULT before = SendMessageW(combo, CB_GETCOUNT, 0, 0);
        EXPECT_EQ(AddFontFace(&font, nullptr, c.type, reinterpret_cast<LPARAM>(&target)), 1) << "the enumeration goes on";
        ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), before + (c.offered ? 1 : 0));
        if (c.offered) {
            EXPECT_EQ(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(before), 0), before);
        }
    }
    DestroyWindow(combo);
}

// The header and footer font: the setting's face is selected when it is offered, else the default
// face "Arial" is taken and stored; a choice is stored, and Default goes back to the default face.
TEST_F(EditModule, TheMarginDialogsFontChoiceKeepsTheHeaderAndFooterFace) {
    ui::InstallItemDialogs();
    struct Case {
        const char16_t* stored;
        const char16_t* shown;
    };
    for (const Case& c :
         {Case{u"MS Gothic", u"MS Gothic"}, Case{u"Liberation Sans", u"Arial"}, Case{u"", u"Arial"}}) {
        SCOPED_TRACE(std::string(c.stored, c.stored + std::char_traits<char16_t>::length(c.stored)));
        SetItemText(context_, FindSettingItem(context_, 115), c.stored);
        std::u16string shown, afterChoice, afterDefault;
        machine::ScriptDialogActions({[&](HWND dialog) {
            HWND combo = GetDlgItem(dialog, 2463);
            WCHAR text[64] = {};
            GetWindowTextW(combo, text, 64);
            shown = text;
            EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 5);
            EXPECT_TRUE(machine::ChooseListItem(combo, 1));
            afterChoice = Text(115);
            SendMessageW(GetDlgItem(dialog, 2509), BM_CLICK, 0, 0);
            afterDefault = Text(115);
            SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        }});
        RunItemDialog(context_, 4, 1035, nullptr);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(afterChoice, u"Times New Roman");
        EXPECT_EQ(afterDefault, u"Arial");
        EXPECT_EQ(Text(115), u"Arial");
    }
}

// Dark pixels of the picture in the rows [top, bottom).
size_t DarkPixels(const test::PngPicture& picture, int top, int bottom) {
    size_t dark = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, picture.height); ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t p = picture.At(x, y);
            if ((p >> 16 & 0xFF) < 96 && (p >> 8 & 0xFF) < 96 && (p & 0xFF) < 96) ++dark;
        }
    }
    return dark;
}

constexpr uint16_t kPortraitPaper = 6001;

class PreviewTexts : public EditModule {
protected:
    std::string Folder() {
        const char* keep = std::getenv("TAVL_PICTURE_DIR");
        return keep ? keep : machine_.Root();
    }
    // The lower preview as its paint draws it: a paper picture into the picture buffer, the modules
    // told that the lower picture was drawn, the buffer shown in the window; saved and read back.
    std::optional<test::PngPicture> PaintLower(const std::string& name) {
        ControlRecord& lower = Control(2027);
        EXPECT_NE(lower.window, nullptr);
        RECT area{};
        GetClientRect(lower.window, &area);
        context_->workArea->ui.keyFillColour = RGB(255, 255, 255);
        BeginPictureBuffer(context_);
        DrawLayoutPicture(context_, lower.window, nullptr, kPortraitPaper, 0);
        PreviewSourceNotice notice{&lower, &area, 0};
        NotifyFeatureModules(context_, kNotifyPreviewSource, &notice);
        FlushPictureBuffer(context_, lower.window, nullptr);
        return Saved(machine::PaintWindowPicture(lower.window), name);
    }
    std::optional<test::PngPicture> Saved(HBITMAP picture, const std::string& name) {
        const std::string path = Folder() + "/" + name;
        const bool saved = picture && machine::SaveBitmapPicture(picture, path);
        if (picture) DeleteObject(picture);
        EXPECT_TRUE(saved);
        return saved ? test::ReadPng(path) : std::nullopt;
    }
    // The upper preview painted into a taller target, where its size lines fall: the paper picture
    // into the picture buffer, the modules told that a paper picture was painted, the buffer copied.
    std::optional<test::PngPicture> PaintUpper(const std::string& name) {
        ControlRecord& upper = Control(2026);
        HDC screen = CreateCompatibleDC(nullptr);
        HDC target = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 160, 170);
        HGDIOBJ old = SelectObject(target, bitmap);
        RECT all{0, 0, 160, 170};
        PatBlt(target, 0, 0, 160, 170, WHITENESS);
        context_->workArea->ui.paintDc = target;
        context_->workArea->ui.keyFillColour = RGB(255, 255, 255);  // as the paper preview's paint sets it
        BeginPictureBuffer(context_);
        DrawLayoutPicture(context_, nullptr, &all, kPortraitPaper, 0);
        int32_t row = 0;
        while (GetPictureLayoutTable()[row].pictureId != kPortraitPaper) ++row;
        PaperPictureNotice notice{&upper, 50, 69, target, &all, row};
        NotifyFeatureModules(context_, kNotifyPaperPicture, &notice);
        FlushPictureBuffer(context_, nullptr, &all);
        context_->workArea->ui.paintDc = nullptr;
        SelectObject(target, old);
        DeleteDC(target);
        DeleteDC(screen);
        return Saved(bitmap, name);
    }
};

// Under the lower picture the source caption: another text for the manual feed than for a tray.
TEST_F(PreviewTexts, TheLowerPreviewCaptionsItsPaperSource) {
    ASSERT_NE(Open(1001), nullptr);
    SetItemValue(context_, 13, 1);
    const std::optional<test::PngPicture> tray = PaintLower("preview_source_tray.png");
    SetItemValue(context_, 13, 4);
    const std::optional<test::PngPicture> manual = PaintLower("preview_source_manual.png");
    ASSERT_TRUE(tray && manual);
    const int h = tray->height;
    EXPECT_GT(DarkPixels(*tray, h - 16, h), 20u) << "the caption is at the foot";
    EXPECT_NE(tray->pixels, manual->pixels);
}

// Over the upper picture the paper line, the output line with the regional-fit mark, and the scale;
// with the output as the paper and no scale the output line and the scale are left out.
TEST_F(PreviewTexts, TheUpperPreviewShowsThePaperTheOutputAndTheScale) {
    ASSERT_NE(Open(1001), nullptr);
    SetItemValue(context_, 56, 0);
    SetItemValue(context_, 58, 0);
    SetItemValue(context_, 55, 0);
    SetItemValue(context_, 46, 1025);
    const std::optional<test::PngPicture> fitted = PaintUpper("preview_sizes_fitted.png");
    SetItemValue(context_, 46, 1024);
    const std::optional<test::PngPicture> plain = PaintUpper("preview_sizes_plain.png");
    ASSERT_TRUE(fitted && plain);
    EXPECT_GT(DarkPixels(*fitted, 103, 118), 20u) << "the paper line";
    EXPECT_EQ(DarkPixels(*fitted, 103, 118), DarkPixels(*plain, 103, 118)) << "the same paper line";
    EXPECT_GT(DarkPixels(*fitted, 136, 149), 20u) << "the output line under the page";
    EXPECT_EQ(DarkPixels(*plain, 136, 149), 0u) << "no output line";
    EXPECT_GT(DarkPixels(*fitted, 112, 130), DarkPixels(*plain, 112, 130) + 20) << "the arrow and the scale";
}

}  // namespace
}  // namespace tavl
