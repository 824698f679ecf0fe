// Scripts for game authors: `encode-script`, `script`, and `build-game` with its script
// stage.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "tools/LintCommand.h"
#include "tools/ParallelWork.h"
#include "tools/ScriptEncoding.h"
#include "tools/ToolCommand.h"
#include "tools/ToolGame.h"

namespace orv::tool {

// Stores each line as Shift-JIS with every byte negated and a zero byte at its end;
// decodeScriptLines reverses this. Zero can serve as the end mark because negating a non-zero byte
// never gives zero. The file name is used only in the error messages, and the first bad line stops
// the work.
std::vector<uint8_t> encodeScriptText(const std::string& utf8, const std::string& fileName) {
    std::vector<uint8_t> stored;
    size_t start = 0;
    int lineNumber = 0;
    // start may equal the size, which happens after a final newline: "a\nb\n" gives lines at 0 and
    // 2, then an empty rest at 4 that ends the loop, so two lines are stored. "a\n\n" stores "a"
    // and an empty line, and an empty text stores nothing.
    while (start <= utf8.size()) {
        size_t end = utf8.find('\n', start);
        if (end == std::string::npos) end = utf8.size();
        ++lineNumber;
        std::string line = utf8.substr(start, end - start);
        // Files with Windows line ends thus give the same stored bytes as those with plain
        // newlines.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        bool last = end == utf8.size();
        if (last && line.empty()) break;  // the text's final newline ends the last line
        bool ok = true;
        std::string sjis = utf8ToSjis(line, &ok);
        if (!ok) throw ToolError(fileName + ":" + std::to_string(lineNumber) + ": text that Shift-JIS cannot hold");
        // Zero negates to itself, so a NUL would be read back as the end of the line and split it
        // in two.
        if (sjis.find('\0') != std::string::npos)
            throw ToolError(fileName + ":" + std::to_string(lineNumber) + ": a NUL character inside a line");
        // Negation wraps modulo 256: "A" is 0x41 and is stored as 0xBF, and negating 0xBF gives
        // 0x41 again.
        for (char c : sjis) stored.push_back(static_cast<uint8_t>(-static_cast<uint8_t>(c)));
        stored.push_back(0);
        if (last) break;
        start = end + 1;
    }
    return stored;
}

// Gathers the bytes of a whole line before converting it, since a Shift-JIS character can take two
// bytes and must not be split. Two zero bytes in a row give an empty line.
std::vector<std::string> decodeScriptLines(const std::vector<uint8_t>& stored) {
    std::vector<std::string> lines;
    std::string current;
    for (uint8_t b : stored) {
        uint8_t decoded = static_cast<uint8_t>(-b);
        if (decoded == 0) {
            lines.push_back(sjisToUtf8(current));
            current.clear();
        } else {
            current += static_cast<char>(decoded);
        }
    }
    // A last line without its zero byte is still returned.
    if (!current.empty()) lines.push_back(sjisToUtf8(current));
    return lines;
}

// Turns a failed read into a ToolError that names the path, which packScriptFolder can collect
// like any other problem.
std::vector<uint8_t> readSourceFile(const std::string& path) {
    auto bytes = readWholeFile(path);
    if (!bytes) throw ToolError(path + ": cannot read the file");
    return *bytes;
}

namespace {

void writeOutput(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (!writeFileAtomic(path, bytes)) throw ToolError(path + ": cannot write the file");
}

ToolCommand encodeScript("encode-script", [](CLI::App& app) {
    auto* command = app.add_subcommand("encode-script", "UTF-8 script text to stored script bytes");
    // The options are parsed after this lambda has returned, so the strings cannot be locals; the
    // callback's copies of the pointers keep them alive. The other commands do the same.
    auto input = std::make_shared<std::string>();
    auto output = std::make_shared<std::string>();
    command->add_option("IN", *input, "UTF-8 text")->required();
    command->add_option("OUT", *output, "stored script")->required();
    command->callback([input, output] {
        auto text = readSourceFile(*input);
        writeOutput(*output, encodeScriptText(std::string(text.begin(), text.end()), *input));
    });
});

ToolCommand showScript("script", [](CLI::App& app) {
    auto* command = app.add_subcommand("script", "print a game's script, decoded, in UTF-8");
    auto game = std::make_shared<GameOptions>();
    auto name = std::make_shared<std::string>();
    game->addTo(*command);
    command->add_option("NAME", *name, "script name")->required();
    command->callback([game, name] {
        ArchiveSet archives = openGame(*game);
        ArchiveHit hit = archives.findScript(*name);
        if (!hit) throw ToolError(*name + ": no such script in qv_data2.kvt or qv_data.kvt");
        auto bytes = readEntry(hit);
        if (!bytes) throw ToolError(hit.archive->path() + ": cannot read the entry " + *name);
        for (const std::string& line : decodeScriptLines(*bytes)) std::cout << line << '\n';
    });
});

// The script stage of build-game: scripts/*.txt into qv_data.kvt, patch/*.txt into
// qv_data2.kvt.
void packScriptFolder(const GameSource& source, const char* folder, const char* archive, bool required) {
    namespace fs = std::filesystem;
    fs::path directory = fs::path(source.sourceDir) / folder;
    std::vector<fs::path> files;
    std::error_code error;
    // With the error_code a missing folder counts as not being a directory and does not throw, so
    // it is treated like an empty one.
    if (fs::is_directory(directory, error))
        for (const auto& item : fs::directory_iterator(directory))
            if (item.path().extension() == ".txt") files.push_back(item.path());
    if (files.empty()) {
        // Only a required folder has to hold scripts; without any in the other, its archive is
        // simply not written.
        if (required) source.problems->push_back(directory.string() + ": no scripts (*.txt)");
        return;
    }
    // A directory lists its files in no fixed order; sorting gives the same entry order for the
    // same sources.
    std::sort(files.begin(), files.end());
    std::vector<PackEntry> entries;
    for (const fs::path& file : files) {
        std::string name = file.stem().string();
        // A bad name skips only this file, so one run can report the problems of all the files.
        if (name.size() > 15) {
            source.problems->push_back(file.string() + ": a script name has at most 15 characters");
            continue;
        }
        try {
            auto text = readSourceFile(file.string());
            entries.push_back({name, encodeScriptText(std::string(text.begin(), text.end()), file.string())});
        } catch (const ToolError& problem) {
            source.problems->push_back(problem.what());
        }
    }
    // The list is shared by both calls of the script stage, so a problem in scripts also keeps the
    // patch archive from being written.
    if (!source.problems->empty()) return;
    writeArchive((fs::path(source.outputDir) / archive).string(), IndexLayout::ShortName, 16, entries);
}

GamePacker scriptStage(10, "scripts", [](const GameSource& source) {
    packScriptFolder(source, "scripts", "qv_data.kvt", true);
    packScriptFolder(source, "patch", "qv_data2.kvt", false);
});

ToolCommand buildGame("build-game", [](CLI::App& app) {
    auto* command = app.add_subcommand("build-game", "a whole game directory from sources");
    auto sourceDir = std::make_shared<std::string>();
    auto outputDir = std::make_shared<std::string>();
    command->add_option("SRC_DIR", *sourceDir, "game sources")->required();
    command->add_option("OUT_DIR", *outputDir, "game directory to write")->required();
    auto unchecked = std::make_shared<bool>(false);
    command->add_flag("--no-lint", *unchecked, "pack scripts that name what the game does not hold (fault tests)");
    command->callback([sourceDir, outputDir, unchecked] {
        if (!std::filesystem::is_directory(*sourceDir)) throw ToolError(*sourceDir + ": not a directory");
        if (!makeDirectories(*outputDir)) throw ToolError(*outputDir + ": cannot create the directory");
        auto packers = registeredPackers();
        // The order number does not decide when a stage runs, only whose problems are reported
        // when several fail.
        std::stable_sort(packers.begin(), packers.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
        // The stages read and write files of their own, so they run side by side; the
        // problems reported are those of the first stage (in order) that had any.
        auto outcomes = makeInParallel<std::vector<std::string>>(packers.size(), [&](size_t i) {
            // Each stage fills a list of its own, so stages running at the same time need no lock
            // for it.
            std::vector<std::string> found;
            packers[i].pack({*sourceDir, *outputDir, &found});
            return found;
        });
        std::vector<std::string> problems;
        for (auto& outcome : outcomes) {
            // A stage that left no result counts as failed, with the problem text of its outcome
            // as its only entry.
            if (!outcome.result) outcome.result = std::vector<std::string>{outcome.problem};
            if (!outcome.result->empty()) {
                problems = std::move(*outcome.result);
                break;
            }
        }
        // The check reads the finished game directory, so it runs only after all stages ended
        // without a problem.
        if (problems.empty() && !*unchecked) {
            // A game that names what it does not hold would only fail when played; the
            // archives stay, so the author can inspect what was built.
            LintReport report = lintGameDirectory(*outputDir);
            // Notes are only printed and do not make the build fail; the report's problems do.
            for (const std::string& note : report.notes) std::cout << note << '\n';
            problems = std::move(report.problems);
        }
        if (problems.empty()) return;
        // Prints all problems but the last, which leaves as the ToolError: of three, two are
        // printed here and the third is thrown.
        for (size_t i = 0; i + 1 < problems.size(); ++i) std::cerr << "orvante-tool: " << problems[i] << '\n';
        throw ToolError(problems.back());
    });
});

}  // namespace
}  // namespace orv::tool
