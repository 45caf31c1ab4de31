#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "series/dynparamssettings.h"
#include "series/measure.h"

// One series of measures in a tab: its definition, the measures of its last run, the statistics
// over them and the SI scaling with which they are shown. Callers read it only through the
// getters and text getters, so that every number looks the same on screen and in every file.
class Series
{
public:
    Series(const wxString& name, double trueValue, std::int32_t number, std::int32_t time,
           std::int32_t quantity, const wxString& calcBlock);
    // A series read back with its measures: the statistics and the scaling are computed from
    // the unscaled values given.
    Series(const std::vector<Measure>& measures, const wxString& name, double trueValue,
           std::int32_t number, std::int32_t time, std::int32_t quantity,
           const wxString& calcBlock);

    void SetName(const wxString& newName) { name = newName; }
    void SetNumber(std::int32_t newNumber) { number = newNumber; }
    void SetTime(std::int32_t newTime) { time = newTime; }
    void SetQuantity(std::int32_t newQuantity) { quantity = newQuantity; }
    void SetTrueValue(float newTrueValue);
    // The result of a run: the values are unscaled, so the scaling starts afresh.
    void SetMeasures(const std::vector<Measure>& newMeasures);
    void SetDynParamsSettings(const DynParamsSettings& settings) { dynParamsSettings = settings; }
    // An empty path removes the calculation block.
    void SetCalcBlock(const wxString& path) { calcBlock = path; }

    wxString GetName() const { return name; }
    std::int32_t GetNumber() const { return number; }
    std::int32_t GetTime() const { return time; }
    std::int32_t GetQuantity() const { return quantity; }
    double GetTrueValue() const { return trueValue; }
    // The true value in the unit of the scaled values.
    double GetEffectiveTrueValue() const;
    int GetMeasureCount() const { return static_cast<int>(measures.size()); }
    // True once the series was given measures, by a run or from a file, even when they were
    // emptied since.
    bool IsScaled() const { return scaled; }
    DynParamsSettings GetDynParamsSettings() const { return dynParamsSettings; }
    wxString GetCalcBlock() const { return calcBlock; }

    wxString AverageText() const;
    wxString MinimumText() const;
    wxString MaximumText() const;
    // Empty below two measures, where a deviation means nothing.
    wxString DeviationText() const;
    wxString RelativeErrorText() const;
    wxString TrueValueText() const;
    wxString TrueValueWithUnitText() const;
    wxString UnitText(int index) const;

    // An index outside the measures reads the first one; a series without measures gives the
    // empty text, or its own unit text from MeasureUnitText.
    wxString MeasureValueText(int index) const;
    wxString MeasureRawValueText(int index) const;
    wxString MeasureRawValueExpText(int index) const;
    wxString MeasureUnitText(int index) const;
    wxString MeasureCountingRateText(int index) const;
    wxString MeasurePulsesText(int index) const;

private:
    void ComputeStatistics();
    static float ComputeDeviation(const std::vector<float>& values, float average);
    void AutoScale();
    bool HasScaledMeasures() const { return scaled && !measures.empty(); }
    const Measure& MeasureAt(int index) const;
    double RawValue(int index) const;

    wxString name;
    std::vector<Measure> measures;
    double trueValue;
    std::int32_t number;
    std::int32_t time;
    std::int32_t quantity;
    wxString unitText;
    // Average, minimum and maximum follow the scaling; the deviation and the relative error (in
    // percent) do not.
    float average = 0;
    float minimum = 0;
    float maximum = 0;
    float deviation = 0;
    float relativeError = 0;
    // Set by the first scaling of measures and never cleared: it marks a series with results.
    bool scaled = false;
    wxString prefix;
    // Holds the value of a 32-bit float factor.
    double factor = 1.0;
    DynParamsSettings dynParamsSettings;
    wxString calcBlock;
};
