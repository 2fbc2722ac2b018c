// SPDX-License-Identifier: GPL-3.0-or-later
// The unpacking of compressed exporter answers, on arbitrary bytes, and the reading of what it
// unpacks to: it must never crash, never read outside the input, never give more than its
// bound, and either give the bytes or say why not.

#include "FuzzInput.h"
#include "platform/remote/ExporterPage.h"
#include "platform/remote/Gunzip.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr qsizetype Limit = 256 * 1024;
    const QByteArray packed = FuzzInput::bytes(data, size);
    QString error;
    const std::optional<QByteArray> page = Gunzip::unpack(packed, Limit, &error);
    FuzzInput::require(page.has_value() == error.isEmpty());
    if (!page)
        return 0;
    FuzzInput::require(page->size() <= Limit);
    QString pageError;
    const ExporterSnapshot snapshot = ExporterPage::read(*page, &pageError);
    FuzzInput::require(pageError.isEmpty() || snapshot.volumes.isEmpty());
    return 0;
}
