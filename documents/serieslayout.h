#pragma once

// Where the measures and the parameter values of a series element stand in each document kind
// that stores settings. The readers find them by position, as the writers put them.
enum class SeriesLayout
{
    // First child the measures element; second, when the series sets parameters, a params
    // element holding the param elements (present even when empty).
    Archive,
    // No measures; the param elements are the children of the series element itself.
    Scripts,
    // First child the measures element; the param elements follow it directly.
    Tabs,
};
