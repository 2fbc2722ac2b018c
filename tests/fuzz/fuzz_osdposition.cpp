// SPDX-License-Identifier: GPL-3.0-or-later
// A saved position of the on-screen display ("OSDWin" values of the settings file).
#include "FuzzInput.h"
#include "base/GlintoraError.h"
#include "indicators/OsdPosition.h"

#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = FuzzInput::text(data, size);
    QPoint at;
    try {
        at = OsdPosition::parse(text);
    } catch (const GlintoraError& e) {
        FuzzInput::require(e.code() == GlintoraError::TypeMismatch ||
                           e.code() == GlintoraError::Overflow);
        return 0;
    }
    // A position that was read is a window position, and what the display writes for it
    // reads back the same.
    constexpr int lowest = std::numeric_limits<qint16>::min();
    constexpr int highest = std::numeric_limits<qint16>::max();
    FuzzInput::require(at.x() >= lowest && at.x() <= highest && at.y() >= lowest &&
                       at.y() <= highest);
    FuzzInput::require(OsdPosition::parse(OsdPosition::OSDPositionText(at)) == at);
    return 0;
}
