// SPDX-License-Identifier: GPL-3.0-or-later
// The "Computers" preference: the history of the Computer box.
#include "FuzzInput.h"
#include "core/ComputersSetting.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = FuzzInput::text(data, size);
    const QStringList computers = decodeComputers(text);
    FuzzInput::require(computers.size() == text.count(QLatin1Char('|')));
    // The history the program saves reads back as the same history.
    FuzzInput::require(decodeComputers(encodeComputers(computers)) == computers);
    return 0;
}
