/*
 * Builds the sort keys of one column before the measures list sorts. Add is called once for each
 * row from the top, and stores a text or a leading number per item data. Indices that fit the row
 * count go into a vector, and any other data goes into a map. Compare then only looks keys up and
 * never parses text.
 */
#include "app/frame/measuresortkeys.h"

#include <locale>

namespace
{

bool IsIndex(wxIntPtr data, std::size_t count)
{
    // Negative data and data at or beyond count go to the map instead.
    return data >= 0 && static_cast<std::size_t>(data) < count;
}

} // namespace

MeasureSortKeys::MeasureSortKeys(int column, bool ascending, int rows)
    : column(column), ascending(ascending), byIndex(rows > 0 ? rows : 0)
{
    // With the classic locale, a '.' is always the decimal point, whatever locale the program runs
    // in.
    stream.imbue(std::locale::classic());
}

void MeasureSortKeys::Add(wxIntPtr data, const wxString& text)
{
    // When several rows carry the same data, the first row's text is kept.
    Key& key = IsIndex(data, byIndex.size()) ? byIndex[data] : others[data];
    if (key.noted)
        return;
    key.noted = true;
    if (column == 1)
        key.text = text;
    else
        key.number = LeadingNumber(text);
}

const MeasureSortKeys::Key& MeasureSortKeys::KeyOf(wxIntPtr data) const
{
    // Data that no row noted compares as number 0 with an empty text.
    static const Key none;
    if (IsIndex(data, byIndex.size()))
        return byIndex[data];
    const auto found = others.find(data);
    return found == others.end() ? none : found->second;
}

int MeasureSortKeys::Compare(wxIntPtr first, wxIntPtr second) const
{
    int comparison = 0;
    if (column == 1)
    {
        const int order = KeyOf(first).text.compare(KeyOf(second).text);
        // The result is reduced to -1, 0 or 1, so that negating it for a descending sort is exact.
        comparison = order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    else if (column == 0 || column == 2 || column == 3)
    {
        const double difference = KeyOf(first).number - KeyOf(second).number;
        // With the tolerance, 1.000000001 and 1 compare equal.
        comparison = difference < -1e-8 ? -1 : difference > 1e-8 ? 1 : 0;
    }
    return ascending ? comparison : -comparison;
}

double MeasureSortKeys::LeadingNumber(const wxString& text)
{
    // The fail and eof flags from the previous text are cleared before the new text is loaded.
    stream.clear();
    stream.str(text.utf8_string());
    double number = 0;
    // "12.5 mV" gives 12.5, while "abc" fails and gives 0.
    if (!(stream >> number))
        return 0;
    return number;
}
