// Feeds arbitrary text to the flashback index reader ("sys_flashbak"), newlines made the
// 0 bytes that end its lines, then visits every script it names and lays out every
// chapter's list: marks stay within the flags, and every listed cell is a scene.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "screens/recollection/FlashbackIndex.h"
#include "screens/recollection/RecollectionRules.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> script(data, data + size);
    for (uint8_t& byte : script)
        if (byte == '\n') byte = 0;
    const orv::FlashbackIndex index = orv::readFlashbackIndex(script);
    check(index.chapterCount >= 0 && index.chapterCount <= orv::ChapterLimit);
    check(index.FlashbackTexts.size() == index.FlashbackScripts.size());
    orv::FlagBank<orv::RecollectionFlagCount> flags;
    for (const std::string& name : index.FlashbackScripts) orv::markVisited(index, flags, name);
    for (int r = 0; r < index.chapterCount; ++r) {
        check(index.chapters[size_t(r)].size() <= size_t(orv::ChapterLabelLimit));
        for (const std::string& label : index.chapters[size_t(r)])
            for (const orv::ListCell& cell : orv::layOutSceneList(index, flags, label)) {
                check(cell.entry == 0 || index.isScene(cell.entry));
                check(cell.header == 0 || index.FlashbackTexts[size_t(cell.header)][0] == '*');
            }
    }
    return 0;
}
