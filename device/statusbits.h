#pragma once

#include <map>

#include <wx/string.h>

#include "device/statusstyle.h"

// The meaning of one status bit as the point names it.
class StatusBitInfo
{
public:
    StatusBitInfo() = default;
    StatusBitInfo(const wxString& text, int severity) : text(text), style(severity) {}

    const wxString& GetText() const { return text; }
    const StatusStyle& GetStyle() const { return style; }

private:
    wxString text;
    StatusStyle style;
};

// The point's table of status bits. Bit number k (from 1) describes bit k - 1 of the status word.
class StatusBits
{
public:
    static constexpr int MaxBitCount = 16;

    StatusBits() = default;
    // Every entry is kept; the bit count is the number of entries, at most 16.
    explicit StatusBits(const std::map<int, StatusBitInfo>& entries);

    // Empty for a bit without an entry.
    wxString GetText(int bit) const;
    // The default style for a bit without an entry.
    const StatusStyle& GetStyle(int bit) const;
    int GetBitCount() const { return bitCount; }

    // The built-in table of eleven bits that stands in when a point gives none.
    void MakeDefault();

private:
    std::map<int, StatusBitInfo> entries;
    int bitCount = 0;
};

// The severity of a bit whose severity the point does not give: 1 up to bit 5, 2 for bits 6 to 9,
// 0 from bit 10 on.
int DefaultStatusSeverity(int bit);
