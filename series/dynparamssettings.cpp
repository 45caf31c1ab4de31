/*
 * Reads a value text by position, giving empty text when out of range.
 */
#include "series/dynparamssettings.h"

wxString DynParamsSettings::GetValue(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= values.size())
        return wxString();
    return values[index];
}
