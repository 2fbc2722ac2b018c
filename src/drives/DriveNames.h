// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// How a drive is named and reached. A computer name is "\\" and a host name; a drive is
// local when its computer name equals LocalComputer exactly.
namespace DriveNames {
// "C: System"
QString DriveText(const QString& letter, const QString& label);
// "C:\" for a local drive, "\\SERVER\D$\" for a remote one.
QString DriveRoot(const QString& letter, const QString& computer, const QString& localComputer);
// The text before its first NUL character, or the whole text when it has none.
QString CutAtNul(const QString& text);
// DriveText without colons, one character per line, for the upright icon layout.
QString Text2Vertical(const QString& driveText);

// A root or a path without its trailing backslash, taken apart: "C:\" and "C:" are local
// drive C; "\\SERVER\D$\" and "\\SERVER\D$" are drive D of \\SERVER. Invalid when the text
// has neither form.
struct Root {
    QString computer; // empty for a local drive
    QChar letter;
    bool isValid() const { return !letter.isNull(); }
    bool isLocal() const { return computer.isEmpty(); }
};
Root parseRoot(const QString& root);
} // namespace DriveNames
