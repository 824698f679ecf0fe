// orvante-tool subcommands around archives: list, extract, find, pack, setup.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "archive/ArchiveIndex.h"
#include "archive/ArchiveSet.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "tools/ToolCommand.h"
#include "tools/ToolGame.h"

namespace orv::tool {

namespace {

// The keys are the same words the --layout checks accept, so at() finds a row for each value that
// passes the parser. A word added to a check needs a row here as well, or at() throws
// std::out_of_range.
const std::map<std::string, IndexLayout> Layouts = {{"short", IndexLayout::ShortName},
                                                    {"sized", IndexLayout::SizedName}};

// Only the data archives use short names; any other file is taken as sized unless
// --layout says otherwise.
IndexLayout layoutFor(const std::string& archive, const std::string& layoutOption) {
    if (!layoutOption.empty()) return Layouts.at(layoutOption);
    // Only the last part of the path is compared, and in capitals, so "cd/qv_data.kvt" becomes
    // "QV_DATA.KVT" and is read as short-name, while "cd/qv_anim.kvt" falls through to sized.
    std::string name = upperAscii(std::filesystem::path(archive).filename().string());
    return name == "QV_DATA.KVT" || name == "QV_DATA2.KVT" ? IndexLayout::ShortName : IndexLayout::SizedName;
}

// list and extract both open their archive through here, so a failed load ends either command as a
// ToolError carrying the text that load() left in error.
ArchiveIndex loadArchive(const std::string& archive, const std::string& layoutOption) {
    ArchiveIndex index;
    std::string error;
    if (!index.load(archive, layoutFor(archive, layoutOption), &error)) throw ToolError(error);
    return index;
}

// The parser keeps a reference to layout and fills it while parsing, so the string must outlive
// this call. Without the option it stays empty, which layoutFor() takes as the sign to judge by
// the file name.
void addLayoutOption(CLI::App* command, std::string& layout, const char* help) {
    command->add_option("--layout", layout, help)->check(CLI::IsMember({"short", "sized"}));
}

// list ---------------------------------------------------------------------------------

struct ListOptions {
    std::string archive;
    std::string layout;
};

void runList(const ListOptions& options) {
    ArchiveIndex index = loadArchive(options.archive, options.layout);
    // Tabs keep the three fields apart even when a name holds spaces; offset and size are the same
    // two numbers runExtract() reads the entry's bytes with.
    for (const ArchiveEntry& entry : index.entries())
        std::printf("%s\t%d\t%d\n", entry.name.c_str(), entry.offset, entry.size);
}

ToolCommand listCommand("list", [](CLI::App& app) {
    // The options are shared because the parser writes into the fields and runs the callback after
    // this lambda has returned; the copy captured by the callback keeps them alive until then. The
    // other commands follow the same pattern.
    auto options = std::make_shared<ListOptions>();
    auto* command = app.add_subcommand("list", "print NAME, OFFSET and SIZE of every entry in index order");
    command->add_option("ARCHIVE", options->archive, "archive file")->required();
    addLayoutOption(command, options->layout, "index layout (default: short for qv_data*.kvt, else sized)");
    command->callback([options] { runList(*options); });
});

// extract ------------------------------------------------------------------------------

struct ExtractOptions {
    std::string archive;
    std::string name;
    std::string out;
    std::string layout;
};

void runExtract(const ExtractOptions& options) {
    ArchiveIndex index = loadArchive(options.archive, options.layout);
    int position = index.find(options.name);
    if (position < 0) throw ToolError(options.archive + ": no entry named " + options.name);
    const ArchiveEntry& entry = index.entry(position);
    // The data is read from the archive file by the entry's offset and size, and OUT is touched
    // only once that has succeeded, so a missing or unreadable entry leaves an existing output
    // file as it was.
    auto bytes = readFileRange(options.archive, entry.offset, entry.size);
    if (!bytes) throw ToolError(options.archive + ": entry " + entry.name + " cannot be read");
    if (!writeFileAtomic(options.out, *bytes)) throw ToolError(options.out + ": cannot be written");
}

ToolCommand extractCommand("extract", [](CLI::App& app) {
    auto options = std::make_shared<ExtractOptions>();
    auto* command = app.add_subcommand("extract", "write the raw bytes of the first entry of that name");
    command->add_option("ARCHIVE", options->archive, "archive file")->required();
    command->add_option("NAME", options->name, "entry name (any case)")->required();
    command->add_option("OUT", options->out, "output file")->required();
    addLayoutOption(command, options->layout, "index layout (default: short for qv_data*.kvt, else sized)");
    command->callback([options] { runExtract(*options); });
});

// find ---------------------------------------------------------------------------------

struct FindOptions {
    GameOptions game;
    std::string kind;
    std::string name;
};

// The whole text has to be one decimal number that fits an int. "12" gives 12; "12a" stops
// from_chars before the end, "" holds nothing to parse, and "99999999999" is out of range, so
// those three throw.
int musicNumber(const std::string& text) {
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw ToolError(text + ": not a music number");
    return number;
}

void runFind(const FindOptions& options) {
    // music has no row because its lookup goes by number through findMusic(); at() below is
    // reached only for the other four kinds.
    static const std::map<std::string, SearchList> kinds = {{"script", SearchList::Script},
                                                            {"picture", SearchList::Picture},
                                                            {"sound", SearchList::Sound},
                                                            {"anim", SearchList::Animation}};
    // Parsed first, so a bad track number is refused before openGame() is called.
    int number = options.kind == "music" ? musicNumber(options.name) : 0;
    ArchiveSet archives = openGame(options.game);
    ArchiveHit hit = options.kind == "music" ? archives.findMusic(number)
                                             : archives.find(kinds.at(options.kind), options.name);
    // A lookup without a hit is an answer and not a fault: nothing is printed and exitStatus
    // becomes 1, where faults are thrown as ToolError.
    if (!hit) {
        exitStatus = 1;
        return;
    }
    std::printf("%s\t%d\n", hit.archive->path().c_str(), hit.index);
}

ToolCommand findCommand("find", [](CLI::App& app) {
    auto options = std::make_shared<FindOptions>();
    auto* command = app.add_subcommand("find", "print the archive file and entry index the engine's lookup finds");
    options->game.addTo(*command);
    command->add_option("KIND", options->kind, "script|picture|sound|music|anim")
        ->required()
        ->check(CLI::IsMember({"script", "picture", "sound", "music", "anim"}));
    command->add_option("NAME", options->name, "entry name; for music the track number")->required();
    command->callback([options] { runFind(*options); });
});

// pack ---------------------------------------------------------------------------------

struct PackOptions {
    std::string layout;
    // 0 stands for an option not given; the range check keeps a user from entering it, and
    // runPack() turns it into 16 or 32 by layout.
    int nameWidth = 0;
    std::string out;
    std::vector<std::string> files;
};

void runPack(const PackOptions& options) {
    IndexLayout layout = Layouts.at(options.layout);
    int nameWidth = options.nameWidth;
    if (layout == IndexLayout::ShortName && nameWidth != 0 && nameWidth != 16)
        throw ToolError("the short-name layout has a name width of 16");
    if (nameWidth == 0) nameWidth = layout == IndexLayout::ShortName ? 16 : 32;
    std::vector<PackEntry> entries;
    for (const std::string& file : options.files) {
        auto bytes = readWholeFile(file);
        if (!bytes) throw ToolError(file + ": cannot be read");
        // stem() drops the folders and only the last extension: "art/bg01.png" is packed as "bg01"
        // and "a.b.png" as "a.b". Entries keep the command line's order, and all their bytes stay
        // in memory until the archive is written.
        entries.push_back({std::filesystem::path(file).stem().string(), std::move(*bytes)});
    }
    try {
        writeArchive(options.out, layout, nameWidth, entries);
    } catch (const ToolError& error) {
        // rfind() with position 0 is a prefix test: a message already starting with the output's
        // name is passed on as it is, so the name is not printed twice.
        std::string message = error.what();
        // Name faults come without a file; the output is the file that could not be made.
        throw ToolError(message.rfind(options.out, 0) == 0 ? message : options.out + ": " + message);
    }
}

ToolCommand packCommand("pack", [](CLI::App& app) {
    auto options = std::make_shared<PackOptions>();
    auto* command = app.add_subcommand("pack", "build an archive; entry names are the file names without extension");
    command->add_option("--layout", options->layout, "short (data archives) or sized")
        ->required()
        ->check(CLI::IsMember({"short", "sized"}));
    command->add_option("--name-width", options->nameWidth, "name field width of the sized layout (default 32)")
        ->check(CLI::Range(1, 65536));
    command->add_option("OUT", options->out, "archive to write")->required();
    command->add_option("FILE", options->files, "files to pack, in index order")->required();
    command->callback([options] { runPack(*options); });
});

// setup --------------------------------------------------------------------------------

struct SetupOptions {
    std::string configDir;
    std::string cdDir;
};

void runSetup(const SetupOptions& options) {
    // Tested before the store is opened, so a refused directory leaves the stored value as it was.
    if (options.cdDir.find_first_of("\r\n") != std::string::npos)
        throw ToolError(options.cdDir + ": the installation directory cannot hold a line end");
    SettingsStore store(options.configDir);
    store.writeText("Software\\VORNHALDE", "KORDAVEN", "CDDir", options.cdDir);
    // The store reports no failures; reading back is how a failed write shows.
    std::string stored = store.readText("Software\\VORNHALDE", "KORDAVEN", "CDDir", "");
    if (stored != options.cdDir) throw ToolError(store.fileForKey("Software\\VORNHALDE") + ": cannot be written");
}

ToolCommand setupCommand("setup", [](CLI::App& app) {
    auto options = std::make_shared<SetupOptions>();
    auto* command = app.add_subcommand("setup", "store the installation directory CDDir in the settings store");
    command->add_option("--config-dir", options->configDir, "settings store directory")->required();
    command->add_option("--cd-dir", options->cdDir,
                        "alternate archive directory; archive names are appended to it as they are, "
                        "so end it with a slash")
        ->required();
    command->callback([options] { runSetup(*options); });
});

}  // namespace

}  // namespace orv::tool
