/*
 * Turns folders of numbered pictures into binary animation entries and writes them to one archive.
 * For each folder, frames.txt gives timing, size and frame kinds, the pictures become JPEG bytes,
 * an optional sound.wav is encoded, and the result is laid out as header, tables and data. A
 * ToolError or filesystem_error raised for a folder ends that folder alone: packAnimations adds it
 * to the shared problem list and goes on with the next. The archive is written only if the whole
 * pass added no problem.
 */
#include "tools/AnimationPacker.h"

#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "graphics/JpegDecoder.h"
#include "platform/Files.h"
#include "tools/PictureCommands.h"
#include "tools/ToolCommand.h"
#include "tools/ToolGame.h"
#include "tools/WadyEncoder.h"
#include "tools/WavFile.h"

namespace orv::tool {
namespace {

// Writes little-endian over bytes that must already exist; the vector is not grown. 0x01020304 is
// stored as 04 03 02 01.
void put32(std::vector<uint8_t>& out, size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
}

// The cast to unsigned keeps the two's complement bits of a negative offset: -2 is stored as FE
// FF.
void put16(std::vector<uint8_t>& out, size_t at, int16_t value) {
    out[at] = uint8_t(uint16_t(value));
    out[at + 1] = uint8_t(uint16_t(value) >> 8);
}

}  // namespace

std::vector<uint8_t> encodeAnimationEntry(const AnimationSource& source) {
    const size_t n = source.frames.size();
    // A header of 24 bytes, then 14 per frame: kind, dx and dy at 2 bytes each, data offset and
    // size at 4 each. Each field has its own table, so with two frames the kinds start at 24, dx
    // at 28, dy at 32, offsets at 36, sizes at 44 and the data at 52.
    const size_t tables = 24 + 14 * n;
    std::vector<uint8_t> out(tables);
    put32(out, 0, int32_t(n));
    put32(out, 4, source.periodMs);
    put32(out, 8, source.width);
    put32(out, 12, source.height);
    for (size_t i = 0; i < n; ++i) {
        const AnimationSourceFrame& frame = source.frames[i];
        put16(out, 24 + 2 * i, frame.kind);
        put16(out, 24 + 2 * n + 2 * i, frame.dx);
        put16(out, 24 + 4 * n + 2 * i, frame.dy);
        // The offset counts from the start of the entry and must be taken before the insert below,
        // while the end of the vector is still where this frame's data will begin. A frame without
        // data gets size 0.
        put32(out, 24 + 6 * n + 4 * i, int32_t(out.size()));
        put32(out, 24 + 10 * n + 4 * i, int32_t(frame.jpeg.size()));
        out.insert(out.end(), frame.jpeg.begin(), frame.jpeg.end());
    }
    put32(out, 16, int32_t(source.sound.size()));
    // Without sound both the size and the offset are 0.
    put32(out, 20, source.sound.empty() ? 0 : int32_t(out.size()));
    out.insert(out.end(), source.sound.begin(), source.sound.end());
    return out;
}

std::vector<uint8_t> encodeJpeg(const PixelView& picture, int quality) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The library allocates the buffer and may replace it as the output grows; it stays the
    // caller's to free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(picture.width);
    info.image_height = JDIMENSION(picture.height);
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;  // the engine's own byte order
    // The defaults depend on the input colour space, so that has to be set first, and the quality
    // after them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(picture.row(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Finishing flushes the last bytes and sets the final size, so the copy has to come after it.
    jpeg_finish_compress(&info);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    // Destroying the compressor does not release the memory destination's buffer.
    std::free(buffer);
    return bytes;
}

}  // namespace orv::tool

namespace orv::tool {

// --- build-game: animations/NAME/ folders into qv_anim.kvt ------------------------------

namespace {

namespace fs = std::filesystem;

// Kind 0 is a key frame, 1 a partial one placed at dx, dy, and 2 a hold, which has no picture of
// its own.
struct FrameLine {
    int16_t kind = 0;
    int16_t dx = 0, dy = 0;
};

// A width of 0 means that no size line was given; readSettings accepts nothing below 2, so the two
// cannot be confused.
struct FolderSettings {
    int32_t periodMs = 50;
    int32_t width = 0, height = 0;
    std::map<int, FrameLine> frames;
};

// A folder without the file gets the defaults. Blank lines and lines starting with # are skipped,
// but still counted for the messages.
FolderSettings readSettings(const fs::path& file) {
    FolderSettings settings;
    if (!fs::exists(file)) return settings;
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#') continue;
        auto fault = [&](const std::string& why) { return ToolError(file.string() + ": line " + std::to_string(number) + ": " + why); };
        if (first == "period") {
            if (!(words >> settings.periodMs) || settings.periodMs <= 0) throw fault("expected a period above 0 ms");
        } else if (first == "size") {
            if (!(words >> settings.width >> settings.height) || settings.width < 2 || settings.height < 2)
                throw fault("expected a width and a height of at least 2");
        } else if (std::all_of(first.begin(), first.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            std::string kind;
            FrameLine frame;
            int dx = 0, dy = 0;
            words >> kind;
            if (kind == "partial") {
                if (!(words >> dx >> dy)) throw fault("a partial frame needs its x and y offsets");
                frame.kind = 1;
            } else if (kind == "hold") {
                frame.kind = 2;
            } else if (kind != "key") {
                // A line with only a number also ends here, because the kind is then empty.
                throw fault("expected key, partial or hold after the frame number");
            }
            frame.dx = int16_t(dx);
            frame.dy = int16_t(dy);
            settings.frames[std::stoi(first)] = frame;
        } else {
            throw fault("unknown line '" + first + "'");
        }
    }
    return settings;
}

// The numbered picture files of the folder by number.
std::map<int, fs::path> framePictures(const fs::path& folder) {
    std::map<int, fs::path> pictures;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string stem = entry.path().stem().string(), extension = lowerAscii(entry.path().extension().string());
        if (stem.empty() || !std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        if (extension != ".png" && extension != ".jpg" && extension != ".jpeg") continue;
        // Numbers are compared by value, so 7.png clashes with 007.png as well as with 7.jpg.
        if (!pictures.emplace(std::stoi(stem), entry.path()).second)
            throw ToolError(entry.path().string() + ": another frame of this folder has the number " + stem);
    }
    return pictures;
}

// Gives the frame's JPEG bytes and reports the picture's size through width and height.
std::vector<uint8_t> frameJpeg(const fs::path& file, int& width, int& height) {
    const std::string extension = lowerAscii(file.extension().string());
    if (extension == ".png") {
        const Image picture = readPng(file.string());
        width = picture.width();
        height = picture.height();
        return encodeJpeg(picture.view(), 90);
    }
    std::optional<std::vector<uint8_t>> bytes = readWholeFile(file.string());
    if (!bytes) throw ToolError(file.string() + ": cannot be read");
    Image picture;
    // The decoding only checks the file and finds its size. The original bytes are packed, so a
    // JPEG is not compressed a second time.
    if (decodeJpeg(bytes->data(), bytes->size(), picture).status != JpegStatus::Decoded)
        throw ToolError(file.string() + ": not a whole JPEG picture");
    width = picture.width();
    height = picture.height();
    return std::move(*bytes);
}

std::vector<uint8_t> animationEntry(const fs::path& folder) {
    const FolderSettings settings = readSettings(folder / "frames.txt");
    const std::map<int, fs::path> pictures = framePictures(folder);
    int last = pictures.empty() ? -1 : pictures.rbegin()->first;
    // Holds listed after the last picture lengthen the animation: pictures 0 and 1 with a line "2
    // hold" give three frames.
    if (!settings.frames.empty()) last = std::max(last, settings.frames.rbegin()->first);
    if (last < 0) throw ToolError(folder.string() + ": no numbered frames");
    AnimationSource source;
    source.periodMs = settings.periodMs;
    for (int number = 0; number <= last; ++number) {
        const auto line = settings.frames.find(number);
        AnimationSourceFrame frame;
        if (line != settings.frames.end()) {
            frame.kind = line->second.kind;
            frame.dx = line->second.dx;
            frame.dy = line->second.dy;
        }
        const auto picture = pictures.find(number);
        // A hold ignores any picture with its number; for every other kind a gap in the numbering
        // is an error.
        if (frame.kind != 2) {
            if (picture == pictures.end())
                throw ToolError(folder.string() + ": frame " + std::to_string(number) + " has no picture file");
            int width = 0, height = 0;
            frame.jpeg = frameJpeg(picture->second, width, height);
            // The first frame with a picture sets the animation's size; later ones, such as
            // smaller partial frames, leave it alone.
            if (source.width == 0) {
                source.width = width;
                source.height = height;
            }
        }
        source.frames.push_back(std::move(frame));
    }
    // A size line overrides the size taken from the pictures. It changes only the header values;
    // no picture is scaled.
    if (settings.width != 0) {
        source.width = settings.width;
        source.height = settings.height;
    }
    const fs::path sound = folder / "sound.wav";
    if (fs::exists(sound)) source.sound = encodeMusic(readWav(sound.string()), 0, sound.string());
    return encodeAnimationEntry(source);
}

}  // namespace

void packAnimations(const GameSource& source) {
    const fs::path root = fs::path(source.sourceDir) / "animations";
    std::error_code error;
    // Animations are optional: with the error code, a missing folder returns quietly instead of
    // throwing.
    if (!fs::is_directory(root, error)) return;
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(root, error))
        if (entry.is_directory()) folders.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the order of the entries the same from run to
    // run.
    std::sort(folders.begin(), folders.end());
    std::vector<PackEntry> entries;
    std::set<std::string> names;
    // The list may already hold problems from elsewhere, so only growth past this count stops the
    // archive.
    const size_t problemsBefore = source.problems->size();
    for (const fs::path& folder : folders) {
        const std::string name = folder.filename().string();
        // Names are compared in upper case, so two folders differing only in case clash, while the
        // entry keeps the folder's own spelling.
        if (!names.insert(upperAscii(name)).second) {
            source.problems->push_back(folder.string() + ": another animation has the name " + name);
            continue;
        }
        try {
            entries.push_back({name, animationEntry(folder)});
        } catch (const ToolError& problem) {
            source.problems->push_back(problem.what());
        } catch (const fs::filesystem_error& problem) {
            source.problems->push_back(folder.string() + ": " + problem.what());
        }
    }
    if (entries.empty() || source.problems->size() != problemsBefore) return;
    try {
        writeArchive(source.outputDir + "/qv_anim.kvt", IndexLayout::SizedName, 32, entries);
    } catch (const ToolError& problem) {
        source.problems->push_back(std::string("qv_anim.kvt: ") + problem.what());
    }
}

namespace {
// Nothing here calls packAnimations; constructing this object hands it to GamePacker during static
// initialisation.
const GamePacker animationPacker(35, "animations", packAnimations);
}  // namespace

}  // namespace orv::tool
