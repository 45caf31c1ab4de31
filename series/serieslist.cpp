#include "series/serieslist.h"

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

void SeriesList::Place(std::unique_ptr<Series> newSeries, int index)
{
    if (IsPosition(index, series.size()))
        series.insert(series.begin() + index, std::move(newSeries));
    else
        Add(std::move(newSeries));
}

void SeriesList::Insert(std::unique_ptr<Series> newSeries, int index)
{
    const bool inside = IsPosition(index, series.size());
    Place(std::move(newSeries), index);
    if (inside)
        RenumberFrom(index + 1);
}

void SeriesList::Erase(int index)
{
    if (!IsPosition(index, series.size()))
        return;
    series.erase(series.begin() + index);
    RenumberFrom(index);
}

void SeriesList::RenumberFrom(size_t position)
{
    for (; position < series.size(); ++position)
        series[position]->SetNumber(static_cast<std::int32_t>(position + 1));
}
