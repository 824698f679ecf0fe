// Picture subcommands of orvante-tool: `encode-picture` (PNG to packed picture),
// `picture` (decode a game's picture as the engine does, to a BMP) and the build-game
// stage that packs a source tree's pictures/ folder.
#include <CLI/CLI.hpp>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <unordered_map>

#include "graphics/BmpWriter.h"
#include "graphics/Image.h"
#include "graphics/JpegDecoder.h"
#include "graphics/PictureDecoder.h"
#include "graphics/PictureLoader.h"
#include "platform/Files.h"
#include "tools/PackedPictureEncoder.h"
#include "tools/ParallelWork.h"
#include "tools/PictureCommands.h"
#include "tools/PlainPngReader.h"
#include "tools/ToolCommand.h"
#include "tools/ToolGame.h"

namespace orv::tool {

namespace fs = std::filesystem;

// The path serves to open the file and to name it in messages; decoding itself works on the bytes
// in memory, so a caller that already holds them can go straight to decodePng.
Image readPng(const std::string& path) {
    std::optional<std::vector<uint8_t>> bytes = readWholeFile(path);
    if (!bytes) throw ToolError(path + ": cannot be read");
    return decodePng(path, *bytes);
}

// Tries readPlainRgbPng first and turns to libpng's simplified reader when that gives nothing.
// Either way the caller gets an Image or a ToolError that begins with `path`.
Image decodePng(const std::string& path, std::span<const uint8_t> bytes) {
    if (std::optional<Image> plain = readPlainRgbPng(bytes)) return std::move(*plain);
    // libpng wants the structure zeroed and its version set before the read begins, and refuses it
    // otherwise.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        throw ToolError(path + ": not a PNG picture (" + png.message + ")");
    // Whatever colour type the file has, libpng converts it to three bytes a pixel, blue first.
    // The size check below counts on those three bytes.
    png.format = PNG_FORMAT_BGR;
    // Checked before the pixels are allocated: the engine refuses such pictures anyway.
    if (png.width > 65535 || png.height > 65535 || uint64_t(png.width) * png.height * 3 > MaxPictureBytes) {
        // A begun read holds memory that libpng releases itself when it finishes or fails; leaving
        // between the two has to release it here. Width and height are plain fields of `png` and
        // can still be read for the message.
        png_image_free(&png);
        throw ToolError(path + ": picture of " + std::to_string(png.width) + "x" + std::to_string(png.height) +
                        " is larger than a game picture may be (65535 pixels a side, 64 MiB)");
    }
    Image image(int(png.width), int(png.height));
    // The row stride counts components, which for this 8-bit format are bytes, so bytesPerRow fits
    // as it is. The null arguments stand for no background colour and no colour map.
    if (!png_image_finish_read(&png, nullptr, image.data(), image.bytesPerRow(), nullptr))
        throw ToolError(path + ": damaged PNG picture (" + png.message + ")");
    return image;
}

namespace {

// `bytes` are the PNG file at `path`, which names it in a message.
std::vector<uint8_t> encodePng(const std::string& path, std::span<const uint8_t> bytes) {
    Image image = decodePng(path, bytes);
    // Only the encoder's errors lack the file's name. decodePng stays outside the try because its
    // messages already carry the path, which would otherwise appear twice.
    try {
        return encodePackedPicture(image.view());
    } catch (const ToolError& error) {
        throw ToolError(path + ": " + error.what());
    }
}

// The output is touched only after the whole picture is encoded, so a bad input leaves an earlier
// output file as it was.
void runEncodePicture(const std::string& input, const std::string& output) {
    std::optional<std::vector<uint8_t>> bytes = readWholeFile(input);
    if (!bytes) throw ToolError(input + ": cannot be read");
    std::vector<uint8_t> packed = encodePng(input, *bytes);
    if (!writeFileAtomic(output, packed)) throw ToolError(output + ": cannot be written");
}

// An empty archivePath is taken to mean that no archive had the name; otherwise the message names
// the archive, with a general phrase where the loader gave no fault.
std::string describeFailure(const PictureResult& result, const std::string& name) {
    if (result.archivePath.empty()) return name + ": no picture of that name in the game";
    return result.archivePath + ": picture " + name + ": " + (result.fault.empty() ? "cannot be decoded" : result.fault);
}

void runPicture(const GameOptions& options, const std::string& name, std::string output) {
    // Resolved before the game is opened, so a relative OUT is taken from the directory that is
    // current at this point.
    output = absolutePath(output);
    ArchiveSet archives = openGame(options);
    Image image;
    PictureResult result = loadPicture(archives, name, image);
    // The engine would show a damaged picture as far as it decodes; an author asking
    // for the file wants to hear about the damage instead.
    if (result.status != PictureStatus::Loaded) throw ToolError(describeFailure(result, name));
    if (!writeBmp24(output, image.view())) throw ToolError(output + ": cannot be written");
}

const ToolCommand encodePictureCommand("encode-picture", [](CLI::App& app) {
    auto* command = app.add_subcommand("encode-picture", "encode a PNG picture as a packed picture");
    // CLI11 keeps references to these strings and fills them while parsing, after this lambda has
    // returned. The callback's copy of the shared pointer keeps them alive until then; locals
    // would dangle.
    auto paths = std::make_shared<std::pair<std::string, std::string>>();
    command->add_option("IN", paths->first, "PNG picture")->required();
    command->add_option("OUT", paths->second, "packed picture to write")->required();
    command->callback([paths] { runEncodePicture(paths->first, paths->second); });
});

struct PictureArguments {
    GameOptions game;
    std::string name;
    std::string output;
};

const ToolCommand pictureCommand("picture", [](CLI::App& app) {
    auto* command = app.add_subcommand("picture", "decode a game's picture as the engine does, to a 24-bit BMP");
    auto arguments = std::make_shared<PictureArguments>();
    arguments->game.addTo(*command);
    command->add_option("NAME", arguments->name, "picture name")->required();
    command->add_option("OUT", arguments->output, "BMP file to write")->required();
    command->callback([arguments] { runPicture(arguments->game, arguments->name, arguments->output); });
});

// --- build-game: pictures/*.png into qv_gra.kvt, pictures/*.jpg into qv_gjp.kvt -------

// A JPEG file is stored as it is, once it decodes.
std::vector<uint8_t> checkedJpeg(const std::string& path, std::span<const uint8_t> bytes) {
    Image image;
    JpegDecodeResult result = decodeJpeg(bytes.data(), bytes.size(), image);
    if (result.status != JpegStatus::Decoded) throw ToolError(path + ": " + result.fault);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// No entries means no archive file at all. A write error becomes a problem in the list instead of
// leaving this function, so the other archive is still attempted.
void writePictureArchive(const GameSource& source, const char* file, const std::vector<PackEntry>& entries) {
    if (entries.empty()) return;
    try {
        writeArchive(source.outputDir + "/" + file, IndexLayout::SizedName, 32, entries);
    } catch (const ToolError& error) {
        source.problems->push_back(std::string(file) + ": " + error.what());
    }
}

// What encoding a picture roughly costs: its pixels, read from a PNG's header; a JPEG
// is only checked, its size will do.
uint64_t pictureCost(std::span<const uint8_t> bytes) {
    static const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // In a PNG the signature (8 bytes), the first chunk's length and type (8) and then width and
    // height (4 each) make up the first 24 bytes. Anything shorter or with another signature is
    // costed by its size.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), Signature, 8) != 0) return bytes.size();
    auto big = [&](size_t at) {
        return uint64_t(bytes[at]) << 24 | uint64_t(bytes[at + 1]) << 16 | uint64_t(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    // Width bytes 00 00 02 80 give 640; with a height of 480 the cost is 640 * 480 * 3 = 921600. A
    // wrong header can only change the order of the work, not its result.
    return big(16) * big(20) * 3;
}

}  // namespace

void packPictures(const GameSource& source) {
    const fs::path folder = fs::path(source.sourceDir) / "pictures";
    std::error_code error;
    if (!fs::is_directory(folder, error)) return;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory order is unspecified. Sorting fixes which of two clashing names is kept, the order
    // of the entries and the order of the messages.
    std::sort(files.begin(), files.end());

    // Problems that were in the list before this call do not stop the archives; only ones added
    // from here on do.
    const size_t problemsBefore = source.problems->size();
    std::vector<fs::path> pictures;
    std::set<std::string> packedNames, jpegNames;
    for (const fs::path& file : files) {
        const std::string extension = lowerAscii(file.extension().string()), path = file.string();
        const bool isPng = extension == ".png", isJpeg = extension == ".jpg" || extension == ".jpeg";
        if (!isPng && !isJpeg) continue;
        const std::string name = file.stem().string();
        std::set<std::string>& names = isPng ? packedNames : jpegNames;
        // Names clash regardless of case, and separately for each archive: a.png and A.PNG clash,
        // as do a.jpg and a.jpeg, but a.png and a.jpg may stand side by side.
        if (!names.insert(upperAscii(name)).second) {
            source.problems->push_back(path + ": another picture of this folder has the name " + name);
            continue;
        }
        pictures.push_back(file);
    }
    auto isPng = [](const fs::path& file) { return lowerAscii(file.extension().string()) == ".png"; };
    // Each file is read once: its bytes tell copies apart, give its cost and are encoded.
    std::vector<std::optional<std::vector<uint8_t>>> contents(pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) contents[i] = readWholeFile(pictures[i].string());
    // Runs on several threads at once, so it only reads `contents` and `pictures`. Its ToolErrors
    // end up as the problem of their own item.
    auto make = [&](size_t i) {
        const std::string path = pictures[i].string();
        if (!contents[i]) throw ToolError(path + ": cannot be read");
        return isPng(pictures[i]) ? encodePng(path, *contents[i]) : checkedJpeg(path, *contents[i]);
    };
    // A file the folder holds more than once (the same frame in two animations) is
    // encoded once, under the first of its names.
    std::unordered_map<std::string_view, size_t> firstWith;
    // `original[i]` is the first picture with the same bytes as i, or i itself. If the first and
    // third of three files are equal, `original` becomes {0, 1, 0} and `distinct` {0, 1}.
    std::vector<size_t> original(pictures.size()), distinct;
    for (size_t i = 0; i < pictures.size(); ++i) {
        original[i] = i;
        if (contents[i]) {
            const std::string_view bytes(reinterpret_cast<const char*>(contents[i]->data()), contents[i]->size());
            // emplace leaves an existing key alone and returns its entry, so a copy gets the
            // earlier index. The keys are views into `contents`, which must stay unchanged while
            // the map is in use.
            original[i] = firstWith.emplace(bytes, i).first->second;
        }
        if (original[i] == i) distinct.push_back(i);
    }
    std::vector<uint64_t> costs;
    // One cost for each entry of `distinct`, in the same order; makeInParallel ignores the costs
    // if the counts differ. An unreadable file costs 0 and still goes through make, which reports
    // it.
    for (size_t i : distinct) costs.push_back(contents[i] ? pictureCost(*contents[i]) : 0);
    auto encoded = makeInParallel<std::vector<uint8_t>>(distinct.size(), [&](size_t n) { return make(distinct[n]); }, costs);
    std::vector<WorkOutcome<std::vector<uint8_t>>> outcomes(pictures.size());
    // The outcomes come back by position in `distinct` and are put back under their picture's own
    // index.
    for (size_t n = 0; n < distinct.size(); ++n) outcomes[distinct[n]] = std::move(encoded[n]);
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (original[i] == i) continue;
        // What went wrong with the first is told under each name by its own encoding.
        if (outcomes[original[i]].result) {
            // Copied, not moved: the first picture still needs its result below, and further
            // copies may too.
            outcomes[i].result = outcomes[original[i]].result;
        } else {
            try {
                outcomes[i].result = make(i);
            } catch (const ToolError& error) {
                outcomes[i].problem = error.what();
            }
        }
    }
    std::vector<PackEntry> packed, jpegs;
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (!outcomes[i].result) {
            // Reported in file order, whichever thread met its problem first.
            source.problems->push_back(outcomes[i].problem);
            continue;
        }
        (isPng(pictures[i]) ? packed : jpegs).push_back({pictures[i].stem().string(), std::move(*outcomes[i].result)});
    }
    // One bad picture holds back both archives, so neither is written with entries left out.
    if (source.problems->size() != problemsBefore) return;
    writePictureArchive(source, "qv_gra.kvt", packed);
    writePictureArchive(source, "qv_gjp.kvt", jpegs);
}

namespace {
const GamePacker picturePacker(20, "pictures", packPictures);
}  // namespace

}  // namespace orv::tool
