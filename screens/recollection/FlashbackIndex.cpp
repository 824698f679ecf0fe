/*
 * Reads a script of 0-separated lines into a chapter table and two parallel lists, the texts and
 * the scene scripts, and marks a scene visited by its place in those lists. Flag numbers are list
 * positions, so each body line must add one entry to both lists, even when it names no script.
 */
#include "screens/recollection/FlashbackIndex.h"

#include "screens/viewer/ViewDefinition.h"

namespace orv {
namespace {

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
    size_t start = 0;
    while (start < text.size() && text[start] == ' ') ++start;
    return text.substr(start);
}

}  // namespace

FlashbackIndex readFlashbackIndex(std::span<const uint8_t> script) {
    FlashbackIndex index;
    index.loaded = true;
    enum class Part { Before, Chapters, Body } part = Part::Before;
    size_t start = 0;
    // Running one step past the last byte closes a final line that has no 0 after it.
    for (size_t i = 0; i <= script.size(); ++i) {
        if (i < script.size() && script[i] != 0) continue;
        const std::string line = upperDefinitionLine({reinterpret_cast<const char*>(script.data()) + start, i - start});
        start = i + 1;
        if (line.empty()) continue;
        if (line == ":END") {
            index.FlashbackTexts.push_back(line);
            index.FlashbackScripts.emplace_back();
            break;
        }
        // Another :SETTING before the body restarts the chapter count; once the body has begun it
        // is stored as an ordinary label.
        if (line == ":SETTING" && part != Part::Body) {
            part = Part::Chapters;
            index.chapterCount = 0;
            continue;
        }
        if (line[0] == ':') part = Part::Body;
        if (part == Part::Chapters) {
            // Rows beyond the limit are dropped, while a row whose fields are all blank still
            // takes a chapter number.
            if (index.chapterCount >= ChapterLimit) continue;
            std::vector<std::string>& labels = index.chapters[size_t(index.chapterCount++)];
            labels.clear();
            for (const std::string& label : splitDefinitionFields(line))
                if (!trimmed(label).empty() && int(labels.size()) < ChapterLabelLimit) labels.push_back(":" + trimmed(label));
        } else if (part == Part::Body) {
            if (line[0] == ':' || line[0] == '*') {
                index.FlashbackTexts.push_back(line);
                index.FlashbackScripts.emplace_back();
            } else {
                const std::vector<std::string> fields = splitDefinitionFields(line);
                index.FlashbackTexts.push_back(fields[0]);
                index.FlashbackScripts.push_back(fields.size() > 1 ? trimmed(fields[1]) : std::string());
            }
        }
    }
    return index;
}

void markVisited(const FlashbackIndex& index, FlagBank<RecollectionFlagCount>& flags, std::string_view upperName) {
    // Labels and headers are stored with an empty script, so an empty name would match the first
    // of them.
    if (upperName.empty()) return;
    const int count = int(index.FlashbackScripts.size());
    for (int n = 0; n < count; ++n) {
        if (index.FlashbackScripts[size_t(n)] != upperName) continue;
        flags.set(n, true);
        // The scene's group header; a label above it ends its chapter, whose headers are
        // another chapter's.
        for (int m = n - 1; m >= 1; --m) {
            // With the entries :A, *G, scene X, *, scene Y, a visit to Y sets flags 4 and 1,
            // passing over the bare *. Entry 0 needs no test, because the reader starts the body
            // only at a line beginning with ':'.
            const std::string& text = index.FlashbackTexts[size_t(m)];
            if (text[0] == ':') break;
            if (text[0] == '*' && text != "*") {
                flags.set(m, true);
                break;
            }
        }
        return;
    }
}

}  // namespace orv
