// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/remote/ExporterWorker.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>

// What the GUI thread and the network thread hand each other. Both sides batch, so that
// neither wakes the other once per computer and page: the network thread is woken once for
// all the questions asked until it takes them; the GUI thread only for news (a computer
// that came or went, or an answer somebody asked for), and it takes the routine pages when
// it next polls. Every call may come from either thread's side at any time.
class ExporterExchange {
public:
    struct Question {
        QString computer;
        bool tell = false; // the answer is news, whatever it says
    };
    struct Report {
        QString computer;
        ExporterReport report;
        bool news = false;
    };

    // GUI thread. True when the network thread must be woken to take the questions.
    bool ask(const QString& computer, bool tell);
    // Network thread: what was asked since the last call, each computer once.
    QList<Question> takeQuestions();

    // Network thread. Stands in for an untaken report of the same computer, keeping its news;
    // true when the GUI thread must be woken to take the news.
    bool report(const QString& computer, ExporterReport report, bool news);
    // GUI thread: the reports put since the last call; without `withNews`, only those that
    // carry none (the news is left for the wake, outside the sampling cycle).
    QList<Report> takeReports(bool withNews);
    // A hint that takeReports(false) would find something; it never waits.
    bool hasRoutineReports() const { return m_routine.load(std::memory_order_acquire); }

private:
    QMutex m_mutex;
    QList<Question> m_questions;
    QList<Report> m_reports;
    bool m_networkWoken = false;
    bool m_guiWoken = false;
    std::atomic<bool> m_routine{false};
};
