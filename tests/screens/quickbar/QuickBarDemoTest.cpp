// The demo's quick buttons: its sheet lights the button under the pointer, and a quick
// save on the story's third page carries the day the story counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/DemoPlayer.h"
#include "engine/Input.h"
#include "graphics/SceneFixture.h"
#include "platform/TextCodec.h"

namespace orv::test {
namespace {

TEST(QuickBarDemo, TheSkipButtonLightsAndAQuickSaveOnTheThirdPageReadsTheSecondDay) {
    DemoCopy demo;
    Player player(demo.game);
    ASSERT_TRUE(player.reach(ClickMap));
    player.click(StartX, StartY);
    ASSERT_TRUE(player.reach(List)) << "the third page asks about the oil cans";
    Engine& e = player.e();

    PixelView area = player.run.platform.pictureArea();
    const uint32_t resting = colourAt(area, 22, 462);
    player.move(36, 469);
    EXPECT_EQ(e.vars.S[60], 1);
    area = player.run.platform.pictureArea();
    EXPECT_NE(colourAt(area, 22, 462), resting) << "the skip button does not light";

    FormKeyDown(e, Key::F4);
    player.run.passes(3);
    std::ifstream file(demo.game.dir + "/save/save99.dat", std::ios::binary);
    ASSERT_TRUE(file) << "no quick save";
    std::string header(128, '\0');
    file.read(header.data(), std::streamsize(header.size()));
    EXPECT_NE(header.find(sjis("2日目")), std::string::npos) << sjisToUtf8(header.substr(0, 40));
}

}  // namespace
}  // namespace orv::test
