// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drives/CheckableRowsModel.h"

#include <QImage>
#include <QList>

// The AvailableDrivesList (lvDrives): the drives of the computer in the Computer box,
// columns "Label", "Size", "Free", "File System", the check mark telling whether the drive
// is watched. The icons live in the list's own image list (ilDriveIcons), image 1 being
// the main window's icon.
class AvailableDrivesModel final : public CheckableRowsModel {
    Q_OBJECT
public:
    struct Row {
        QString text; // DriveText
        QString computer;
        bool logging = false; // copied into the watched list when the drive becomes watched
        QString size;
        QString free;
        QString fileSystem;
        QString toolTip;
        int icon = 0; // 1-based index into icons()
        bool checked = false;
    };
    enum Column { Label, Size, Free, FileSystem, ColumnCount };

    using CheckableRowsModel::CheckableRowsModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // A tick or untick by the user: the row takes the new state, then userChecked().
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    const Row& row(int r) const { return m_rows.at(r); }
    // The row's fields by code; the check mark as well, without userChecked().
    void setRow(int r, const Row& row);
    void setChecked(int r, bool checked);
    int append(const Row& row);
    void clear();
    // The first row whose text is exactly `text`; -1 when none.
    int find(const QString& text) const;

    void resetIcons(const QImage& applicationIcon);
    int appendIcon(const QImage& icon);
    const QList<QImage>& icons() const { return m_icons; }

private:
    QList<Row> m_rows;
    QList<QImage> m_icons;
};
