// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds any bytes as a data line of the graph stream.
#include "DataLine.h"
#include "FuzzCheck.h"

// Each input is parsed under both decodings and must end either as a valid line without an error
// text or as a rejected one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    for (const QString &text : {latin1Text(data, size), utf8Text(data, size)}) {
        const DataLine line = parseDataLine(text);
        if (line.isValid()) {
            FUZZ_CHECK(text.contains(u','));
            FUZZ_CHECK(line.errorText().isEmpty());
        } else {
            // A rejected line must carry no half-read values: both stay 0, even if one number was
            // readable.
            FUZZ_CHECK(line.DataValue == 0 && line.secondValue == 0);
            FUZZ_CHECK(line.errorText() == QStringLiteral("'") + *line.offendingText
                                               + QStringLiteral("' is not a valid integer value"));
            FUZZ_CHECK(line.offendingText->isEmpty() || text.contains(*line.offendingText));
        }
    }
    return 0;
}
