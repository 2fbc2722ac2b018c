// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/remote/ExporterExchange.h"

#include <QMutexLocker>

#include <algorithm>
#include <utility>

// Questions merge by computer: asking again before takeQuestions() only ORs in `tell`, so the
// network thread sees each computer once, with news wanted if any of its asks wanted it.
bool ExporterExchange::ask(const QString& computer, bool tell)
{
    const QMutexLocker lock(&m_mutex);
    auto it = std::find_if(m_questions.begin(), m_questions.end(),
                           [&](const Question& q) { return q.computer == computer; });
    if (it == m_questions.end())
        m_questions.append({computer, tell});
    else
        it->tell |= tell;
    // Only the first ask since the last take returns true; for example, asking for A and then B
    // before a take gives true, then false, so one queued wake serves both.
    return !std::exchange(m_networkWoken, true);
}

QList<ExporterExchange::Question> ExporterExchange::takeQuestions()
{
    const QMutexLocker lock(&m_mutex);
    m_networkWoken = false;
    return std::exchange(m_questions, {});
}

// A report replaces the untaken one of its computer, but news is kept: a routine page that follows
// a news page still counts as news.
bool ExporterExchange::report(const QString& computer, ExporterReport report, bool news)
{
    const QMutexLocker lock(&m_mutex);
    auto it = std::find_if(m_reports.begin(), m_reports.end(),
                           [&](const Report& r) { return r.computer == computer; });
    if (it == m_reports.end()) {
        m_reports.append({computer, std::move(report), news});
    } else {
        it->report = std::move(report);
        it->news |= news;
        // The merged flag decides the wake below, so a report that inherits news is not counted as
        // routine.
        news = it->news;
    }
    // The release store pairs with the acquire in hasRoutineReports(), which reads the hint
    // without the mutex.
    if (!news) {
        m_routine.store(true, std::memory_order_release);
        return false;
    }
    return !std::exchange(m_guiWoken, true);
}

QList<ExporterExchange::Report> ExporterExchange::takeReports(bool withNews)
{
    const QMutexLocker lock(&m_mutex);
    // Cleared on both paths: without news, every routine report is taken here, and any news left
    // behind is not routine.
    m_routine.store(false, std::memory_order_release);
    if (withNews) {
        m_guiWoken = false;
        return std::exchange(m_reports, {});
    }
    QList<Report> routine;
    // stable_partition moves news reports to the front in their order, and the routine tail is
    // moved out; m_guiWoken stays set because the queued wake will take the news that remains.
    const auto news = std::stable_partition(m_reports.begin(), m_reports.end(),
                                            [](const Report& r) { return r.news; });
    std::move(news, m_reports.end(), std::back_inserter(routine));
    m_reports.erase(news, m_reports.end());
    return routine;
}
