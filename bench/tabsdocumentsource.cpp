/*
 * Builds the benchmark's tab data in memory, writes it as a tabs document and reads a written
 * document back to count its series. SourceTabs and ManySmallTabs give the vectors of SeriesList
 * that WriteTabsFile names and serializes; ReadTabsSeriesCount loads the file through LoadDocument
 * and sums the series of every tab that ReadTabs returns, so the count can be set against the
 * number of series written.
 */
#include "bench/tabsdocumentsource.h"

#include <memory>

#include "documents/safefile.h"
#include "documents/tabsreader.h"
#include "documents/tabswriter.h"

std::vector<SeriesList> SourceTabs()
{
    std::vector<SeriesList> tabs(TabCount);
    for (int tab = 0; tab < TabCount; ++tab)
        for (int number = 1; number <= SeriesPerTab; ++number)
        {
            // Each series differs by its number: the value is 1000 + number, and the workbook path
            // is set only when number is a multiple of ten (10, 20 up to 1000, so 100 of each
            // tab's 1000 series).
            auto series = std::make_unique<Series>(wxString::Format(L"Серия %d", number),
                                                   1000.0 + number, number, 10, MeasuresPerSeries,
                                                   number % 10 == 0 ? "/data/book.xls" : "");
            std::vector<Measure> measures;
            for (int i = 0; i < MeasuresPerSeries; ++i)
                measures.emplace_back(990.0f + 0.37f * i + 0.01f * number, L"имп/с",
                                      12.5f + 0.1f * i, 1000.0f + i);
            series->SetMeasures(measures);
            DynParamsSettings settings;
            settings.setParams = number % 2 == 0;
            settings.paramNumbers = {113, 115, 117};
            settings.values = {"2.5", "10", "0.125"};
            // With number from 1, the algorithm cycles 0, 1, 2, -1 (number 4 gives 4 % 4 - 1 =
            // -1).
            settings.algorithm = number % 4 - 1;
            series->SetDynParamsSettings(settings);
            tabs[tab].Add(std::move(series));
        }
    return tabs;
}

std::vector<SeriesList> ManySmallTabs()
{
    std::vector<SeriesList> tabs(ManyTabCount);
    for (SeriesList& tab : tabs)
        tab.Add(std::make_unique<Series>(L"Серия", 1000.0, 1, 10, 20, ""));
    return tabs;
}

bool WriteTabsFile(const std::vector<SeriesList>& tabs, const std::string& path)
{
    std::vector<TabToWrite> named;
    for (size_t tab = 0; tab < tabs.size(); ++tab)
        named.push_back({wxString::Format("%d", static_cast<int>(tab + 1)), tabs[tab]});
    TiXmlDocument document;
    WriteTabsDocument(document, named);
    return WriteDocumentFile(wxString::FromUTF8(path), document);
}

bool LoadDocument(wxXmlDocument& document, const std::string& path)
{
    // A document without a root counts as not loaded, so a caller may use GetRoot after a true
    // result.
    return document.Load(wxString::FromUTF8(path), "UTF-8") && document.GetRoot() != nullptr;
}

std::size_t ReadTabsSeriesCount(const std::string& path)
{
    wxXmlDocument document;
    if (!LoadDocument(document, path))
        return 0;
    std::size_t count = 0;
    for (const LoadedTab& tab : ReadTabs(document.GetRoot()->GetChildren()))
        count += tab.series.size();
    return count;
}
