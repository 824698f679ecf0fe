// Reads arbitrary bytes as the start of a slot file the way the save/load list does. The
// list shows a row only for a file of a slot's size, so the size is taken as that size
// unless the input's first byte asks for another; the header bytes follow. Rows made from
// the inputs are sorted by every column, both ways.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "persistence/SaveSlotFile.h"
#include "screens/saveload/SaveLoadRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool slotSized = (data[0] & 0x80) == 0;
    const int64_t fileSize = slotSized ? orv::SlotFileSize : static_cast<int64_t>(data[0] & 0x7F) * 1024;
    std::span<const uint8_t> head(data + 1, size - 1);
    std::vector<orv::SlotRow> rows;
    for (int slot = 1; slot <= 3; ++slot) {
        rows.push_back(orv::slotRowFromFile(slot, head, fileSize));
        if (head.size() > 1) head = head.subspan(head.size() / 2);
    }
    for (const orv::SlotRow& row : rows)
        if (row.state == orv::SlotRow::State::Used && row.cells[3].size() > 31) std::abort();
    for (int column = -1; column < orv::SaveLoadColumns; ++column)
        for (bool descending : {false, true})
            if (orv::sortedRows(rows, {column, descending}).size() != rows.size()) std::abort();
    return 0;
}
