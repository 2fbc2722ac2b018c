// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/GlintoraError.h"

#include <QString>

class MessageBox;

// The common error report of every guarded procedure: one message box naming the error,
// the step that failed and the procedure; the caller then carries on.
class ErrorReport {
public:
    explicit ErrorReport(MessageBox& box)
        : m_box(box)
    {
    }

    static QString text(int code, int step, const QString& description, const QString& form,
                        const QString& procedure);

    void show(int code, int step, const QString& description, const QString& form,
              const QString& procedure);

    // Runs body(step) where body advances `step` (10, 20, ...) as it goes; any failure ends
    // the body and is reported with the step it reached. Returns false when it failed.
    template <typename Body> bool guard(const QString& form, const QString& procedure, Body&& body)
    {
        int step = 0;
        try {
            body(step);
            return true;
        } catch (const GlintoraError& e) {
            show(e.code(), step, e.description(), form, procedure);
        } catch (const std::exception& e) {
            show(GlintoraError::InvalidCall, step, QString::fromLocal8Bit(e.what()), form,
                 procedure);
        }
        return false;
    }

private:
    MessageBox& m_box;
};
