/*
 * Owns a tab's series in order. Insert and Erase renumber from the changed position onward, so
 * each following series has its position plus one; PlaceByNumber keeps the numbers it is given.
 */
#include "series/serieslist.h"

#include <algorithm>
#include <utility>

namespace
{

bool IsPosition(int index, size_t count)
{
    return index >= 0 && static_cast<size_t>(index) < count;
}

} // namespace

Series* SeriesList::GetSeries(int index) const
{
    return IsPosition(index, series.size()) ? series[index].get() : nullptr;
}

void SeriesList::Add(std::unique_ptr<Series> newSeries)
{
    series.push_back(std::move(newSeries));
}

int SeriesList::PlaceByNumber(std::unique_ptr<Series> newSeries)
{
    // upper_bound places the new series after any equal numbers: numbers 1, 2, 2, 5 with a new 2
    // give position 3.
    const auto at = std::upper_bound(series.begin(), series.end(), newSeries->GetNumber(),
                                     [](std::int32_t number, const std::unique_ptr<Series>& placed)
                                     { return number < placed->GetNumber(); });
    const auto position = at - series.begin();
    series.insert(at, std::move(newSeries));
    return static_cast<int>(position);
}

void SeriesList::Insert(std::unique_ptr<Series> newSeries, int index)
{
    if (!IsPosition(index, series.size()))
    {
        Add(std::move(newSeries));
        return;
    }
    series.insert(series.begin() + index, std::move(newSeries));
    // The inserted series keeps its own number; only those after it are renumbered.
    RenumberFrom(index + 1);
}

void SeriesList::Erase(int index)
{
    if (!IsPosition(index, series.size()))
        return;
    series.erase(series.begin() + index);
    // Erasing position 1 of numbers 1, 2, 3 leaves 1, 3, which become 1, 2.
    RenumberFrom(index);
}

void SeriesList::RenumberFrom(size_t position)
{
    for (; position < series.size(); ++position)
        series[position]->SetNumber(static_cast<std::int32_t>(position + 1));
}
