// SPDX-License-Identifier: GPL-3.0-or-later
#include "drives/WatchedDrivesModel.h"

#include <QCoreApplication>

namespace {
// The states a watched drive is in, for the translators; any other text is shown as it is.
constexpr const char* Statuses[] = {QT_TRANSLATE_NOOP("WatchedDrivesModel", "Monitoring"),
                                    QT_TRANSLATE_NOOP("WatchedDrivesModel", "Logging"),
                                    QT_TRANSLATE_NOOP("WatchedDrivesModel", "Unavailable")};

// Only an exact English match is translated; any other text, or a different case, is shown as
// stored.
QString statusText(const QString& status)
{
    for (const char* known : Statuses) {
        if (status == QLatin1String(known))
            return QCoreApplication::translate("WatchedDrivesModel", known);
    }
    return status;
}
} // namespace

int WatchedDrivesModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent would ask for child rows, of which there are none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int WatchedDrivesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant WatchedDrivesModel::data(const QModelIndex& index, int role) const
{
    // Rows past the end give an empty value; negative rows are already excluded by isValid.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& r = m_rows[index.row()];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case Drive:
            return r.text;
        case Computer:
            return r.computer;
        case Status:
            // Kept in English (tests and the drive table read it); shown in the user's words.
            return statusText(r.status);
        case ReadWrite:
            return r.readWrite;
        }
    }
    // Only the Drive column carries a check box.
    if (role == Qt::CheckStateRole && index.column() == Drive)
        return r.checked ? Qt::Checked : Qt::Unchecked;
    return {};
}

QVariant WatchedDrivesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const titles[] = {QT_TR_NOOP("Drive"), QT_TR_NOOP("Computer"),
                                         QT_TR_NOOP("Status"), QT_TR_NOOP("Read/Write (MB)")};
    // The titles are indexed by section in the order of the Column enum; a section outside it
    // gives an empty value.
    return section >= 0 && section < ColumnCount ? tr(titles[section]) : QVariant();
}

bool WatchedDrivesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the Drive column's check state is editable; everything else is refused with false.
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != Drive)
        return false;
    // Any value other than Qt::Checked, partly checked included, unticks the row.
    m_rows[index.row()].checked = value.toInt() == Qt::Checked;
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    // Sent after dataChanged, so listeners read the new state. setRow and append never send it, so
    // changes made by code are not taken for the user's ticks.
    Q_EMIT userChecked(index.row());
    return true;
}

void WatchedDrivesModel::setRow(int r, const Row& row)
{
    m_rows[r] = row;
    // The whole row is reported changed, from Drive to ReadWrite.
    Q_EMIT dataChanged(index(r, 0), index(r, ColumnCount - 1));
}

int WatchedDrivesModel::append(const Row& row)
{
    const int r = int(m_rows.size());
    // The new row always goes at the end; its index, the old row count, is returned.
    beginInsertRows({}, r, r);
    m_rows.append(row);
    endInsertRows();
    return r;
}

void WatchedDrivesModel::remove(int r)
{
    // The selection is read before the row leaves and handed to rowRemoved with the removed index.
    const int selectedBefore = selected();
    beginRemoveRows({}, r, r);
    m_rows.removeAt(r);
    endRemoveRows();
    rowRemoved(r, selectedBefore);
}

int WatchedDrivesModel::find(const QString& computer, const QString& text) const
{
    // A linear scan; with duplicates the lowest index wins.
    for (int r = 0; r < m_rows.size(); ++r) {
        if (m_rows[r].computer == computer && m_rows[r].text == text)
            return r;
    }
    return -1;
}
