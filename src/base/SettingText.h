// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// The text forms of the stored preferences. Booleans are written "1" or "0" and read from
// any number (non-zero is true) or the words "True" and "False"; numbers are decimal.
// A text that is no number throws GlintoraError 13 (type mismatch), a number outside the
// field's range 6 (overflow).
namespace SettingText {
QString encode(bool value);
QString encode(qint16 value);
QString encode(qint32 value);
QString encode(const QString& value);

// Each leaves `out` alone when it throws.
void decode(const QString& text, bool& out);
void decode(const QString& text, qint16& out);
void decode(const QString& text, qint32& out);
void decode(const QString& text, QString& out);
} // namespace SettingText
