#pragma once

#include <cstddef>
#include <vector>

#include <wx/string.h>

#include "device/pointinfo.h"
#include "series/dynparamssettings.h"

// What the dynamic-parameter dialogs show and what their OK stores, kept apart from the windows.
// Row i always stands for parameter i of the point description as read.

// Values are shown rounded to this many significant digits.
constexpr int kShownParamPrecision = 3;

struct DynParamRow
{
    wxString editText;  // column 0 as filled: the series' value text, else the point's shown value
    bool fromPoint;     // column 0 was filled from the point's value, not from the series
    wxString name;      // column 1
    wxString pointText; // column 2: the point's value as shown
    wxString fullText;  // the point's value at full precision
};

// One row per parameter of the point; column 0 takes value text i of seriesValues where there is
// one. Raises delvo_nexil::Exception for a parameter value without a text form.
std::vector<DynParamRow> MakeDynParamRows(const PointInfo& point,
                                          const std::vector<wxString>& seriesValues);

// The algorithm choice item to preselect: the settings' index or, for -1, the point's current
// algorithm (numbered from 1 by the point); -1 when that falls outside the list.
int PreselectedAlgorithm(int settingsAlgorithm, int pointAlgorithm, std::size_t algorithmCount);

// The value text that a row stores: an emptied cell, and a cell still showing the point's rounded
// value as filled, stand for the point's value at full precision, so that confirming unchanged
// cells writes back exactly what was read; any other text is taken as typed.
wxString StoredValueText(const DynParamRow& row, const wxString& cellText);

// Rebuilds the settings' value texts and parameter numbers from the column-0 texts: exactly one
// of each per parameter of the point.
void StoreDynParamValues(const PointInfo& point, const std::vector<DynParamRow>& rows,
                         const std::vector<wxString>& cellTexts, DynParamsSettings& settings);

// Sets the point's parameters from the settings' value texts by position, as far as both lists
// go; parameters beyond the texts keep their values.
void ApplyDynParamValues(const DynParamsSettings& settings, PointInfo& point);
