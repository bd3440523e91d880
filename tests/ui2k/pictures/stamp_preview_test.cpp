// The stamp preview in the setup page's paper picture: the paper picture drawn into the picture
// buffer, the edit module answering notification 7 with the stamp drawn to scale into the picture's
// page, and the buffer shown in the control. Each stamp kind (text, turned, tiled, outlined, framed,
// circled, image) is drawn in both languages' texts; the pictures are kept in TAVL_PICTURE_DIR when
// that is set ("stamp_<case>_<language>.png") and compared with the reviewed ones in golden/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/bmp_files.h"
#include "common/model_tables/page_control_kind_data.h"
#include "common/model_tables/picture_layout_table.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "platform/machine/machine_control.h"
#include "platform/windows/window_picture_control.h"
#include "support/png_reading.h"
#include "ui2k/controls/page_fixture.h"
#include "ui2k/edit/edit_module.h"
#include "ui2k/pictures/paper_picture_notice.h"
#include "ui2k/pictures/picture_drawing.h"
#include "ui2k/pictures/picture_ids.h"
#include "ui2k/pictures/stamp_preview.h"

namespace tavl {
namespace {

using test::kPortraitPaper;

constexpr uint16_t kSetupPage = 1001;
constexpr uint16_t kPreview = 2026;
// The preview's stamp settings as the control binding leaves them: setting ids in slot order.
constexpr StampKeyData kStampSettings = {kKindDataStampKeys,
                                         {845, 861, 867, 854, 863, 853, 860, 862, 846, 868, 855, 856, 851, 857}};

struct StampCase {
    const char* name;
    int kind;  // 1 text, 2 image
    int angle, effect, tiled, position, point, density, colour, opaque;
};
const StampCase kCases[] = {
    {"text", 1, 0, 0, 0, 0, 72, 100, 0, 0},
    {"turned", 1, 45, 0, 0, 0, 72, 60, 1, 0},
    {"tiled", 1, 0, 0, 1, 0, 36, 100, 3, 0},
    {"outlined", 1, 0, 3, 0, 0, 144, 100, 0, 0},
    {"framed", 1, 0, 1, 0, 2, 72, 100, 0, 0},
    {"circled", 1, 30, 2, 0, 0, 72, 100, 1, 0},
    {"image", 2, 0, 0, 0, 0, 0, 0, 0, 0},
    {"image_tiled", 2, 0, 0, 1, 0, 0, 0, 0, 0},
};
struct Language {
    const char* name;
    const char16_t* text;
    UINT codePage;  // the machine's ANSI code page, in which the stamp's text is stored
};
const Language kLanguages[] = {{"english", u"SAMPLE", 1252}, {"japanese", u"\u898B\u672C\u793E\u5916\u79D8", 932}};

class StampPreview : public test::OpenPage {
protected:
    void Set(uint16_t id, LONG_PTR value) {
        SettingItem* item = FindSettingItem(context_, id);
        ASSERT_NE(item, nullptr) << id;
        WriteItemValue(context_, item, value);
    }
    void SetText(uint16_t id, const char16_t* text) {
        SettingItem* item = FindSettingItem(context_, id);
        ASSERT_NE(item, nullptr) << id;
        SetItemText(context_, item, text);
    }
    // A 16 x 12 picture with a red cross on white at C:\stamp.bmp, 24 bits per pixel.
    static void WriteStampImage() {
        const std::string file = test::Bmp24File(16, 12, [](int x, int row) {
            const bool cross = x / 2 == row * 16 / 24 || (16 - 1 - x) / 2 == row * 16 / 24;
            return cross ? test::BmpColour{0xFF, 0, 0} : test::BmpColour{0xFF, 0xFF, 0xFF};
        });
        HANDLE out = CreateFileW(u"C:\\stamp.bmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(out, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(out, file.data(), static_cast<DWORD>(file.size()), &written, nullptr);
        CloseHandle(out);
    }
    void Configure(const StampCase& c, const Language& language) {
        Set(60, 1);
        Set(117, c.kind);
        Set(48, 4960);  // A4 at 600 dpi
        Set(47, 7016);
        Set(38, 600);
        SetText(845, language.text);
        SetText(861, u"Arial");
        SetText(846, u"C:\\stamp.bmp");
        Set(867, 1);  // bold
        Set(854, c.effect);
        Set(863, c.colour);
        Set(853, c.density);
        Set(860, c.angle);
        Set(862, c.point);
        Set(868, 2000);  // image scale (per cent)
        Set(855, c.position);
        Set(856, c.tiled);
        Set(851, c.opaque);
    }
    // The paper picture painted as the picture control paints it: into the picture buffer, the feature
    // module's answer to notification 7 (the edit module, row 1 of the library's modules), then shown.
    HBITMAP PaintPreview(ControlRecord& control) {
        RECT area{};
        GetClientRect(control.window, &area);
        context_->workArea->ui.keyFillColour = RGB(255, 255, 255);  // as the paper preview's paint sets it
        BeginPictureBuffer(context_);
        DrawLayoutPicture(context_, control.window, nullptr, kPortraitPaper, 0);
        int32_t row = 0;
        while (GetPictureLayoutTable()[row].pictureId != kPortraitPaper) ++row;
        PaperPictureNotice notice{&control, 50, 69, nullptr, &area, row};
        EXPECT_EQ(EditNotification(context_, kNotifyPaperPicture, &notice, nullptr), 1);
        FlushPictureBuffer(context_, control.window, nullptr);
        return machine::PaintWindowPicture(control.window);
    }
};

TEST_F(StampPreview, EachStampKindIsDrawnToScaleIntoThePaperPicture) {
    ASSERT_NE(Open(kSetupPage), nullptr);
    ControlRecord& preview = Control(kPreview);
    ASSERT_NE(preview.window, nullptr);
    preview.kindData = const_cast<StampKeyData*>(&kStampSettings);
    WriteStampImage();
    const char* keep = std::getenv("TAVL_PICTURE_DIR");
    const std::string folder = keep ? keep : machine_.Root();

    // With the stamp off the paper picture alone: the reference the stamps are drawn over.
    Set(60, 0);
    HBITMAP plain = PaintPreview(preview);
    ASSERT_NE(plain, nullptr);
    ASSERT_TRUE(machine::SaveBitmapPicture(plain, folder + "/stamp_off.png"));
    DeleteObject(plain);
    const std::optional<test::PngPicture> off = test::ReadPng(folder + "/stamp_off.png");
    ASSERT_TRUE(off);

    for (const Language& language : kLanguages) {
        machine::SetAnsiCodePage(language.codePage);
        for (const StampCase& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + " " + language.name);
            Configure(c, language);
            HBITMAP bitmap = PaintPreview(preview);
            ASSERT_NE(bitmap, nullptr);
            const std::string name = std::string("stamp_") + c.name + "_" + language.name + ".png";
            ASSERT_TRUE(machine::SaveBitmapPicture(bitmap, folder + "/" + name));
            DeleteObject(bitmap);
            const std::optional<test::PngPicture> drawn = test::ReadPng(folder + "/" + name);
            ASSERT_TRUE(drawn);
            EXPECT_GT(test::PixelsDiffering(*drawn, *off), 6u) << "the stamp shows on the page";
            const std::optional<test::PngPicture> golden =
                test::ReadPng(std::string(TAVL_SOURCE_DIR) + "/tests/ui2k/pictures/golden/" + name);
            if (!golden) {
                ADD_FAILURE() << "no reviewed picture " << name;
                continue;
            }
            EXPECT_LE(test::PixelsDiffering(*drawn, *golden), drawn->pixels.size() / 50) << name << " as reviewed";
        }
    }
    machine::SetAnsiCodePage(1252);
}

TEST_F(StampPreview, NothingIsDrawnWithoutAStampOrAScale) {
    ASSERT_NE(Open(kSetupPage), nullptr);
    ControlRecord& preview = Control(kPreview);
    preview.kindData = const_cast<StampKeyData*>(&kStampSettings);
    Set(60, 0);
    HBITMAP plain = PaintPreview(preview);
    ASSERT_TRUE(machine::SaveBitmapPicture(plain, machine_.Root() + "/off.png"));
    DeleteObject(plain);
    const auto off = test::ReadPng(machine_.Root() + "/off.png");
    ASSERT_TRUE(off);
    for (auto [id, value] : {std::pair<uint16_t, LONG_PTR>{48, 0}, {38, 0}}) {
        Configure(kCases[0], kLanguages[0]);
        Set(id, value);  // a paper of no size, or no resolution
        HBITMAP bitmap = PaintPreview(preview);
        ASSERT_TRUE(machine::SaveBitmapPicture(bitmap, machine_.Root() + "/zero.png"));
        DeleteObject(bitmap);
        const auto drawn = test::ReadPng(machine_.Root() + "/zero.png");
        ASSERT_TRUE(drawn);
        EXPECT_EQ(test::PixelsDiffering(*drawn, *off), 0u) << id;
    }
    Configure(kCases[0], kLanguages[0]);
    SetText(845, u"");
    HBITMAP empty = PaintPreview(preview);
    ASSERT_TRUE(machine::SaveBitmapPicture(empty, machine_.Root() + "/empty.png"));
    DeleteObject(empty);
    EXPECT_EQ(test::PixelsDiffering(*test::ReadPng(machine_.Root() + "/empty.png"), *off), 0u) << "an empty text changes nothing";
    EXPECT_EQ(context_->workArea->ui.pendingBitmap, nullptr) << "no freed bitmap is left behind";
}

}  // namespace
}  // namespace tavl
