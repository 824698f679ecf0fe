/*
 * Runs the settings store against INI files in a scratch directory that the fixture makes anew for
 * each test. A key names a file, and a section and a name lead to a value inside it. The tests
 * compare both what the store reads back and the exact text on disk, which has to be current as
 * soon as a write returns. The last test stands outside the fixture, as it changes environment
 * variables of the whole process and puts them back.
 */
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Written like a registry key: the last part becomes the name of an .ini file and the parts before
// it become directories.
constexpr const char* Key = "Software\\VORNHALDE";

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs a writable string of its own.
        std::string pattern = (fs::temp_directory_path() / "orv-settings-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string iniPath() const { return (dir_ / "Software" / "VORNHALDE.ini").string(); }
    std::string iniText() const {
        auto bytes = readWholeFile(iniPath());
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(no file)");
    }
    // A failed ASSERT leaves only this helper; the calling test runs on, marked as failed.
    void writeIni(const std::string& text) {
        ASSERT_TRUE(makeDirectories((dir_ / "Software").string()));
        ASSERT_TRUE(writeFileAtomic(iniPath(), std::vector<uint8_t>(text.begin(), text.end())));
    }

    fs::path dir_;
};

TEST_F(SettingsStoreTest, ValuesRoundTripThroughTheKeysFile) {
    SettingsStore store(dir_.string());
    store.writeText(Key, "KORDAVEN", "CDDir", "/media/cd/");
    store.writeInt(Key, "KORDAVEN", "BGM_ENA", -3000);
    store.writeText("Software\\MIRESTOKE", "tavo", "Clear", "2");
    EXPECT_EQ(store.fileForKey(Key), iniPath());
    EXPECT_EQ(iniText(), "[KORDAVEN]\nCDDir=/media/cd/\nBGM_ENA=-3000\n");
    EXPECT_EQ(store.readText(Key, "KORDAVEN", "CDDir", "NULL"), "/media/cd/");
    EXPECT_EQ(store.readInt(Key, "KORDAVEN", "BGM_ENA", 0), -3000);
    // A second store on the same directory finds the value, so it comes from the file and not from
    // the first store's memory. Text that spells a number can be read as an integer.
    EXPECT_EQ(SettingsStore(dir_.string()).readInt("Software\\MIRESTOKE", "tavo", "Clear", 0), 2);
    EXPECT_TRUE(fs::exists(dir_ / "Software" / "MIRESTOKE.ini"));
}

TEST_F(SettingsStoreTest, SectionsAndNamesIgnoreCase) {
    SettingsStore store(dir_.string());
    store.writeText(Key, "KORDAVEN", "FontName", "IPAGothic");
    EXPECT_EQ(store.readText(Key, "kordaven", "FONTNAME", ""), "IPAGothic");
    store.writeText(Key, "Kordaven", "fontname", "IPAMincho");
    // The spelling of the first write stays in the file, and the second write replaces only the
    // value.
    EXPECT_EQ(iniText(), "[KORDAVEN]\nFontName=IPAMincho\n");
}

TEST_F(SettingsStoreTest, MissingValuesGiveTheDefault) {
    SettingsStore store(dir_.string());
    EXPECT_EQ(store.readText(Key, "KORDAVEN", "CDDir", "NULL"), "NULL");
    store.writeText(Key, "KORDAVEN", "CDDir", "");
    EXPECT_EQ(store.readText(Key, "KORDAVEN", "CDDir", "NULL"), "");  // present, if empty
    EXPECT_EQ(store.readText(Key, "OTHER", "CDDir", "d"), "d");
    EXPECT_EQ(store.readInt(Key, "KORDAVEN", "Missing", 7), 7);
    // A store without a config directory still answers, with the default.
    EXPECT_EQ(SettingsStore("").readText(Key, "KORDAVEN", "CDDir", "NULL"), "NULL");
}

// Blanks and tabs around the number are skipped and one sign is allowed; anything else that is not
// a digit gives the default. 2147483647 is the largest 32-bit int, and one more gives 99 instead
// of wrapping round or stopping at the limit.
TEST_F(SettingsStoreTest, IntegersAreDecimalTextElseTheDefault) {
    struct Case {
        const char* text;
        int expected;
    };
    const std::vector<Case> cases = {
        {"12", 12},       {" -7 ", -7},     {"+3", 3},     {"\t40\t", 40}, {"0", 0},
        {"abc", 99},      {"12x", 99},      {"", 99},      {"1 2", 99},    {"+-1", 99},
        {"-", 99},        {"0x10", 99},     {"2147483647", 2147483647},    {"2147483648", 99},
    };
    SettingsStore store(dir_.string());
    for (const Case& c : cases) {
        store.writeText(Key, "KORDAVEN", "Value", c.text);
        EXPECT_EQ(store.readInt(Key, "KORDAVEN", "Value", 99), c.expected) << '"' << c.text << '"';
    }
}

TEST_F(SettingsStoreTest, WritesKeepTheRestOfTheFileInOrder) {
    writeIni("; written by hand\r\n[KORDAVEN]\r\nA=1\r\nB = 2\r\n\r\n[tavo]\r\nC=3\r\n");
    SettingsStore store(dir_.string());
    store.writeText(Key, "kordaven", "b", "20");
    store.writeText(Key, "KORDAVEN", "New", "x");
    store.writeText(Key, "Third", "D", "4");
    // Line ends become LF. The text up to the = is kept, blank included, so "B = 2" turns into "B
    // =20". A new name goes after the last value of its section, ahead of the blank line, and a
    // new section goes to the end.
    EXPECT_EQ(iniText(), "; written by hand\n[KORDAVEN]\nA=1\nB =20\nNew=x\n\n[tavo]\nC=3\n[Third]\nD=4\n");
    EXPECT_EQ(store.readInt(Key, "KORDAVEN", "B", 0), 20);
}

TEST_F(SettingsStoreTest, AtomicWritesLeaveNoTemporaryFiles) {
    SettingsStore store(dir_.string());
    for (int i = 0; i < 5; ++i) store.writeInt(Key, "KORDAVEN", "GV0" + std::to_string(i), i);
    std::vector<std::string> names;
    // Listing the whole directory catches a leftover under whatever name it has.
    for (const auto& entry : fs::directory_iterator(dir_ / "Software")) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"VORNHALDE.ini"});
}

TEST_F(SettingsStoreTest, LineEndsInAValueCannotInjectAnotherValue) {
    SettingsStore store(dir_.string());
    store.writeText(Key, "KORDAVEN", "PlayerName", "Ann\nCDDir=/evil/\r\n[other]");
    EXPECT_EQ(store.readText(Key, "KORDAVEN", "CDDir", "NULL"), "NULL");
    // Each CR and each LF becomes one blank, hence the two blanks before [other].
    EXPECT_EQ(store.readText(Key, "KORDAVEN", "PlayerName", ""), "Ann CDDir=/evil/  [other]");
    // Section and value names that could not be read back are refused.
    store.writeText(Key, "KORDAVEN", "X=Y", "1");
    // X=Y would read back as a value named X, and the ] and the line break would end the section
    // header early.
    store.writeText(Key, "A]\n[B", "X", "1");
    EXPECT_EQ(iniText(), "[KORDAVEN]\nPlayerName=Ann CDDir=/evil/  [other]\n");
}

TEST_F(SettingsStoreTest, KeysThatLeaveTheConfigDirNameNoFile) {
    // The store sits one level below the scratch directory, so a key that climbed out would write
    // outside.ini where the test can look for it and TearDown removes it.
    SettingsStore store((dir_ / "config").string());
    // Empty parts, "." and ".." make a key invalid, and a slash separates parts just as a
    // backslash does. Such a key gives an empty file name, its writes are dropped and its reads
    // return the default.
    for (const char* key : {"", "..\\outside", "Software\\..\\..\\outside", "Software\\.", "Software\\\\X",
                            "\\Software", "Software\\", "Software/../../outside"}) {
        EXPECT_EQ(store.fileForKey(key), "") << key;
        store.writeText(key, "S", "N", "v");
        EXPECT_EQ(store.readText(key, "S", "N", "default"), "default") << key;
    }
    // Refused writes do not even create the config directory.
    EXPECT_FALSE(fs::exists(dir_ / "config"));
    EXPECT_FALSE(fs::exists(dir_ / "outside.ini"));
    EXPECT_EQ(store.fileForKey("A\\B\\C"), (dir_ / "config" / "A" / "B" / "C.ini").string());
}

TEST(SettingsStoreDefaultTest, ConfigDirComesFromTheEnvironmentInOrder) {
    // Copies the value, since a later setenv may invalidate the pointer from getenv. The optional
    // keeps an unset variable apart from an empty one.
    auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const char* names[] = {"ORVANTE_CONFIG_DIR", "XDG_CONFIG_HOME", "HOME"};
    std::optional<std::string> before[3];
    for (int i = 0; i < 3; ++i) before[i] = saved(names[i]);

    ::setenv("ORVANTE_CONFIG_DIR", "/a", 1);
    ::setenv("XDG_CONFIG_HOME", "/b", 1);
    ::setenv("HOME", "/c", 1);
    EXPECT_EQ(SettingsStore::defaultConfigDir(), "/a");
    ::unsetenv("ORVANTE_CONFIG_DIR");
    // The program's own variable is used as it stands, while the shared locations get a
    // subdirectory for the program.
    EXPECT_EQ(SettingsStore::defaultConfigDir(), "/b/orvante");
    ::setenv("XDG_CONFIG_HOME", "", 1);
    // An empty XDG_CONFIG_HOME counts as unset, so HOME is next.
    EXPECT_EQ(SettingsStore::defaultConfigDir(), "/c/.config/orvante");

    // A variable that was unset is unset again and not left empty. The checks above are EXPECTs,
    // so this is reached even when one fails.
    for (int i = 0; i < 3; ++i) {
        if (before[i]) ::setenv(names[i], before[i]->c_str(), 1);
        else ::unsetenv(names[i]);
    }
}

}  // namespace
}  // namespace orv
