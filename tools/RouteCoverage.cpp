/*
 * Sets what the archives hold against what the explorer's workers recorded, and writes the
 * difference into an ExploreResult. Both functions read a RouteUsage that must already hold every
 * worker's sets, since an entry missing there counts as unused or unreached. Archive entries are
 * matched by archive path and index, scripts and labels by upper-case name. Names stay in the
 * game's own encoding while they are compared and become UTF-8 as they enter the result.
 */
#include "tools/RouteCoverage.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/TextCodec.h"

namespace orv::tool {
namespace {

// The script the engine's own title return loads.
constexpr const char* TitleReturnScript = "STITLE";

// The engine names its own interface pictures and sounds; no story path is meant to
// show them all (the backlog's, the dialogs'), so they are not the author's to miss.
bool systemAsset(const std::string& name) {
    const std::string upper = upperAscii(name);
    if (upper.rfind("SYS_", 0) == 0 || upper.rfind("SS_", 0) == 0) return true;
    if (upper == "SAMPLECV") return true;  // the settings dialog's voice test
    // Exactly two digits after the prefix: SSE07 matches, SSE7 and SSE007 do not. The size test
    // comes first, so both digit positions exist.
    return upper.size() == 5 && upper.rfind("SSE", 0) == 0 && std::isdigit(static_cast<unsigned char>(upper[3])) &&
           std::isdigit(static_cast<unsigned char>(upper[4]));
}

// The voices played after a name entry, upper-case: the engine plays a voice's "X" take
// instead when the player changed the name there, so those takes count as heard.
std::set<std::string> voicesAfterNameEntry(const std::vector<const ArchiveIndex*>& voices, const RouteUsage& usage) {
    std::set<std::string> names;
    for (const ArchiveIndex* index : voices)
        for (int i = 0; i < index->count(); ++i)
            if (usage.entriesAfterNameEntry.count({index->path(), i})) names.insert(upperAscii(index->entry(i).name));
    return names;
}

// With V012 among the plain takes, V012X counts as heard. A name that is only "X" has no plain
// take to belong to.
bool renamedTake(const std::set<std::string>& plainTakes, const std::string& name) {
    const std::string upper = upperAscii(name);
    return upper.size() > 1 && upper.back() == 'X' && plainTakes.count(upper.substr(0, upper.size() - 1));
}

}  // namespace

void findUnused(const ArchiveSet& archives, const RouteUsage& usage, ExploreResult& result) {
    // The voices must stay second: their indexes are taken below as kinds[1].
    const std::pair<const char*, std::vector<const ArchiveIndex*>> kinds[] = {
        {"pictures", {&archives.gjp, &archives.gra[0], &archives.gra[1], &archives.gra[2]}},
        {"voices", {&archives.ogg[0], &archives.ogg[1], &archives.ogg[2]}},
        {"effects", {&archives.se[0], &archives.se[1], &archives.se[2]}},
        {"music", {&archives.bgm}},
        {"animations", {&archives.anim[0], &archives.anim[1]}},
    };
    const std::set<std::string> plainTakes = voicesAfterNameEntry(kinds[1].second, usage);
    for (const auto& [kind, indexes] : kinds) {
        std::vector<std::string>& names = result.unused[kind];
        const bool voices = std::string(kind) == "voices";
        for (const ArchiveIndex* index : indexes)
            for (int i = 0; i < index->count(); ++i)
                if (!usage.entriesRead.count({index->path(), i}) && !systemAsset(index->entry(i).name) &&
                    !(voices && renamedTake(plainTakes, index->entry(i).name)))
                    names.push_back(sjisToUtf8(index->entry(i).name));
        // Sorting brings equal names together, which unique needs to drop a name that several
        // archives of a kind share.
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
    }
}

void findUnreached(const ArchiveSet& archives, const RouteUsage& usage, ExploreResult& result) {
    std::set<std::string> seen;
    // The first copy of a name is the one judged, so a script in both archives is read from data2.
    for (const ArchiveIndex* archive : {&archives.data2, &archives.data}) {
        for (int i = 0; i < archive->count(); ++i) {
            const std::string name = upperAscii(archive->entry(i).name);
            if (!seen.insert(name).second || usage.dataScripts.count(name) || name == TitleReturnScript) continue;
            // A script that never ran is listed once by name, without its labels.
            if (!usage.scriptsRun.count(name)) {
                result.unreachedScripts.push_back(sjisToUtf8(name));
                continue;
            }
            auto bytes = readEntry({archive, i});
            if (!bytes) continue;
            std::string text(bytes->size(), 0);
            // Script bytes are stored negated: 0xC6 becomes 0x3A, a colon. Zero stays zero, so the
            // line ends can be searched for afterwards.
            std::transform(bytes->begin(), bytes->end(), text.begin(), [](uint8_t b) { return char(uint8_t(-b)); });
            for (size_t start = 0; start < text.size();) {
                // A last line without a terminator ends at the text's size, and the next start
                // then lies past it and ends the loop.
                size_t end = std::min(text.find('\0', start), text.size());
                std::string line = text.substr(start, end - start);
                if (line.size() > 1 && line[0] == ':' && !usage.labelsReached.count(name + ":" + upperAscii(line.substr(1))))
                    result.unreachedLabels.push_back(sjisToUtf8(name) + ":" + sjisToUtf8(line.substr(1)));
                start = end + 1;
            }
        }
    }
    // Labels are left in archive and line order.
    std::sort(result.unreachedScripts.begin(), result.unreachedScripts.end());
}

}  // namespace orv::tool
