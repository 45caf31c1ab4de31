/*
 * Builds the rows that the dynamic-parameter dialogs show from a point description and a series'
 * value texts, and turns the edited cells back into settings. MakeDynParamRows fills the rows;
 * StoredValueText and StoreDynParamValues read the cells back through those rows by index;
 * ApplyDynParamValues copies the stored texts onto the point.
 */
#include "app/run/dynparamsrows.h"

#include <algorithm>

std::vector<DynParamRow> MakeDynParamRows(const PointInfo& point,
                                          const std::vector<wxString>& seriesValues)
{
    std::vector<DynParamRow> rows;
    rows.reserve(point.params.size());
    for (std::size_t i = 0; i < point.params.size(); ++i)
    {
        const PointParam& param = point.params[i];
        DynParamRow row;
        row.pointText = param.ValueToString(kShownParamPrecision);
        row.fullText = param.ValueToFullString();
        // Series texts beyond the point's parameters go unused; with 2 series texts and 4
        // parameters, rows 2 and 3 are filled from the point.
        row.fromPoint = i >= seriesValues.size();
        row.editText = row.fromPoint ? row.pointText : seriesValues[i];
        row.name = param.GetName();
        rows.push_back(row);
    }
    return rows;
}

int PreselectedAlgorithm(int settingsAlgorithm, int pointAlgorithm, std::size_t algorithmCount)
{
    // With settings -1 and point algorithm 3, item 2 is preselected; with an empty list, every
    // index gives -1.
    const int index = settingsAlgorithm == -1 ? pointAlgorithm - 1 : settingsAlgorithm;
    return index >= 0 && static_cast<std::size_t>(index) < algorithmCount ? index : -1;
}

wxString StoredValueText(const DynParamRow& row, const wxString& cellText)
{
    // A series-filled row is never replaced by the point's value unless its cell was emptied.
    if (cellText.empty() || (row.fromPoint && cellText == row.editText))
        return row.fullText;
    return cellText;
}

void StoreDynParamValues(const PointInfo& point, const std::vector<DynParamRow>& rows,
                         const std::vector<wxString>& cellTexts, DynParamsSettings& settings)
{
    settings.paramNumbers.clear();
    settings.values.clear();
    // The shortest of the three lists bounds the loop, so values and parameter numbers always end
    // with the same count.
    const std::size_t count = std::min({point.params.size(), rows.size(), cellTexts.size()});
    for (std::size_t i = 0; i < count; ++i)
    {
        settings.values.push_back(StoredValueText(rows[i], cellTexts[i]));
        settings.paramNumbers.push_back(point.params[i].GetNumber());
    }
}

void ApplyDynParamValues(const DynParamsSettings& settings, PointInfo& point)
{
    const std::size_t count = std::min(settings.values.size(), point.params.size());
    for (std::size_t i = 0; i < count; ++i)
        point.params[i].SetValueFromString(settings.values[i]);
}
