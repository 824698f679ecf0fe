// The slot file's byte layout. Writer and reader walk the blocks in the same order
// through two small cursors, so the layout is stated once per direction and a field can
// never land at a different offset on the way back.
#include "persistence/SaveSlotFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/TextCodec.h"

namespace orv {
namespace {

constexpr int ThumbnailScale = 5;  // 800 / 160 and 600 / 120
constexpr int HeaderTextLimit = 94;  // the details end before the two zero bytes
constexpr int NamesRecordSize = 1024;
// This is the sum of the sizes in forEachName: nine call names of 30, seven more names of 30, one
// field of 60 and one of 20. A field added there has to raise this number by its size, or the
// blocks after the record shift in the file.
constexpr int NamesRecordUsed = 560;

class SlotWriter {
public:
    explicit SlotWriter(std::vector<uint8_t>& out) : out_(out) {}
    void bytes(std::span<const uint8_t> data) { out_.insert(out_.end(), data.begin(), data.end()); }
    // Stores the low byte first on every host: 0x01020304 goes out as 04 03 02 01. The shifts work
    // on the unsigned copy, so a negative value keeps its bit pattern.
    void integer(int32_t value) {
        const uint32_t bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) out_.push_back(static_cast<uint8_t>(bits >> shift));
    }
    template <size_t N>
    void integers(const std::array<int32_t, N>& values) {
        for (int32_t value : values) integer(value);
    }
    // Cut to size - 1 bytes so that the NUL always fits.
    void text(const std::string& value, size_t size) {
        // `size` must be at least 1, or `size - 1` wraps around. In a 30-byte field, a 40-byte
        // value keeps 29 bytes and gets one zero, while a 5-byte value gets 25 zeros.
        const size_t kept = std::min(value.size(), size - 1);
        out_.insert(out_.end(), value.begin(), value.begin() + kept);
        out_.insert(out_.end(), size - kept, 0);
    }
    void zeros(size_t count) { out_.insert(out_.end(), count, 0); }

private:
    std::vector<uint8_t>& out_;
};

// Reads do no bounds checks of their own; decodeSlot compares the total size with SlotFileSize
// before it creates the reader, and that keeps every read inside the data.
class SlotReader {
public:
    explicit SlotReader(std::span<const uint8_t> data) : data_(data) {}
    // Takes as many bytes as the destination holds, so a vector must have its final length
    // beforehand. SlotImage creates `backlog` and `thumbnail` at full size for this.
    void bytes(std::span<uint8_t> out) {
        std::memcpy(out.data(), data_.data() + pos_, out.size());
        pos_ += out.size();
    }
    int32_t integer() {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= uint32_t(data_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return static_cast<int32_t>(bits);
    }
    template <size_t N>
    void integers(std::array<int32_t, N>& values) {
        for (int32_t& value : values) value = integer();
    }
    // False when the field holds no NUL: its text cannot be trusted to end.
    bool text(std::string& value, size_t size) {
        const char* start = reinterpret_cast<const char*>(data_.data() + pos_);
        const size_t length = strnlen(start, size);
        // The cursor passes the whole field before the NUL check, so after a failed field the next
        // one is still read from its own offset. On failure `value` keeps what it had.
        pos_ += size;
        if (length == size) return false;
        value.assign(start, length);
        return true;
    }
    void skip(size_t count) { pos_ += count; }
    size_t position() const { return pos_; }

private:
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
};

// The fields of the names record in their order with their sizes.
template <class Slot, class Visit>
void forEachName(Slot& slot, Visit visit) {
    // `Slot` is const when encoding and mutable when decoding, so this one list fixes the order
    // for both directions. Reordering it or changing a size makes existing slot files read
    // wrongly.
    for (auto& name : slot.callNames) visit(name, 30);
    visit(slot.currentScriptName, 30);
    visit(slot.loadedScriptName, 30);
    visit(slot.backgroundName, 30);
    visit(slot.spriteSpec, 60);
    visit(slot.overlayName, 30);
    visit(slot.sceneScriptName, 30);
    visit(slot.loopEffectName, 30);
    visit(slot.lastVoiceName, 30);
    visit(slot.speakerName, 20);
}

}  // namespace

std::string slotFileName(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "save/save%02d.dat", slot);
    return name;
}

SaveTime localSaveTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, hence the two corrections.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::array<uint8_t, SlotHeaderSize> buildSlotHeader(const SaveTime& t, int32_t dayCounter, bool trainingMap,
                                                    std::string_view comment) {
    char text[128];
    int length = std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d  ", t.year, t.month, t.day, t.hour,
                               t.minute, t.second);
    // "日目" in Shift-JIS.
    if (dayCounter != 0)
        length += std::snprintf(text + length, sizeof text - length, "%d\x93\xFA\x96\xDA", dayCounter);
    if (trainingMap) length += std::snprintf(text + length, sizeof text - length, "(Map)");
    std::array<uint8_t, SlotHeaderSize> header{};
    // The date and its two spaces take 21 bytes; day 12 in the training map adds 2 + 4 + 5, making
    // 32. The array starts as zeros and at most 93 bytes are copied, so bytes 93 to 95 stay zero
    // ahead of the comment at 96.
    std::memcpy(header.data(), text, std::min(length, HeaderTextLimit - 1));
    setHeaderComment(header, comment);
    return header;
}

void setHeaderComment(std::span<uint8_t, SlotHeaderSize> header, std::string_view comment) {
    // Clearing the whole field first keeps the tail of a longer earlier comment from showing after
    // a shorter one. Of its 32 bytes at most 30 are filled, so a NUL always follows.
    std::fill(header.begin() + SlotCommentOffset, header.end(), 0);
    // Cut at a character boundary: half a two-byte character would eat the NUL after it.
    const size_t kept = shiftJisPrefixLength(comment, SlotCommentLimit);
    // An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
    if (kept > 0) std::memcpy(header.data() + SlotCommentOffset, comment.data(), kept);
}

std::vector<uint8_t> makeThumbnail(const Image& scene) {
    std::vector<uint8_t> thumbnail(ThumbnailWidth * ThumbnailHeight * 3);
    // A scene smaller than 800x600 fills only the top left part and the rest stays black.
    // Incomplete blocks at the edge are dropped: a width of 403 gives 80 columns.
    const int height = std::min(scene.height(), ThumbnailHeight * ThumbnailScale);
    const int width = std::min(scene.width(), ThumbnailWidth * ThumbnailScale);
    for (int y = 0; y < height / ThumbnailScale; ++y)
        for (int x = 0; x < width / ThumbnailScale; ++x)
            for (int channel = 0; channel < 3; ++channel) {
                int sum = 0;
                for (int dy = 0; dy < ThumbnailScale; ++dy) {
                    const uint8_t* row = scene.row(y * ThumbnailScale + dy) + 3 * x * ThumbnailScale + channel;
                    for (int dx = 0; dx < ThumbnailScale; ++dx) sum += row[3 * dx];
                }
                const int cells = ThumbnailScale * ThumbnailScale;
                // Adding half the divisor rounds to nearest: a sum of 1262 gives 50, 1263 gives
                // 51. The largest sum, 25 * 255, still gives 255 and fits the byte.
                thumbnail[(y * ThumbnailWidth + x) * 3 + channel] = static_cast<uint8_t>((sum + cells / 2) / cells);
            }
    return thumbnail;
}

// The blocks add up to SlotFileSize only while `backlog` and `thumbnail` keep their initial
// lengths; with another length decodeSlot would refuse the file.
std::vector<uint8_t> encodeSlot(const SlotImage& slot) {
    std::vector<uint8_t> out;
    out.reserve(SlotFileSize);
    SlotWriter w(out);
    w.bytes(slot.header);
    w.bytes(slot.F);
    w.bytes(slot.reserved);
    w.integers(slot.V);
    w.integers(slot.S);
    w.bytes(slot.readMarks);
    w.bytes(slot.T);
    w.integers(slot.record);
    w.bytes(slot.backlog);
    w.bytes(slot.lineBuffer);
    forEachName(slot, [&](const std::string& name, size_t size) { w.text(name, size); });
    w.zeros(NamesRecordSize - NamesRecordUsed);
    for (const std::string& value : slot.stringVars) w.text(value, 64);
    w.bytes(slot.gridCharacters);
    w.bytes(slot.gridAttributes);
    // Pages are stored field by field, not page by page: 20 character grids, then 20 overlay
    // levels, and so on. Merging these loops would change the layout.
    for (const SlotPage& page : slot.pages) w.bytes(page.characters);
    for (const SlotPage& page : slot.pages) w.integer(page.overlayLevel);
    for (const SlotPage& page : slot.pages) w.text(page.scene, 128);
    for (const SlotPage& page : slot.pages) w.text(page.voices, 256);
    for (const SlotPage& page : slot.pages) w.integer(page.textMode);
    w.bytes(slot.thumbnail);
    return out;
}

std::optional<SlotImage> decodeSlot(std::span<const uint8_t> bytes, std::string* fault) {
    auto refuse = [&](const char* why) {
        if (fault) *fault = why;
        return std::nullopt;
    };
    if (bytes.size() != SlotFileSize) return refuse("ファイルの大きさが正しくありません");
    SlotImage slot;
    SlotReader r(bytes);
    r.bytes(slot.header);
    r.bytes(slot.F);
    r.bytes(slot.reserved);
    r.integers(slot.V);
    r.integers(slot.S);
    r.bytes(slot.readMarks);
    r.bytes(slot.T);
    r.integers(slot.record);
    r.bytes(slot.backlog);
    r.bytes(slot.lineBuffer);
    bool terminated = true;
    // `r.text` stands left of `&&` so that it runs even after an earlier failure; the other way
    // round, the remaining names would be skipped and the cursor would stop short.
    forEachName(slot, [&](std::string& name, size_t size) { terminated = r.text(name, size) && terminated; });
    if (!terminated) return refuse("名前の欄が終わっていません");
    r.skip(NamesRecordSize - NamesRecordUsed);
    for (std::string& value : slot.stringVars) terminated = r.text(value, 64) && terminated;
    r.bytes(slot.gridCharacters);
    r.bytes(slot.gridAttributes);
    for (SlotPage& page : slot.pages) r.bytes(page.characters);
    for (SlotPage& page : slot.pages) page.overlayLevel = r.integer();
    for (SlotPage& page : slot.pages) terminated = r.text(page.scene, 128) && terminated;
    for (SlotPage& page : slot.pages) terminated = r.text(page.voices, 256) && terminated;
    for (SlotPage& page : slot.pages) page.textMode = r.integer();
    r.bytes(slot.thumbnail);
    // The flag gathers the string variables and the page texts, and is tested once after the last
    // read.
    if (!terminated) return refuse("文字列の欄が終わっていません");
    // The script line is read as raw bytes, without the NUL check that `text` makes, so it is
    // searched here.
    if (std::find(slot.lineBuffer.begin(), slot.lineBuffer.end(), 0) == slot.lineBuffer.end())
        return refuse("スクリプトの行が終わっていません");
    return slot;
}

}  // namespace orv
