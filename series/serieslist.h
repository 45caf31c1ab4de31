#pragma once

#include <memory>
#include <vector>

#include "series/series.h"

// The ordered series of one tab, with the tab's unsaved-changes mark. Inserting or erasing keeps
// the numbers of the following series equal to their 1-based positions.
class SeriesList
{
public:
    // Null when there is no series at index.
    Series* GetSeries(int index) const;
    // Appends without renumbering: the series keeps the number it was given.
    void Add(std::unique_ptr<Series> newSeries);
    // Inserts after every series whose number is not above the new one's, without renumbering,
    // and gives the position: a series read from a file keeps the number that the file gives
    // it. A list filled so is in the order of the numbers, those of equal numbers in the order
    // placed, and a list in that order stays so when it is placed again series by series.
    int PlaceByNumber(std::unique_ptr<Series> newSeries);
    // Inserts before the series at index, or appends when index is not a position in the list.
    void Insert(std::unique_ptr<Series> newSeries, int index);
    // Deletes the series at index; an index that is not a position in the list does nothing.
    void Erase(int index);
    // Deletes every series; the modified flag stays as it was.
    void Clear() { series.clear(); }

    std::vector<std::unique_ptr<Series>> series;
    // Set and cleared by the list's users; the list itself never touches it.
    bool modified = false;

private:
    void RenumberFrom(size_t position);
};
