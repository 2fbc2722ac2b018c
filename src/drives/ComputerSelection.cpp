// SPDX-License-Identifier: GPL-3.0-or-later
#include "drives/ComputerSelection.h"

#include "core/AppContext.h"
#include "drives/DriveListing.h"
#include "drives/DriveLists.h"
#include "drives/DrivesView.h"
#include "platform/MessageBox.h"
#include "platform/Platform.h"

#include <utility>

namespace {
// Every step goes on when the one before it failed.
template <typename Step> void ignoringFailure(Step&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}
} // namespace

ComputerSelection::ComputerSelection(AppContext& ctx, DriveLists& lists)
    : m_ctx(ctx)
    , m_lists(lists)
{
    connect(&lists, &DriveLists::drivesListed, this, &ComputerSelection::confirmChoice);
}

void ComputerSelection::chooseComputer()
{
    ComputerList& computers = m_ctx.computers;
    // A computer typed two ways is one computer: the box and the history hold one name.
    const QString canonical = canonicalComputer(computers.text, m_ctx.LocalComputer);
    if (!canonical.isEmpty() && canonical != computers.text) {
        computers.text = canonical;
        ignoringFailure([&] { m_lists.view().showComputers(); });
    }
    const QString chosen = computers.text;
    ignoringFailure([&] {
        const bool known = std::any_of(
            computers.entries.cbegin(), computers.entries.cend(),
            [&](const QString& entry) { return entry.compare(chosen, Qt::CaseInsensitive) == 0; });
        if (!known) {
            computers.entries.append(chosen);
            m_lists.view().showComputers();
        }
    });
    m_choosing = chosen;
    // Another computer answers later: confirmChoice() takes it from there.
    ignoringFailure([&] { m_lists.ListDrives(false); });
}

void ComputerSelection::confirmChoice(const QString& computer)
{
    // The first list after a choice settles it: a list of another computer comes from a
    // later choice or refresh, and the choice it replaced is not reported any more.
    if (!m_choosing || *std::exchange(m_choosing, std::nullopt) != computer)
        return;
    if (m_lists.lvDrives.rowCount() > 0)
        return;
    ComputerList& computers = m_ctx.computers;
    // A name typed (or scrolled to) while the answer was on its way is the user's next
    // choice: it stays in the box, unconfirmed, instead of this computer.
    const bool typedSince = computers.text != computer;
    ignoringFailure([&] {
        m_ctx.platform.messageBox->show(tr("The Computer %1 could not be found or there're no "
                                           "drives that can be monitored")
                                            .arg(computer),
                                        QStringLiteral("Glintora"), MessageBox::Icon::Information);
    });
    ignoringFailure([&] {
        if (!computer.isEmpty())
            computers.entries.removeIf([&](const QString& entry) {
                return entry.compare(computer, Qt::CaseInsensitive) == 0;
            });
    });
    ignoringFailure([&] {
        if (!typedSince)
            computers.text = m_ctx.LocalComputer;
        computers.selected = int(computers.entries.indexOf(computers.text));
        m_lists.view().showComputers();
        if (!typedSince)
            m_lists.ListDrives(false);
    });
}
