// Parses arbitrary bytes as an archive index in both layouts. A parse either fails
// leaving the index empty, or yields entries whose names are upper-cased and findable.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "archive/ArchiveIndex.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void parseAs(const uint8_t* data, size_t size, orv::IndexLayout layout) {
    orv::ArchiveIndex index;
    std::string error;
    bool ok = index.parse(data, size, static_cast<int64_t>(size), layout, &error);
    check(ok || (index.count() == 0 && !error.empty()));
    for (int i = 0; i < index.count(); ++i) {
        const orv::ArchiveEntry& entry = index.entry(i);
        check(entry.name == orv::upperAscii(entry.name));
        check(static_cast<int>(entry.name.size()) < index.nameWidth());
        int found = index.find(entry.name);
        check(found >= 0 && found <= i && index.entry(found).name == entry.name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    parseAs(data, size, orv::IndexLayout::ShortName);
    parseAs(data, size, orv::IndexLayout::SizedName);
    return 0;
}
