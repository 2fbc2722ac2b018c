// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Runs a command-line tool to its end (a minute at most). False when it could not run or
// failed; `error` then names the command and what it wrote to stderr.
bool runTool(const QString& program, const QStringList& arguments, QString* output, QString* error);

class QProcess;
// Ends a process the test started: asked first, killed when it does not listen.
void stopProcess(QProcess& process);
