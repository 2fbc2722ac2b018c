#include "drives/ComputerSelection.h"

#include "core/AppContext.h"
#include "drives/DriveLists.h"
#include "drives/DrivesView.h"
#include "platform/MessageBox.h"
#include "platform/Platform.h"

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
    if (!m_choosing || *m_choosing != computer)
        return;
    m_choosing.reset();
    if (m_lists.lvDrives.rowCount() > 0)
        return;
    ignoringFailure([&] {
        m_ctx.platform.messageBox->show(QStringLiteral("The Computer ") + computer +
                                            QStringLiteral(" could not be found or there're no "
                                                           "drives that can be monitored"),
                                        QStringLiteral("Glintora"), MessageBox::Icon::Information);
    });
    ComputerList& computers = m_ctx.computers;
    ignoringFailure([&] {
        if (!computer.isEmpty())
            computers.entries.removeIf([&](const QString& entry) {
                return entry.compare(computer, Qt::CaseInsensitive) == 0;
            });
    });
    ignoringFailure([&] {
        computers.text = m_ctx.LocalComputer;
        computers.selected = int(computers.entries.indexOf(m_ctx.LocalComputer));
        m_lists.view().showComputers();
        m_lists.ListDrives(false);
    });
}
