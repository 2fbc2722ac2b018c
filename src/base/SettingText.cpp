// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/SettingText.h"

#include "base/GlintoraError.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {
// Every failure carries the code's standard description as its text.
[[noreturn]] void fail(int code)
{
    throw GlintoraError(code, GlintoraError::standardDescription(code));
}

// Decimal text as the settings file holds it: sign, digits, fraction, exponent; no grouping
// and no words such as "inf".
double number(const QString& text)
{
    QLocale c = QLocale::c();
    // The C locale reads "." as the decimal point whatever the user's locale. Rejecting group
    // separators makes "1,000" a type mismatch instead of 1000.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(text.trimmed(), &ok);
    if (ok && std::isfinite(value))
        return value;
    // A failed parse that still yields infinity counts as too large. Every other failure, and an
    // accepted but non-finite value, is a type mismatch.
    if (!ok && std::isinf(value))
        fail(GlintoraError::Overflow);
    fail(GlintoraError::TypeMismatch);
}

template <typename Int> Int whole(const QString& text)
{
    // Fractions round half to even, the classic conversion's rounding.
    const double rounded = std::nearbyint(number(text));
    // The range is checked on the double before the cast, so "40000" into a qint16 throws Overflow
    // rather than wrapping.
    if (rounded < double(std::numeric_limits<Int>::min()) ||
        rounded > double(std::numeric_limits<Int>::max()))
        fail(GlintoraError::Overflow);
    return Int(rounded);
}
} // namespace

namespace SettingText {
QString encode(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}
QString encode(qint16 value)
{
    return QString::number(value);
}
QString encode(qint32 value)
{
    return QString::number(value);
}
QString encode(const QString& value)
{
    return value;
}

void decode(const QString& text, bool& out)
{
    // The words match after trimming and regardless of case, so " true " is true. Any other text
    // goes through number(): "0.0" gives false, while "abc" throws and leaves out unchanged.
    const QString word = text.trimmed();
    if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        out = true;
        return;
    }
    if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        out = false;
        return;
    }
    out = number(text) != 0;
}

void decode(const QString& text, qint16& out)
{
    out = whole<qint16>(text);
}
void decode(const QString& text, qint32& out)
{
    out = whole<qint32>(text);
}
void decode(const QString& text, QString& out)
{
    out = text;
}
} // namespace SettingText
