// Feeds arbitrary text to the "view" definition reader. Newlines become the 0 bytes that
// end the buffer's lines, and the view asked for is the first label the input holds, so
// that the header and page readers behind the label search are what gets fuzzed. Every
// number the reader hands on must be within the ranges the screen indexes with.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "screens/viewer/ViewDefinition.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> script(data, data + size);
    std::string name = "VIEW_1";
    size_t lineStart = 0;
    bool found = false;
    for (size_t i = 0; i <= script.size(); ++i) {
        if (i < script.size() && script[i] != '\n' && script[i] != 0) continue;
        if (!found && i > lineStart + 1 && script[lineStart] == ':') {
            name.assign(reinterpret_cast<const char*>(script.data()) + lineStart + 1, i - lineStart - 1);
            found = true;
        }
        if (i < script.size()) script[i] = 0;
        lineStart = i + 1;
    }
    const orv::ViewDefinition view = orv::readViewDefinition(script, name);
    check(view.pageCount == 0 || (view.pageCount >= 1 && view.pageCount <= orv::ViewPageLimit));
    check(view.pages.size() == size_t(view.found ? view.pageCount : 0));
    for (const orv::ViewButtonDef& b : view.pageButtons)
        check(!b.area.set() || (b.target >= 0 && b.target < view.pageCount));
    for (const orv::ViewPageDef& page : view.pages)
        for (const orv::ViewEntryDef& entry : page.entries) {
            check(entry.flag >= -1 && entry.flag < 1024);
            check(entry.pictures.size() <= size_t(orv::ViewFieldLimit));
            check(size_t(entry.firstBit) + entry.pictures.size() <= view.listedPictures.size());
        }
    orv::readViewerPictureList(script);
    return 0;
}
