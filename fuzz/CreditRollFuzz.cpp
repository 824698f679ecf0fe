// Feeds arbitrary bytes to the "endroll" definition reader: the decoded definition,
// lines ended by 0 bytes. The reader must keep its line count and lengths in bounds
// whatever the header and the lines hold.
#include <cstdint>
#include <cstdlib>

#include "platform/TextCodec.h"
#include "screens/endroll/RollScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const orv::CreditRollDefinition definition = orv::readCreditRollDefinition(data, size);
    if (definition.lines.size() > orv::CreditLinesKept) std::abort();
    for (const std::string& line : definition.lines) {
        if (line.size() > orv::CreditLineLimit) std::abort();
        orv::sjisToUtf8(line);
    }
    return 0;
}
