#include <gtest/gtest.h>

#include "support/TestGame.h"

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

TEST(Lint, TheDemoIsClean) {
    TempDir config;
    std::string output;
    int status = runProgram({ORVANTE_TOOL_BIN, "lint", "--game", ORVANTE_DEMO_GAME, "--config-dir", config.path}, &output);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output, "");
}

}  // namespace
}  // namespace orv::test
