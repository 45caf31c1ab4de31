/*
 * Builds sample series lists and tabs for the document tests. It also provides helpers that print
 * a TinyXML document to a string and load a string as the program does. A series can be turned
 * into one line of its stored fields, so that what was written and what was read back can be
 * compared as plain text.
 */
#include "documentfixture.h"

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "documents/documentload.h"

namespace documents_test
{

SeriesList FixtureList()
{
    SeriesList list;
    auto first =
        std::make_unique<Series>(L"Серия 1", 1234567.0, 1, 10, 2, L"/home/оператор/книга.xls");
    first->SetMeasures(
        {Measure(1234.5678f, L"имп/с", 12.345f, 100.0f), Measure(1500.0f, L"имп/с", 0.5f, 7.25f)});
    DynParamsSettings settings;
    settings.setParams = true;
    settings.rollbackParams = true;
    settings.setAlgorithm = true;
    // paramNumbers and values are paired by index; Described reads paramNumbers[i] for each value,
    // so the two lists must have the same length.
    settings.paramNumbers = {113, 115};
    settings.values = {"2.5", L"Да"};
    settings.algorithm = 2;
    first->SetDynParamsSettings(settings);
    list.Add(std::move(first));
    // The second series has an empty workbook path and no measures or settings, and its name holds
    // characters that XML must escape.
    list.Add(std::make_unique<Series>("B&<", 0.5, 2, 1, 5, ""));
    return list;
}

SeriesList ListOfTexts(const wxString& name, const wxString& path, const wxString& unit,
                       const wxString& value)
{
    SeriesList list;
    auto series = std::make_unique<Series>(name, 1.0, 1, 1, 1, path);
    series->SetMeasures({Measure(1.0f, unit, 1, 2)});
    DynParamsSettings settings;
    settings.setParams = true;
    settings.paramNumbers = {113};
    settings.values = {value};
    series->SetDynParamsSettings(settings);
    list.Add(std::move(series));
    return list;
}

std::vector<TabToWrite> FixtureTabs(const SeriesList& list)
{
    // Static, so the empty list outlives this call just as the caller's list does.
    static const SeriesList empty;
    return {{L"Вкладка", list}, {"2", empty}};
}

std::string Printed(const TiXmlDocument& document)
{
    char* buffer = nullptr;
    size_t size = 0;
    // The stream grows its own buffer. Closing it flushes and sets buffer and size, and the buffer
    // must then be freed.
    FILE* stream = open_memstream(&buffer, &size);
    document.SaveFile(stream);
    std::fclose(stream);
    // Built from the size rather than as a C string, so every byte written is kept.
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

std::unique_ptr<wxXmlDocument> Loaded(const std::string& text)
{
    auto document = std::make_unique<wxXmlDocument>();
    // A non-fatal check, because gtest's fatal assertions can only be used in functions returning
    // void; the document is returned even when loading fails.
    EXPECT_EQ(LoadXmlDocument(*document, text), ReadOutcome::Read) << text;
    return document;
}

std::string Described(const Series& series)
{
    const DynParamsSettings settings = series.GetDynParamsSettings();
    // Flags are printed as 0 or 1 in the order set, rollback, set algorithm, rollback algorithm.
    wxString text = wxString::Format(
        "number=%d;name=%s;true=%s;quantity=%d;time=%d;flags=%d%d%d%d;algorithm=%d;calc=%s;",
        series.GetNumber(), series.GetName(), series.TrueValueText(), series.GetQuantity(),
        series.GetTime(), int(settings.setParams), int(settings.rollbackParams),
        int(settings.setAlgorithm), int(settings.rollbackAlgorithm), settings.algorithm,
        series.GetCalcBlock());
    text += "params=";
    for (size_t i = 0; i < settings.values.size(); ++i)
        text += wxString::Format("%d:%s,", int(settings.paramNumbers[i]), settings.values[i]);
    text += ";measures=";
    for (int i = 0; i < series.GetMeasureCount(); ++i)
        text += series.MeasureRawValueExpText(i) + "/" + series.MeasureUnitText(i) + "/" +
                series.MeasureCountingRateText(i) + "/" + series.MeasurePulsesText(i) + ",";
    // Converted to UTF-8 so that the Cyrillic texts compare byte for byte with std::string
    // expectations.
    return text.utf8_string() + ";";
}

std::string Described(const std::vector<std::unique_ptr<Series>>& series)
{
    std::string text;
    for (const auto& one : series)
        text += Described(*one) + "\n";
    return text;
}

} // namespace documents_test
