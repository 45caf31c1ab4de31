/*
 * Builds the TinyXML series element that the archive, scripts and tabs documents store, in pieces.
 * AppendSeriesElement writes the five common attributes and returns the element.
 * AppendMeasuresElement adds the measure texts under it. AppendStoredSeries chains both with the
 * settings attributes and the param elements, placing measures and params where the layout says.
 * Numbers and parameter values pass through ToAsciiBuffer; names, units and the calculation-block
 * path pass through ToUtf8Buffer.
 */
#include "documents/serieselement.h"

#include "device/numbertext.h"
#include "documents/textform.h"
#include "documents/xmlbuild.h"

namespace
{

// Decimal text from FormatNumber, reduced to ASCII; the flags, the algorithm, the quantity and the
// time are written through it.
std::string IntegerText(int value)
{
    return ToAsciiBuffer(FormatNumber("%d", value));
}

void SetSettingsAttributes(TiXmlElement& element, const Series& series,
                           const DynParamsSettings& settings)
{
    // The four flags go out as decimal integers, and the reader sets a flag only when it reads 1.
    element.SetAttribute("set_dyn_param", IntegerText(settings.setParams));
    element.SetAttribute("rollback_param", IntegerText(settings.rollbackParams));
    element.SetAttribute("set_dyn_algo", IntegerText(settings.setAlgorithm));
    element.SetAttribute("rollback_algo", IntegerText(settings.rollbackAlgorithm));
    // An algorithm of -1, which the reader gives for none, is written as -1 and reads back as
    // none.
    element.SetAttribute("algorithm", IntegerText(settings.algorithm));
    element.SetAttribute("calc_block", ToUtf8Buffer(series.GetCalcBlock()));
}

// One param element per value text, paired with the parameter number at its position.
void AppendParamElements(TiXmlElement& parent, const DynParamsSettings& settings)
{
    // The loop follows the values, so parameter numbers beyond the count of values are not
    // written.
    for (size_t position = 0; position < settings.values.size(); ++position)
    {
        TiXmlElement& param = AppendElement(parent, "param");
        // Settings made by the program always pair the two lists; a missing number is written
        // as 0 rather than read from beyond the list.
        const int number =
            position < settings.paramNumbers.size() ? settings.paramNumbers[position] : 0;
        SetIntegerAttribute(param, "index", number);
        param.SetAttribute("value", ToAsciiBuffer(settings.values[position]));
    }
}

} // namespace

TiXmlElement& AppendSeriesElement(TiXmlNode& parent, const Series& series, const SeriesNames& names)
{
    // The caller owns the document; the returned reference lets the measures and the settings be
    // added to this same element.
    TiXmlElement& element = AppendElement(parent, names.series);
    SetIntegerAttribute(element, names.number, series.GetNumber());
    element.SetAttribute(names.name, ToUtf8Buffer(series.GetName()));
    element.SetAttribute(names.trueValue, ToAsciiBuffer(series.TrueValueText()));
    element.SetAttribute(names.quantity, IntegerText(series.GetQuantity()));
    element.SetAttribute(names.time, IntegerText(series.GetTime()));
    return element;
}

void AppendMeasuresElement(TiXmlElement& element, const Series& series, const SeriesNames& names)
{
    TiXmlElement& measures = AppendElement(element, names.measures);
    for (int index = 0; index < series.GetMeasureCount(); ++index)
    {
        TiXmlElement& measure = AppendElement(measures, names.measure);
        AppendTextElement(measure, names.average,
                          ToAsciiBuffer(series.MeasureRawValueExpText(index)));
        AppendTextElement(measure, names.measurement, ToUtf8Buffer(series.MeasureUnitText(index)));
        AppendTextElement(measure, names.accuracy,
                          ToAsciiBuffer(series.MeasureCountingRateText(index)));
        AppendTextElement(measure, names.pulses, ToAsciiBuffer(series.MeasurePulsesText(index)));
    }
}

void AppendStoredSeries(TiXmlNode& parent, const Series& series, SeriesLayout layout)
{
    const SeriesNames names;
    const DynParamsSettings settings = series.GetDynParamsSettings();
    TiXmlElement& element = AppendSeriesElement(parent, series, names);
    SetSettingsAttributes(element, series, settings);
    // A Scripts series carries no measures, and the reader then builds it without a measures list.
    if (layout != SeriesLayout::Scripts)
        AppendMeasuresElement(element, series, names);
    // Without the set flag no param elements are written, and the reader does not look for any.
    if (!settings.setParams)
        return;
    // In Archive the params element becomes the series element's second child, after measures. In
    // Tabs the params follow measures directly, where FirstParam looks for them.
    if (layout == SeriesLayout::Archive)
        AppendParamElements(AppendElement(element, "params"), settings);
    else
        AppendParamElements(element, settings);
}
