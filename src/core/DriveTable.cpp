// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DriveTable.h"

#include "base/GlintoraError.h"

void DriveTable::makeEmpty()
{
    m_records.clear();
    m_records.append(DriveRecord{});
}

int DriveTable::append()
{
    m_records.append(DriveRecord{});
    // Entry 0 counts in the list but not in size(), so the new record's index equals the new
    // size(): the first append after makeEmpty returns 1.
    return size();
}

void DriveTable::swap(int i, int j)
{
    std::swap((*this)[i], (*this)[j]);
}

DriveRecord& DriveTable::operator[](int index)
{
    // Valid indices run from 0 to size(), entry 0 included; anything else throws the subscript
    // error before the list is touched.
    if (index < 0 || index > size())
        throw GlintoraError(GlintoraError::SubscriptOutOfRange,
                            GlintoraError::standardDescription(GlintoraError::SubscriptOutOfRange));
    return m_records[index];
}

const DriveRecord& DriveTable::operator[](int index) const
{
    return const_cast<DriveTable&>(*this)[index];
}
