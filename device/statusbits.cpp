/*
 * Maps status bit numbers to their text and style, falling back to an empty text and the shared
 * default style for a bit without an entry. MakeDefault replaces the whole map with eleven
 * built-in texts numbered 1 to 11.
 */
#include "device/statusbits.h"

#include <algorithm>

#include <wx/intl.h>

StatusBits::StatusBits(const std::map<int, StatusBitInfo>& entries)
    : entries(entries), bitCount(std::min(static_cast<int>(entries.size()), MaxBitCount))
{
}

wxString StatusBits::GetText(int bit) const
{
    const auto entry = entries.find(bit);
    return entry == entries.end() ? wxString() : entry->second.GetText();
}

const StatusStyle& StatusBits::GetStyle(int bit) const
{
    const auto entry = entries.find(bit);
    return entry == entries.end() ? StatusStyle::Default() : entry->second.GetStyle();
}

void StatusBits::MakeDefault()
{
    static const char* const texts[] = {
        wxTRANSLATE("Shortcut circuit"),
        wxTRANSLATE("Block is absence"),
        wxTRANSLATE("Block is broken"),
        wxTRANSLATE("Memory is broken"),
        wxTRANSLATE("Unknown block type"),
        wxTRANSLATE("Threshold is exceeded"),
        wxTRANSLATE("Preliminary threshold is exceeded"),
        wxTRANSLATE("Threshold is reduced"),
        wxTRANSLATE("Block sensitivity is exceeded"),
        wxTRANSLATE("Block isn't ready"),
        wxTRANSLATE("Params have been changed"),
    };
    entries.clear();
    int bit = 1;
    for (const char* text : texts)
    {
        // Translated at each call into the current language, since wxTRANSLATE only marks the
        // texts; each style comes from DefaultStatusSeverity.
        entries[bit] = StatusBitInfo(wxGetTranslation(text), DefaultStatusSeverity(bit));
        ++bit;
    }
    bitCount = static_cast<int>(entries.size());
}

int DefaultStatusSeverity(int bit)
{
    // Bit 0 and negative bits also fall here and get severity 1.
    if (bit <= 5)
        return 1;
    if (bit <= 9)
        return 2;
    return 0;
}
