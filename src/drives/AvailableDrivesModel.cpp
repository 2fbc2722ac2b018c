// SPDX-License-Identifier: GPL-3.0-or-later
#include "drives/AvailableDrivesModel.h"

#include <QIcon>
#include <QPixmap>

int AvailableDrivesModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows, so any valid parent has none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int AvailableDrivesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AvailableDrivesModel::data(const QModelIndex& index, int role) const
{
    // A row number past m_rows answers nothing instead of reading past the end.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& r = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Label:
            return r.text;
        case Size:
            return r.size;
        case Free:
            return r.free;
        case FileSystem:
            return r.fileSystem;
        }
        // A column outside the four known ones shows no text.
        return {};
    // r.icon is 1-based and 0 means no icon; an index past m_icons also gives none. With icon 2,
    // the image drawn is m_icons[1], the first one added after the application's icon.
    case Qt::DecorationRole:
        // An icon rather than an image, so each view draws it at its own icon size.
        if (index.column() == Label && r.icon >= 1 && r.icon <= m_icons.size())
            return QIcon(QPixmap::fromImage(m_icons[r.icon - 1]));
        return {};
    case Qt::ToolTipRole:
        // An empty tool tip yields an invalid variant, so the view shows no tip at all rather than
        // an empty one.
        return r.toolTip.isEmpty() ? QVariant() : QVariant(r.toolTip);
    case Qt::CheckStateRole:
        if (index.column() == Label)
            return r.checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        // The label reads from the left; the sizes and the file system line up on the right.
        return index.column() == Label ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                       : int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant AvailableDrivesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return section == Label ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                : int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    // QT_TR_NOOP only marks the titles for translation; tr() on the next line translates them on
    // each call, in this class's context.
    static const char* const titles[] = {QT_TR_NOOP("Label"), QT_TR_NOOP("Size"),
                                         QT_TR_NOOP("Free"), QT_TR_NOOP("File System")};
    return section >= 0 && section < ColumnCount ? tr(titles[section]) : QVariant();
}

bool AvailableDrivesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the Label column's check mark is editable; any other role or column is refused, and the
    // view keeps its old value.
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != Label)
        return false;
    // Any value other than Qt::Checked counts as unticked. setChecked emits dataChanged first, so
    // a listener to userChecked already finds the new state in the row.
    setChecked(index.row(), value.toInt() == Qt::Checked);
    Q_EMIT userChecked(index.row());
    return true;
}

void AvailableDrivesModel::setRow(int r, const Row& row)
{
    // r must be an existing row; every column of it is announced as changed.
    m_rows[r] = row;
    Q_EMIT dataChanged(index(r, 0), index(r, ColumnCount - 1));
}

void AvailableDrivesModel::setChecked(int r, bool checked)
{
    m_rows[r].checked = checked;
    // Only the Label cell and only its check state are announced, so views need not redraw the
    // texts.
    Q_EMIT dataChanged(index(r, Label), index(r, Label), {Qt::CheckStateRole});
}

int AvailableDrivesModel::append(const Row& row)
{
    // The new row's index is the old count; it is returned so the caller can fill the row in with
    // setRow.
    const int r = int(m_rows.size());
    beginInsertRows({}, r, r);
    m_rows.append(row);
    endInsertRows();
    return r;
}

void AvailableDrivesModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
    // After the reset no row exists for the selection to point at; select(-1) emits
    // selectedChanged only when a row was selected.
    select(-1);
}

int AvailableDrivesModel::find(const QString& text) const
{
    for (int r = 0; r < m_rows.size(); ++r) {
        // The comparison is exact and case-sensitive.
        if (m_rows[r].text == text)
            return r;
    }
    return -1;
}

void AvailableDrivesModel::resetIcons(const QImage& applicationIcon)
{
    // The list starts again with the application icon alone, at 1-based index 1. A null image
    // stays null, since scaling is skipped, yet it still takes slot 1. Scaling keeps the aspect
    // ratio: a 64x48 image becomes 32x24.
    m_icons = {applicationIcon.isNull()
                   ? applicationIcon
                   : applicationIcon.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation)};
}

int AvailableDrivesModel::appendIcon(const QImage& icon)
{
    // The new count is the 1-based index of the image just added: with only the application icon
    // present, the first drive icon gets 2.
    m_icons.append(icon);
    return int(m_icons.size());
}
