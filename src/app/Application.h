// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Puts the program together and runs it; returns the process's exit status.
namespace Application {
int run(int argc, char** argv);
}
