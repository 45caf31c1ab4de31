// Builds and writes a tabs document of 10 tabs x 1,000 series x 20 measures with the documents'
// writer and safe file write, and reads it back into plain series with the documents' reader,
// against TinyXML alone building and saving the same document (from texts formatted in
// advance, so that it pays only for its nodes and its printing) and the toolkit's XML reader
// alone loading it.
//
// Each phase runs in a child process forked from a parent that holds the source series, so
// that no phase inherits the heap of another. The child clears its peak resident size
// (/proc/self/clear_refs) and reports the growth of that peak over its resident size at the
// start, together with the wall time of the phase. The figures are medians of 5 rounds in
// which the phases take turns.
//
//   bench_tabsdocument [folder]   (the files go to a new folder under folder, default /tmp)

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <tinyxml.h>
#include <wx/xml/xml.h>

#include "bench/benchsupport.h"
#include "bench/tabsdocumentsource.h"
#include "documents/safefile.h"
#include "documents/tabswriter.h"
#include "documents/textform.h"
#include "series/serieslist.h"

namespace
{

constexpr int Rounds = 5;

// The texts of the document as the writer stores them, for TinyXML alone.
struct PlainSeries
{
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<std::string> measureTexts;
    std::vector<std::pair<int, std::string>> params;
};

struct PlainTab
{
    std::string name;
    std::vector<PlainSeries> series;
};

std::vector<PlainTab> PlainTexts(const std::vector<SeriesList>& tabs)
{
    std::vector<PlainTab> plain;
    for (size_t tab = 0; tab < tabs.size(); ++tab)
    {
        plain.push_back({std::to_string(tab + 1), {}});
        for (const auto& series : tabs[tab].series)
        {
            const DynParamsSettings settings = series->GetDynParamsSettings();
            PlainSeries texts;
            texts.attributes = {
                {"number", std::to_string(series->GetNumber())},
                {"name", ToUtf8Buffer(series->GetName())},
                {"truevalue", ToAsciiBuffer(series->TrueValueText())},
                {"quantity", std::to_string(series->GetQuantity())},
                {"time", std::to_string(series->GetTime())},
                {"set_dyn_param", std::to_string(settings.setParams)},
                {"rollback_param", std::to_string(settings.rollbackParams)},
                {"set_dyn_algo", std::to_string(settings.setAlgorithm)},
                {"rollback_algo", std::to_string(settings.rollbackAlgorithm)},
                {"algorithm", std::to_string(settings.algorithm)},
                {"calc_block", ToUtf8Buffer(series->GetCalcBlock())},
            };
            for (int i = 0; i < series->GetMeasureCount(); ++i)
                texts.measureTexts.insert(texts.measureTexts.end(),
                                          {ToAsciiBuffer(series->MeasureRawValueExpText(i)),
                                           ToUtf8Buffer(series->MeasureUnitText(i)),
                                           ToAsciiBuffer(series->MeasureCountingRateText(i)),
                                           ToAsciiBuffer(series->MeasurePulsesText(i))});
            if (settings.setParams)
                for (size_t i = 0; i < settings.values.size(); ++i)
                    texts.params.emplace_back(settings.paramNumbers[i],
                                              ToAsciiBuffer(settings.values[i]));
            plain.back().series.push_back(std::move(texts));
        }
    }
    return plain;
}

TiXmlElement* Child(TiXmlNode* parent, const char* name)
{
    return parent->LinkEndChild(new TiXmlElement(name))->ToElement();
}

void BuildPlainDocument(TiXmlDocument& document, const std::vector<PlainTab>& tabs)
{
    static const char* const measureNames[] = {"average", "measurement", "accuracy", "pulses"};
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement* root = Child(&document, "tabs");
    for (const PlainTab& tab : tabs)
    {
        TiXmlElement* tabElement = Child(root, "tab");
        tabElement->SetAttribute("name", tab.name.c_str());
        TiXmlElement* scripts = Child(tabElement, "scripts");
        for (const PlainSeries& series : tab.series)
        {
            TiXmlElement* element = Child(scripts, "series");
            for (const auto& attribute : series.attributes)
                element->SetAttribute(attribute.first.c_str(), attribute.second.c_str());
            TiXmlElement* measures = Child(element, "measures");
            for (size_t i = 0; i < series.measureTexts.size(); i += 4)
            {
                TiXmlElement* measure = Child(measures, "measure");
                for (size_t k = 0; k < 4; ++k)
                    Child(measure, measureNames[k])
                        ->LinkEndChild(new TiXmlText(series.measureTexts[i + k].c_str()));
            }
            for (const auto& param : series.params)
            {
                TiXmlElement* paramElement = Child(element, "param");
                paramElement->SetAttribute("index", param.first);
                paramElement->SetAttribute("value", param.second.c_str());
            }
        }
    }
}

std::string Content(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

} // namespace

int main(int argc, char** argv)
{
    char pattern[4096];
    std::snprintf(pattern, sizeof pattern, "%s/bench-tabsdocument-XXXXXX",
                  argc > 1 ? argv[1] : "/tmp");
    if (mkdtemp(pattern) == nullptr)
    {
        std::perror(pattern);
        return 1;
    }
    const std::string folder = pattern;
    const std::string ours = folder + "/ours.xml";
    const std::string plain = folder + "/tinyxml.xml";

    const std::vector<SeriesList> source = SourceTabs();
    std::vector<TabToWrite> tabs;
    for (size_t tab = 0; tab < source.size(); ++tab)
        tabs.push_back({wxString::Format("%d", static_cast<int>(tab + 1)), source[tab]});
    const std::vector<PlainTab> texts = PlainTexts(source);
    const size_t expectedSeries = static_cast<size_t>(TabCount) * SeriesPerTab;

    std::vector<BenchPhase> phases = {
        {"write: documents writer + safe write",
         [&](PhaseMeter&)
         {
             TiXmlDocument document;
             WriteTabsDocument(document, tabs);
             return WriteDocumentFile(wxString::FromUTF8(ours), document);
         }},
        {"write: TinyXML alone (build + SaveFile)",
         [&](PhaseMeter&)
         {
             TiXmlDocument document;
             BuildPlainDocument(document, texts);
             return document.SaveFile(plain.c_str());
         }},
        {"read: wxXmlDocument + documents reader",
         [&](PhaseMeter&)
         {
             return ReadTabsSeriesCount(ours) == expectedSeries;
         }},
        {"read: wxXmlDocument alone",
         [&](PhaseMeter&)
         {
             wxXmlDocument document;
             return LoadDocument(document, ours);
         }},
    };
    RunInterleaved(phases, Rounds);

    const std::string written = Content(ours);
    std::printf("tabs document: %d tabs x %d series x %d measures, %.1f MB; same bytes as "
                "TinyXML alone: %s\n",
                TabCount, SeriesPerTab, MeasuresPerSeries, written.size() / 1048576.0,
                written == Content(plain) ? "yes" : "NO");
    std::printf("%-42s %10s %14s\n", "phase (median of 5)", "time ms", "peak +MB");
    for (const BenchPhase& phase : phases)
        std::printf("%-42s %10.1f %14.1f%s\n", phase.name.c_str(), phase.MedianMs(),
                    phase.MedianPeakMb(), phase.Ok() ? "" : "  FAILED");
    std::printf("write ratio ours / TinyXML alone:  time %.2f (aim <= 1.50), memory %.2f\n",
                phases[0].MedianMs() / phases[1].MedianMs(),
                phases[0].MedianPeakMb() / phases[1].MedianPeakMb());
    std::printf("read ratio ours / wxXmlDocument:   time %.2f, memory %.2f\n",
                phases[2].MedianMs() / phases[3].MedianMs(),
                phases[2].MedianPeakMb() / phases[3].MedianPeakMb());

    std::remove(ours.c_str());
    std::remove(plain.c_str());
    rmdir(folder.c_str());
    return 0;
}
