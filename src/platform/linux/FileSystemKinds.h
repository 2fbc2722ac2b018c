// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Filesystem types that are never a fixed disk of a computer: network, RAM and read-only
// image filesystems, and FUSE mounts of remote stores. The same rule serves this computer's
// mountinfo and another computer's exporter page.
bool isNotFixedFileSystem(const QString& type);
