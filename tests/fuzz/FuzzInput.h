// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// What every fuzz target shares: the input as the text a file would hand over, and promises
// whose breaking counts as a finding.
namespace FuzzInput {
inline QByteArray bytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The settings file is UTF-8; invalid sequences arrive as replacement characters, as
// QSettings hands them over.
inline QString text(const std::uint8_t* data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A broken promise ends the run like a crash, so libFuzzer keeps the input that broke it.
inline void require(bool holds)
{
    if (!holds)
        std::abort();
}
} // namespace FuzzInput
