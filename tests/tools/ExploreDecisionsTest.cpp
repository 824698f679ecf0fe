/*
 * Puts a yes/no question over a waiting page, answers it through the decision that
 * tool::openDecision reports, and checks which script is loaded afterwards.
 */
#include <gtest/gtest.h>

#include "script/Choices.h"
#include "support/TestGame.h"
#include "tools/ExploreDecisions.h"

namespace orv::test {
namespace {

// The question over the page: "はい" returns to the title, "いいえ" leaves the page as it was.
TEST(ExploreDecisions, AnswersTheYesNoQuestionEitherWay) {
    struct Case {
        int answer;
        const char* scriptAfter;
    };
    for (const Case& c : {Case{0, "STITLE"}, Case{1, "MAIN"}}) {
        SCOPED_TRACE(c.answer);
        // Answering yes loads STITLE, so the game must hold a script of that name.
        TestGame game(Scripts{{"main", "A page.\\\n"}, {"STITLE", "The title.\\\n"}});
        EngineRun run(game);
        run.untilTextWait();
        AskConfirm(*run.engine, 3);
        const tool::DecisionKind* kind = tool::openDecision(*run.engine);
        ASSERT_NE(kind, nullptr);
        EXPECT_STREQ(kind->name, "yes/no confirmation");
        EXPECT_EQ(kind->options(*run.engine), (std::vector<std::string>{"はい", "いいえ"}));
        // The answer is an index into the options just compared.
        kind->take(*run.engine, c.answer);
        EXPECT_EQ(run.engine->loop.ConfirmKind, 0);
        EXPECT_EQ(run.engine->script.LoadedScriptName, c.scriptAfter);
        // Once answered, the question must no longer be offered as open.
        EXPECT_EQ(tool::openDecision(*run.engine), nullptr);
    }
}

}  // namespace
}  // namespace orv::test
