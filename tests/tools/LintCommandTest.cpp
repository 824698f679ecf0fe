/*
 * Runs orvante-tool's lint, and build-game in one test, on small games whose scripts name things
 * that exist and things that do not. TestGame writes the scripts into a directory, writeNames puts
 * archives beside them, and the tool then reads both, so the archives must be in place before
 * runProgram. The output is compared whole: wording, line numbers and order all count, and a line
 * that must draw no report is tested as much as one that must.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TestGame.h"
#include "tools/ToolGame.h"

namespace orv::test {
namespace {

TEST(Lint, ReportsMissingLabelsAndScriptsWithTheirLines) {
    TestGame game(Scripts{
        {"main", ";top\n*go there\n*call sub:inside\n*chain gone\n*if (V001=1) nowhere\n*if (V001=1) *go fine\n"
                 ":fine\n*call $0\n"},
        {"sub", ":inside\n*end\n"}});
    std::string output;
    int status = runProgram({ORVANTE_TOOL_BIN, "lint", "--game", game.dir, "--config-dir", game.configDir}, &output);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(output,
              "MAIN:2: missing label 'there'\n"
              "MAIN:4: missing script 'gone'\n"
              "MAIN:5: missing label 'nowhere'\n");
}

// Lint only asks whether an archive holds a name, so the entries need no real content.
void writeNames(const std::string& path, const std::vector<std::string>& names) {
    std::vector<tool::PackEntry> entries;
    for (const std::string& name : names) entries.push_back({name, {1, 2, 3}});
    tool::writeArchive(path, IndexLayout::SizedName, 32, entries);
}

struct LintCase {
    const char* line;      // one script line (UTF-8)
    const char* problems;  // what lint says about it, lines without "MAIN:N: "; "" for nothing
};

// Runs lint on a game holding these pictures and sounds, over a script of the cases'
// lines; returns the expected and the actual output.
std::pair<std::string, std::string> lintCases(const std::vector<LintCase>& cases, bool withVoices, int* status) {
    std::string script, expected;
    for (size_t i = 0; i < cases.size(); ++i) {
        script += std::string(cases[i].line) + "\n";
        std::string problems = cases[i].problems;
        // Cuts the problems at their line ends and gives each piece the number of its script line.
        // The tenth case of the picture test has two problems, so two expected lines start with
        // MAIN:10. An empty text skips the loop and expects nothing.
        for (size_t start = 0, end; start < problems.size(); start = end + 1) {
            end = problems.find('\n', start);
            if (end == std::string::npos) end = problems.size();
            expected += "MAIN:" + std::to_string(i + 1) + ": " + problems.substr(start, end - start) + "\n";
        }
    }
    TestGame game(Scripts{{"main", script}});
    // BHERO has its partner MHERO, but BLONE has no MLONE; the cases about names starting with B
    // rest on this.
    writeNames(game.dir + "/qv_gra.kvt", {"ABG", "BHERO", "MHERO", "BLONE", "OVL", "PARTS1", "PARTS2"});
    writeNames(game.dir + "/qv_se0.kvt", {"SE1"});
    // RAIN is in a different sound archive from SE1, so lint has to look beyond the first one.
    writeNames(game.dir + "/qv_se2.kvt", {"RAIN"});
    // Without this archive lint leaves voices unchecked and adds a note, so the caller chooses
    // which behaviour it tests.
    if (withVoices) writeNames(game.dir + "/qv_ogg1.kvt", {"V1"});
    std::string output;
    *status = runProgram({ORVANTE_TOOL_BIN, "lint", "--game", game.dir, "--config-dir", game.configDir}, &output);
    return {expected, output};
}

TEST(Lint, ReportsPicturesAndSoundsNoArchiveHolds) {
    // Each line stands alone, and its place in the list is its line number in MAIN. A name
    // starting with B stands for two pictures: BNOBODY is reported together with MNOBODY, while
    // BLONE, which exists, is reported only for MLONE. Case is ignored, as bhero shows, and empty
    // or "-" places in *spr name nothing. Commands behind *if and inside [ ] are checked too, even
    // when the bracket is never closed, but comments are not.
    const std::vector<LintCase> cases = {
        {"*gra ABG 10", ""},
        {"*gra ANONE 10", "missing picture 'ANONE'"},
        {"*gra S255 1", ""},  // a solid colour
        {"*gra XYZ", ""},     // a word of no kind shows nothing
        {"*gra BHERO L 1", ""},
        {"*gra BLONE", "missing picture 'MLONE'"},
        {"*grb AGONE", "missing picture 'AGONE'"},
        {"*bg GONE2 3", "missing picture 'GONE2'"},
        {"*bg s0", ""},
        {"*spr bhero,-,BNOBODY,,2", "missing picture 'BNOBODY'\nmissing picture 'MNOBODY'"},
        {"*ovr OFF", ""},
        {"*ovr OVGONE,6,10,20", "missing picture 'OVGONE'"},
        {"*ovr OVL", ""},
        {"*partsload PARTS1, PGONE", "missing picture 'PGONE'"},
        {"*partsload PARTS1,PARTS2", ""},
        {"*direct DGONE,100,0,0", "missing picture 'DGONE'"},
        {"*se se1", ""},
        {"*se NOISE", "missing sound 'NOISE'"},
        {"*seloop RAIN", ""},
        {"*seloop LOOPGONE", "missing sound 'LOOPGONE'"},
        {"*voice V1", ""},
        {"*voice V2", "missing sound 'V2'"},
        {"*if (V001=1) *gra ANEST", "missing picture 'ANEST'"},
        {"; *gra ACOMMENT", ""},
        {"Hello[gra AGHOST 3]there", "missing picture 'AGHOST'"},
        {"ーgra AFAKE]", ""},  // the '[' is the second byte of a Shift-JIS character
        {"Bye[voice V3", "missing sound 'V3'"},
        {"Hi[voice V1", ""},
    };
    int status = 0;
    auto [expected, output] = lintCases(cases, true, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(output, expected);
}

TEST(Lint, AGameWithoutVoicesHasItsVoicesLeftUnchecked) {
    int status = 0;
    // Neither V2 nor V3 is reported, in a command or in a bracket, while the missing sound still
    // is and still makes the status 1.
    auto [expected, output] = lintCases({{"*voice V2", ""}, {"*se NOISE", "missing sound 'NOISE'"}, {"x[voice V3", ""}},
                                        false, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(output, expected + "note: no voice archive; voices not checked\n");
}

TEST(Lint, ReportsMissingTracksClickMapsTreesAndTreeTargets) {
    TestGame game(Scripts{
        {"main", "*music 1\n*music 2\n*music -100\n*clickmap ROOM\n*clickmap HALL\n*seltree 1\n*seltree 3\n"},
        {"map", ":ROOM\n1\n*door,0,0,10,10\n"},
        {"seltree", "first,1,sub:here\n second,2,gone\nEND\n\nthird,3,sub:nolabel\nALLEND\nlast,4,unread\n"},
        {"sub", ":here\n*end\n"}});
    writeNames(game.dir + "/qv_bgm.kvt", {"M01"});
    std::string output;
    int status = runProgram({ORVANTE_TOOL_BIN, "lint", "--game", game.dir, "--config-dir", game.configDir}, &output);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(output,
              "MAIN:2: missing music track 2\n"
              "MAIN:5: missing click map 'HALL'\n"
              "MAIN:7: missing selection tree 3\n"
              "SELTREE:2: missing script 'gone'\n"
              "SELTREE:5: missing label 'nolabel' in 'sub'\n");
}

// What the engine refuses at run time is a problem too, so that lint fails on it.
TEST(Lint, ReportsScriptsLinesAndNamesOverTheEngineLimits) {
    // 29 characters are the longest name allowed, 30 the shortest that is refused; the lines below
    // pair 2047 and 2048 bytes in the same way.
    const std::string name29(29, 'n'), name30(30, 'n');
    std::string longLine(2048, 'a'), fullLine(2047, 'a');
    // 128 lines of 2047 bytes and their 0 bytes fill the buffer exactly; line 129 is past it.
    std::string big;
    // 128 * 2048 = 262144 bytes. The script fits stops there and gets no report, while big adds an
    // x and its 0 byte, which makes 262146.
    for (int i = 0; i < 128; ++i) big += fullLine + "\n";
    TestGame game(Scripts{
        {"main", fullLine + "\n" + longLine + "\n:" + name29 + "\n:" + name30 + "\n*go " + name30 + "\n*chain big:" +
                     name30 + "\n*call " + name30 + "\n"},
        {"big", big + "x\n"},
        {"fits", big}});
    std::string output;
    int status = runProgram({ORVANTE_TOOL_BIN, "lint", "--game", game.dir, "--config-dir", game.configDir}, &output);
    EXPECT_EQ(status, 1);
    const std::string longName = "'" + name30 + "' is longer than 29 characters\n";
    EXPECT_EQ(output,
              "BIG:129: script of 262146 bytes is larger than the 262144-byte script buffer; the engine does not load it\n"
              "MAIN:2: line of 2048 bytes is longer than 2047\n"
              "MAIN:4: label name " + longName +
              "MAIN:5: label name " + longName +
              "MAIN:6: label name " + longName +
              "MAIN:6: missing label '" + name30 + "' in 'big'\n"
              "MAIN:7: script name " + longName +
              "MAIN:7: missing script '" + name30 + "'\n");
}

TEST(Lint, ReportsWhatTheMovingEffectsName) {
    TestGame game(Scripts{
        {"main", "*anim BEAM,0,0,1\n*animq GONE,0,0,0\n*scroll CAPE,0,10,0\n*scroll NOPE,0,10,0\n"
                 "*obj_load 1,LAMP\n*obj_load 2,NOLAMP\n*obj_set 1,0,0\n*efxanim BOLT\n*efxanim RAIN\n"
                 "*effect storm\n*effect calm\n*effect broken\n*sroll\n"},
        {"effect", ":STORM\nFGGG,30\n:BROKEN\nN,later\n"}});
    writeNames(game.dir + "/qv_anim.kvt", {"BEAM"});
    writeNames(game.dir + "/qv_gra.kvt", {"CAPE", "LAMP", "BOLT_000"});
    std::string output;
    int status = runProgram({ORVANTE_TOOL_BIN, "lint", "--game", game.dir, "--config-dir", game.configDir}, &output);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(output,
              "MAIN:2: missing animation 'GONE'\n"
              "MAIN:4: missing picture 'NOPE'\n"
              "MAIN:6: missing picture 'NOLAMP'\n"
              "MAIN:9: missing picture 'RAIN_000'\n"
              "MAIN:11: missing effect 'calm'\n"
              "MAIN:12: effect 'broken': line 4: 'LATER' is not a number\n"
              "MAIN:13: missing text definition 'sroll'\n");
}

TEST(Lint, TheDemoIsClean) {
    TempDir config;
    std::string output;
    int status = runProgram({ORVANTE_TOOL_BIN, "lint", "--game", ORVANTE_DEMO_GAME, "--config-dir", config.path}, &output);
    // The note about voices is not a problem and must leave the status at 0.
    EXPECT_EQ(status, 0) << output;
    // Without espeak-ng or oggenc the demo is built without its voices.
    bool voiced = std::filesystem::exists(std::string(ORVANTE_DEMO_GAME) + "/qv_ogg1.kvt");
    EXPECT_EQ(output, voiced ? "" : "note: no voice archive; voices not checked\n");
}

TEST(Lint, BuildGameRefusesScriptsThatNameWhatTheGameLacks) {
    TempDir root;
    std::filesystem::create_directories(root.path + "/src/scripts");
    // The stream is a temporary, so the file is complete and closed at the end of this statement,
    // before the tool reads it.
    std::ofstream(root.path + "/src/scripts/main.txt") << "*gra AMISSING 1\n*se GONE\nText.\n*chain nowhere\n";
    std::string game = root.path + "/game", output;
    int status = runProgram({ORVANTE_TOOL_BIN, "build-game", root.path + "/src", game}, &output);
    EXPECT_EQ(status, 1);
    // One run must report all three faults and not stop at the first.
    EXPECT_EQ(output,
              "orvante-tool: MAIN:1: missing picture 'AMISSING'\n"
              "orvante-tool: MAIN:2: missing sound 'GONE'\n"
              "orvante-tool: MAIN:4: missing script 'nowhere'\n");
    EXPECT_TRUE(std::filesystem::exists(root.path + "/src/scripts/main.txt"));
    // The script check comes after the archives are written, so their presence does not show that
    // a build succeeded; the exit status does.
    EXPECT_TRUE(std::filesystem::exists(game + "/qv_data.kvt")) << "the built archives stay for inspection";
}

}  // namespace
}  // namespace orv::test

namespace orv::test {
namespace {

// A roll script holds the end roll's own commands: only its pictures and music are
// checked, and the "endroll" credits definition is data.
TEST(Lint, RollScriptsAreCheckedForTheirPicturesAndMusic) {
    TestGame game(Scripts{{"main", "*roll credits\n*roll nothing\n"},
                          {"credits", "*MUSIC 9\n*GRA ABG,2\n*GRA AGONE\n*CENTER X\n灯台\n*WAIT 10\n"},
                          {"endroll", "30\nA,1\n*\n*\n"}});
    writeNames(game.dir + "/qv_gra.kvt", {"ABG"});
    std::string output;
    const int status = runProgram({ORVANTE_TOOL_BIN, "lint", "--game", game.dir, "--config-dir", game.configDir}, &output);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(output,
              "CREDITS:1: missing music track 9\n"
              "CREDITS:3: missing picture 'AGONE'\n"
              "MAIN:2: missing roll script 'nothing'\n");
}

TEST(Lint, ChecksTheViewerAndRecollectionDefinitions) {
    TestGame game(Scripts{
        {"main", "*viewer VIEW_1\n"},
        {"view", ":VIEW_0\n{\nM1:0,0,1,1\n}\n:VIEW_1\n{\nTYPE:0\nGRA:PG,LIT\nPLATE:NOPLATE\nSET:1\nTHM_SIZE:10,10\n1:0,0\n}\n"
                 "{\n1:ABG,AGONE\n2:ABG\n}\n:VIEW_2\n{\nTYPE:1\nGRA:PG,LIT\nSET:0\nTHM_SIZE:0,10\n1:0,0\n2:10,0\n}\n"
                 "{\n1:2000,scene,A\n2:3,scene:nolabel,B\n}\n"},
        {"sys_flashbak", ":SETTING\nA,B\n:A\n*h\nOne,scene\nTwo,gone\nThree\n:END\n"},
        {"scene", ":here\n*vend\n"},
        {"k_scene", "*chain scene\n"}});
    // Two of the pictures that the recollection screen needs are here, which leaves ss_kaiso_p to
    // be reported.
    writeNames(game.dir + "/qv_gra.kvt", {"ABG", "PG", "LIT", "ss_kaiso", "ss_kaiso2"});
    std::string output;
    int status = runProgram({ORVANTE_TOOL_BIN, "lint", "--game", game.dir, "--config-dir", game.configDir}, &output);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(output,
              "SYS_FLASHBAK:1: chapter label ':B' has no list\n"
              "SYS_FLASHBAK:1: missing script 'GONE'\n"
              "SYS_FLASHBAK:1: missing script 'K_GONE'\n"
              "SYS_FLASHBAK:1: scene 'THREE' names no script\n"
              "SYS_FLASHBAK:1: missing picture 'ss_kaiso_p'\n"
              "VIEW:5: missing picture 'NOPLATE'\n"
              "VIEW:5: missing picture 'AGONE'\n"
              "VIEW:5: view 'VIEW_1': entry 2 has no thumbnail corner\n"
              "VIEW:18: view 'VIEW_2': SET 0 is not 1..100\n"
              "VIEW:18: view 'VIEW_2': THM_SIZE is missing or not positive\n"
              "VIEW:18: view 'VIEW_2': entry 1 has no E flag 0..1023\n"
              "VIEW:18: missing label 'NOLABEL' in 'SCENE'\n"
              "VIEW:1: missing picture 'sys_vwnum'\n");
}

}  // namespace
}  // namespace orv::test
