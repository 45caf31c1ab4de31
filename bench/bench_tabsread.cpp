// Reads a tabs document of 10 tabs x 1,000 series x 20 measures back into the main frame's tabs
// as the Open command does (the streaming pass that checks the document's shape, the toolkit's
// XML reader, then MainFrame::ReadTabsXml under a display), against the toolkit's XML reader
// alone loading it, and, to tell the costs apart, against the streaming pass alone and the
// toolkit's reader with the documents' windowless reader of the tabs.
//
// The document is written first by the documents' writer. Each phase runs in a child process of
// its own; the figures are the medians of 5 rounds in which the phases take turns: the wall
// time, and the growth of the peak resident size over the size at the phase's start.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" bench_tabsread [folder]
//   (the document goes to a new folder under folder, default /tmp)

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include <tinyxml.h>
#include <wx/xml/xml.h>

#include "app/frame/mainframe.h"
#include "app/frame/mainpanel.h"
#include "app/frame/panelseries.h"
#include "bench/benchsupport.h"
#include "bench/tabsdocumentsource.h"
#include "bench/windowbench.h"
#include "documents/documentload.h"
#include "documents/safefile.h"
#include "documents/tabswriter.h"

namespace
{

constexpr int Rounds = 5;

bool EveryTabRead(const MainFrame& frame)
{
    if (frame.GetTabCount() != TabCount || frame.GetCurrentTab() != TabCount - 1)
        return false;
    for (int tab = 0; tab < TabCount; ++tab)
        if (frame.GetTab(tab)->GetSeriesList().series.size() != SeriesPerTab ||
            frame.GetTab(tab)->GetPanelSeries()->GetRowCount() != SeriesPerTab)
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    char pattern[4096];
    std::snprintf(pattern, sizeof pattern, "%s/bench-tabsread-XXXXXX", argc > 1 ? argv[1] : "/tmp");
    if (mkdtemp(pattern) == nullptr)
    {
        std::perror(pattern);
        return 1;
    }
    const std::string folder = pattern;
    const std::string path = folder + "/tabs.xml";
    {
        const std::vector<SeriesList> source = SourceTabs();
        std::vector<TabToWrite> tabs;
        for (size_t tab = 0; tab < source.size(); ++tab)
            tabs.push_back({wxString::Format("%d", static_cast<int>(tab + 1)), source[tab]});
        TiXmlDocument document;
        WriteTabsDocument(document, tabs);
        if (!WriteDocumentFile(wxString::FromUTF8(path), document))
        {
            std::perror(path.c_str());
            return 1;
        }
    }

    std::vector<BenchPhase> phases = {
        {"Open: shape pass + XML reader + ReadTabsXml",
         [&](PhaseMeter& meter)
         {
             if (!StartWindows())
                 return false;
             auto* frame = new MainFrame;
             if (!ShowAndWait(*frame))
                 return false;
             meter.Start();
             const auto start = std::chrono::steady_clock::now();
             if (!HasReadableShape(wxString::FromUTF8(path)))
                 return false;
             meter.figures.extra[2] = MillisecondsSince(start);
             const auto load = std::chrono::steady_clock::now();
             wxXmlDocument document;
             if (!LoadDocument(document, path))
                 return false;
             meter.figures.extra[0] = MillisecondsSince(load);
             const auto read = std::chrono::steady_clock::now();
             frame->ReadTabsXml(document.GetRoot()->GetChildren());
             YieldOnce();
             meter.figures.extra[1] = MillisecondsSince(read);
             meter.Stop();
             return EveryTabRead(*frame);
         }},
        {"XML reader alone",
         [&](PhaseMeter&)
         {
             wxXmlDocument document;
             return LoadDocument(document, path);
         }},
        {"shape pass alone",
         [&](PhaseMeter&) { return HasReadableShape(wxString::FromUTF8(path)); }},
        {"XML reader + windowless reader of the tabs", [&](PhaseMeter&)
         { return ReadTabsSeriesCount(path) == static_cast<size_t>(TabCount) * SeriesPerTab; }},
    };
    RunInterleaved(phases, Rounds);

    std::printf("tabs document: %d tabs x %d series x %d measures\n", TabCount, SeriesPerTab,
                MeasuresPerSeries);
    std::printf("%-46s %10s %10s\n", "phase (median of 5)", "time ms", "peak +MB");
    for (const BenchPhase& phase : phases)
        std::printf("%-46s %10.1f %10.1f%s\n", phase.name.c_str(), phase.MedianMs(),
                    phase.MedianPeakMb(), phase.Ok() ? "" : "  FAILED");
    std::printf("of Open: shape pass %.1f, XML reader %.1f, ReadTabsXml %.1f\n",
                phases[0].Median([](const PhaseFigures& figures) { return figures.extra[2]; }),
                phases[0].Median([](const PhaseFigures& figures) { return figures.extra[0]; }),
                phases[0].Median([](const PhaseFigures& figures) { return figures.extra[1]; }));
    std::printf("ratio shape pass / XML reader alone: time %.2f\n",
                phases[2].MedianMs() / phases[1].MedianMs());
    std::printf("ratio Open / XML reader alone: time %.2f (aim <= 3.00), memory %.2f\n",
                phases[0].MedianMs() / phases[1].MedianMs(),
                phases[0].MedianPeakMb() / phases[1].MedianPeakMb());

    std::remove(path.c_str());
    rmdir(folder.c_str());
    return 0;
}
