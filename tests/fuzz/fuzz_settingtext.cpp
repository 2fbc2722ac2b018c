// SPDX-License-Identifier: GPL-3.0-or-later
// Every option value of the settings file, read as each field type it can have.
#include "FuzzInput.h"
#include "base/GlintoraError.h"
#include "base/SettingText.h"

#include <type_traits>

namespace {
template <typename T> T untouched()
{
    if constexpr (std::is_same_v<T, bool>)
        return true;
    else if constexpr (std::is_same_v<T, QString>)
        return QStringLiteral("untouched");
    else
        return T(-1234);
}

// A value either reads, and then what the program writes for it reads back the same, or it
// fails with a type mismatch or an overflow and leaves the field as it was.
template <typename T> void readAs(const QString& text)
{
    T value = untouched<T>();
    try {
        SettingText::decode(text, value);
    } catch (const GlintoraError& e) {
        FuzzInput::require(e.code() == GlintoraError::TypeMismatch ||
                           e.code() == GlintoraError::Overflow);
        FuzzInput::require(value == untouched<T>());
        return;
    }
    T again = untouched<T>();
    SettingText::decode(SettingText::encode(value), again);
    FuzzInput::require(again == value);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = FuzzInput::text(data, size);
    readAs<bool>(text);
    readAs<qint16>(text);
    readAs<qint32>(text);
    readAs<QString>(text);
    return 0;
}
