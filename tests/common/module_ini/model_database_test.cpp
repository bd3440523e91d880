// The model name and the model database "zordb.ini": one model without a family list, a family of
// several models, stale entries and a model without name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/files/folder_paths.h"
#include "common/model_tables/model_record.h"
#include "common/module_ini/model_database.h"
#include "common/module_ini/model_name.h"
#include "common/settings_files/settings_files_fixture.h"
#include "common/system/printer_paths.h"

namespace tavl::test {
namespace {

// One model of the family and the values its sources give.
struct ModelRow {
    std::u16string model;
    std::u16string loadDll;  // "LoadDll32" of the package installer INI
    std::u16string version;  // "Version32"
    std::u16string resDll;   // "ResDll" of the model INI
};

class ModelDatabaseTest : public SettingsFilesTest {
protected:
    // Runs after the base set-up, which supplies the context that the INI paths come from. The
    // database lies in the Windows folder, not with the driver, and the path is checked so that no
    // test works on an empty file name.
    void SetUp() override {
        SettingsFilesTest::SetUp();
        modelIni_ = GetModelIniPath(context_);
        installIni_ = GetInstallIniPath(context_);
        WCHAR path[kPathChars] = {};
        MakeWindowsFolderPath(path, kPathChars, u"zordb.ini");
        database_ = path;
        ASSERT_FALSE(database_.empty());
    }
    // The key is the driver's section name and the value is the model name, so one model INI can
    // serve several drivers.
    void SetModelName(const std::u16string& name) { SetIniValue(modelIni_, u"Models", DriverSection(), name); }
    // The model INI without the driver's model name (the sample's names it).
    void RemoveModelName() {
        // A null value deletes the key. Writing an empty string would leave it in place, which is
        // a different case.
        ASSERT_TRUE(WritePrivateProfileStringW(u"Models", DriverSection().c_str(), nullptr, modelIni_.c_str()));
    }
    // An entry is gathered from two files: the DLL to load and the version from the installer INI,
    // the resource DLL from the model INI. All three are filed under the model's name.
    void WriteSources(const ModelRow& row) {
        SetIniValue(installIni_, row.model, u"LoadDll32", row.loadDll);
        SetIniValue(installIni_, row.model, u"Version32", row.version);
        SetIniValue(modelIni_, row.model, u"ResDll", row.resDll);
    }
    // A family is spread over the numbered sections "Models1", "Models2" and so on, each with one
    // model under the driver's key. The two blanks before the name check that they are skipped
    // before the name is used as a section.
    void WriteFamily(const std::vector<ModelRow>& rows) {
        for (size_t i = 0; i < rows.size(); ++i) {
            SetIniValue(modelIni_, u"Models" + WideFromUtf8(std::to_string(i + 1)), DriverSection(), u"  " + rows[i].model);
            WriteSources(rows[i]);
        }
    }
    std::u16string Db(const std::u16string& model, const char16_t* key) { return IniValue(database_, model, key); }
    // The order is load DLL, resource DLL, version, while ModelRow has the version before the
    // resource DLL. All are strings, so the compiler does not notice a swap.
    void ExpectEntry(const std::u16string& model, const std::u16string& loadDll, const std::u16string& resDll,
                     const std::u16string& version) {
        EXPECT_EQ(Db(model, u"LoadDll"), loadDll) << Utf8FromWide(model);
        EXPECT_EQ(Db(model, u"ResDll"), resDll) << Utf8FromWide(model);
        EXPECT_EQ(Db(model, u"Version"), version) << Utf8FromWide(model);
    }

    std::u16string modelIni_;
    std::u16string installIni_;
    std::u16string database_;
};

TEST_F(ModelDatabaseTest, ModelNameSkipsBlanksAndIsReadAnew) {
    ASSERT_NE(GetModelName(context_), nullptr);
    EXPECT_EQ(std::u16string(GetModelName(context_)), u"TAVL Office 5000");
    RemoveModelName();
    // The name was found a moment ago, so a null result shows that the INI is read on each call
    // and no old name is kept.
    EXPECT_EQ(GetModelName(context_), nullptr);
    SetModelName(u" \tTAVL 5000");
    ASSERT_NE(GetModelName(context_), nullptr);
    EXPECT_EQ(std::u16string(GetModelName(context_)), u"TAVL 5000");
    SetModelName(u"TAVL 5001 with a name longer than thirty-two characters");
    // GetModelName cuts the name to 32 characters.
    EXPECT_EQ(std::u16string(GetModelName(context_)), u"TAVL 5001 with a name longer tha");
    WCHAR copy[64] = {};
    // CopyModelName takes the printer instead of the context, returns the caller's buffer and
    // gives the full name, so the two functions can differ for a long name.
    ASSERT_EQ(CopyModelName(printer_, copy, 64), copy);
    EXPECT_EQ(std::u16string(copy), u"TAVL 5001 with a name longer than thirty-two characters");
    WCHAR text[] = u"  \t x ";
    // Blanks and tabs go at the front; the blank at the end stays.
    EXPECT_EQ(std::u16string(SkipLeadingBlanks(text)), u"x ");
}

TEST_F(ModelDatabaseTest, OneModelWithoutFamilyListWritesItsOwnEntry) {
    SetModelName(u"TAVL 5000");
    WriteSources({u"TAVL 5000", u"TV5LOAD.DLL", u"1.20", u"ignored.dll"});
    // There is no "Models1" section, so the family writer has nothing to do and says so with
    // false. The single-model writer is then the one to call.
    EXPECT_FALSE(WriteAllModelDatabaseEntries(context_));
    EXPECT_FALSE(IsModelDatabaseCurrent(context_));
    ASSERT_TRUE(WriteModelDatabaseEntry(context_));
    // Without a family list the resource DLL is the model record's database DLL.
    ExpectEntry(u"TAVL 5000", u"TV5LOAD.DLL", u"KJ717dat.dll", u"1.20");
}

// UpdateModelDatabase returns true whether or not it had to write, so the spelling of the values
// is what tells the two cases apart.
TEST_F(ModelDatabaseTest, OneModelIsRewrittenOnlyWhenStale) {
    SetModelName(u"TAVL 5000");
    WriteSources({u"TAVL 5000", u"TV5LOAD.DLL", u"1.20", u""});
    SetIniValue(database_, u"TAVL 5000", u"LoadDll", u"tv5load.dll");
    SetIniValue(database_, u"TAVL 5000", u"ResDll", u"KJ717DAT.DLL");
    SetIniValue(database_, u"TAVL 5000", u"Version", u"1.20");
    ASSERT_TRUE(UpdateModelDatabase(context_));
    ExpectEntry(u"TAVL 5000", u"tv5load.dll", u"KJ717DAT.DLL", u"1.20");  // equal but for case: kept
    // One changed source value makes the whole entry stale: the two DLL names, equal but for case,
    // are also written anew in the spelling of their sources.
    SetIniValue(installIni_, u"TAVL 5000", u"Version32", u"1.30");
    ASSERT_TRUE(UpdateModelDatabase(context_));
    ExpectEntry(u"TAVL 5000", u"TV5LOAD.DLL", u"KJ717dat.dll", u"1.30");
}

TEST_F(ModelDatabaseTest, AModelWithoutNameLeavesTheDatabaseAlone) {
    RemoveModelName();
    EXPECT_FALSE(WriteModelDatabaseEntry(context_));
    EXPECT_FALSE(UpdateModelDatabase(context_));
    // ReadFile gives an empty result here, so not even an empty section was left behind.
    EXPECT_TRUE(ReadFile(database_).empty());
}

TEST_F(ModelDatabaseTest, FamilyListWritesEveryModel) {
    const std::vector<ModelRow> family = {
        {u"TAVL 5000", u"TV5LOAD.DLL", u"1.20", u"TV5RES.DLL"},
        {u"TAVL 4000", u"TV4LOAD.DLL", u"", u"TV4RES.DLL"},
        {u"TAVL 3000", u"", u"0.90", u""},
    };
    WriteFamily(family);
    ASSERT_TRUE(WriteAllModelDatabaseEntries(context_));
    ExpectEntry(u"TAVL 5000", u"TV5LOAD.DLL", u"TV5RES.DLL", u"1.20");
    // A value missing in the sources does not stop the entry or those after it; it reads back as
    // empty.
    ExpectEntry(u"TAVL 4000", u"TV4LOAD.DLL", u"TV4RES.DLL", u"");
    ExpectEntry(u"TAVL 3000", u"", u"", u"0.90");
}

TEST_F(ModelDatabaseTest, AStaleFirstEntryRewritesTheWholeFamily) {
    const std::vector<ModelRow> family = {
        {u"TAVL 5000", u"TV5LOAD.DLL", u"1.20", u"TV5RES.DLL"},
        {u"TAVL 4000", u"TV4LOAD.DLL", u"1.10", u"TV4RES.DLL"},
    };
    WriteFamily(family);
    // More than a query: the database is still empty here, and the call fills it from the family
    // list before it returns true. Both entries are checked right after it.
    EXPECT_TRUE(IsModelDatabaseCurrent(context_));
    ExpectEntry(u"TAVL 5000", u"TV5LOAD.DLL", u"TV5RES.DLL", u"1.20");
    ExpectEntry(u"TAVL 4000", u"TV4LOAD.DLL", u"TV4RES.DLL", u"1.10");
    SetIniValue(database_, u"TAVL 4000", u"Version", u"0.01");
    SetIniValue(database_, u"TAVL 5000", u"Version", u"0.01");
    // Both entries are stale by now, and one call puts both right.
    ASSERT_TRUE(UpdateModelDatabase(context_));
    EXPECT_EQ(Db(u"TAVL 5000", u"Version"), u"1.20");
    EXPECT_EQ(Db(u"TAVL 4000", u"Version"), u"1.10");
}

TEST_F(ModelDatabaseTest, NothingIsWrittenWithoutTheModelRecordsDatabaseDll) {
    WriteFamily({{u"TAVL 5000", u"TV5LOAD.DLL", u"1.20", u"TV5RES.DLL"}});
    // Gives the driver a model name as well, so a missing name cannot be the reason why nothing is
    // written.
    SetModelName(u"TAVL 5000");
    const WCHAR* saved = context_->modelRecord->modelDatabaseDllName;
    // An empty DLL name in the model record switches the database off: both writers report success
    // without touching the file.
    context_->modelRecord->modelDatabaseDllName = u"";
    EXPECT_TRUE(WriteAllModelDatabaseEntries(context_));
    EXPECT_TRUE(WriteModelDatabaseEntry(context_));
    // Puts the record's own name back before the last check. The calls above use EXPECT and not
    // ASSERT, so a failure there does not leave the test before this line.
    context_->modelRecord->modelDatabaseDllName = saved;
    EXPECT_TRUE(ReadFile(database_).empty());
}

}  // namespace
}  // namespace tavl::test
