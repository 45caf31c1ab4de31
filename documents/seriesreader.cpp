/*
 * Turns series elements of a wxXmlNode tree back into Series objects, in the forms
 * serieselement.cpp writes. ReadSeriesElements walks the sibling elements and hands each to
 * ReadSeries. ReadSeries reads the attributes, the flags and the algorithm, then the param
 * elements from the place FirstParam gives for the layout. It then reads the measures from the
 * first child element, unless the layout is Scripts. Children are found by position, not by name,
 * so the reader and the writer must keep the same order.
 */
#include "documents/seriesreader.h"

#include "device/algorithminfo.h"
#include "documents/readvalue.h"
#include "documents/xmlnodes.h"

namespace
{

// Each measure element gives its first four child element texts: average, unit, counting rate and
// pulses, the order in which AppendMeasuresElement appends them.
std::vector<Measure> ReadMeasures(const wxXmlNode* measuresElement)
{
    std::vector<Measure> measures;
    if (measuresElement == nullptr)
        return measures;
    for (const wxXmlNode* measure = ElementFrom(measuresElement->GetChildren()); measure != nullptr;
         measure = NextElement(*measure))
        measures.emplace_back(
            ReadFloat(ChildElementText(*measure, 0)), ChildElementText(*measure, 1),
            ReadFloat(ChildElementText(*measure, 2)), ReadFloat(ChildElementText(*measure, 3)));
    return measures;
}

void ReadParams(const wxXmlNode* first, DynParamsSettings& settings)
{
    // Every element from the start onwards counts as a param, whatever its name; in the Tabs
    // layout the walk starts at the second child element.
    for (const wxXmlNode* param = ElementFrom(first); param != nullptr; param = NextElement(*param))
    {
        // The cast keeps the low 8 bits, so an index of 257 reads as 1.
        settings.paramNumbers.push_back(
            static_cast<std::uint8_t>(ReadInteger(param->GetAttribute("index"))));
        // The value text is kept as stored and is not parsed.
        settings.values.push_back(param->GetAttribute("value"));
    }
}

// The first of the param elements of the layout; null when there are none.
const wxXmlNode* FirstParam(const wxXmlNode& element, SeriesLayout layout)
{
    switch (layout)
    {
    case SeriesLayout::Archive:
    {
        // The second child element is the params element; with fewer than two child elements there
        // are no params.
        const wxXmlNode* params = ChildElement(element, 1);
        return params == nullptr ? nullptr : params->GetChildren();
    }
    case SeriesLayout::Scripts:
        // With no measures element, every child of the series element is taken as a param.
        return element.GetChildren();
    case SeriesLayout::Tabs:
        return ChildElement(element, 1);
    }
    // Reached only for a value outside the three layouts.
    return nullptr;
}

std::int32_t ReadAlgorithm(const wxXmlNode& element)
{
    wxString text;
    if (!element.GetAttribute("algorithm", &text))
        return -1;
    // Which point the series is for is not known here, only that no point numbers an algorithm
    // beyond a byte: such an index, like one below none, is none, however many digits it has.
    const std::int64_t algorithm = ReadWideInteger(text);
    return AlgorithmNumber(algorithm) ? static_cast<std::int32_t>(algorithm) : -1;
}

std::unique_ptr<Series> ReadSeries(const wxXmlNode& element, SeriesLayout layout)
{
    const std::int32_t number = ReadInteger(element.GetAttribute("number"));
    const wxString name = element.GetAttribute("name");
    const double trueValue = ReadDouble(element.GetAttribute("truevalue"));
    const std::int32_t quantity = ReadInteger(element.GetAttribute("quantity"));
    const std::int32_t time = ReadInteger(element.GetAttribute("time"));
    DynParamsSettings settings;
    settings.setParams = ReadFlag(element.GetAttribute("set_dyn_param"));
    settings.rollbackParams = ReadFlag(element.GetAttribute("rollback_param"));
    settings.setAlgorithm = ReadFlag(element.GetAttribute("set_dyn_algo"));
    settings.rollbackAlgorithm = ReadFlag(element.GetAttribute("rollback_algo"));
    settings.algorithm = ReadAlgorithm(element);
    if (settings.setParams)
        ReadParams(FirstParam(element, layout), settings);
    const wxString calcBlock = element.GetAttribute("calc_block");

    // Scripts series are built without measures. The other layouts read them from the first child
    // element, and a missing one gives an empty list.
    auto series = layout == SeriesLayout::Scripts
                      ? std::make_unique<Series>(name, trueValue, number, time, quantity, calcBlock)
                      : std::make_unique<Series>(ReadMeasures(ChildElement(element, 0)), name,
                                                 trueValue, number, time, quantity, calcBlock);
    // The settings are applied after construction, as the constructors do not take them.
    series->SetDynParamsSettings(settings);
    return series;
}

} // namespace

std::vector<std::unique_ptr<Series>> ReadSeriesElements(const wxXmlNode* first, SeriesLayout layout)
{
    std::vector<std::unique_ptr<Series>> series;
    for (const wxXmlNode* element = ElementFrom(first); element != nullptr;
         element = NextElement(*element))
        series.push_back(ReadSeries(*element, layout));
    return series;
}
