// Reads a tabs document of 10 tabs x 1,000 series x 20 measures back into the main frame's tabs
// as the Open command does (the file's bytes read once, the streaming pass that checks their
// shape and the toolkit's XML reader on the same bytes, then MainFrame::ReadTabsXml under a
// display), against the toolkit's XML reader alone loading the file, and, to tell the costs
// apart, against the streaming pass alone over the bytes in memory and the toolkit's reader with
// the documents' windowless reader of the tabs. Then the same Open of a document of many small
// tabs (1,000 tabs of one series), whose cost is that of the tabs themselves.
//
// The documents are written first by the documents' writer. Each phase runs in a child process
// of its own; the figures are the medians of 5 rounds in which the phases take turns: the wall
// time, and the growth of the peak resident size over the size at the phase's start.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" bench_tabsread [folder]
//   (the document goes to a new folder under folder, default /tmp)

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/xml/xml.h>

#include "app/frame/mainframe.h"
#include "app/frame/mainpanel.h"
#include "app/frame/panelseries.h"
#include "bench/benchsupport.h"
#include "bench/tabsdocumentsource.h"
#include "bench/windowbench.h"
#include "documents/documentload.h"
#include "documents/documentshape.h"
#include "documents/regularfile.h"
#include "series/serieslist.h"

namespace
{

constexpr int Rounds = 5;

// Every tab holds its series and the current one shows their rows. The other tabs' rows are made
// when they are first shown, which is not the read's cost.
bool EveryTabRead(const MainFrame& frame, int tabs, size_t seriesPerTab)
{
    if (frame.GetTabCount() != tabs || frame.GetCurrentTab() != tabs - 1 ||
        frame.GetCurrentPanelSeries()->GetRowCount() != static_cast<int>(seriesPerTab))
        return false;
    for (int tab = 0; tab < tabs; ++tab)
        if (frame.GetTab(tab)->GetSeriesList().series.size() != seriesPerTab)
            return false;
    return true;
}

// Opens the document at path as the Open command does, the read timed apart in the extras 0
// (the bytes read once, the pass and the XML reader on them) and 1 (ReadTabsXml).
bool Open(PhaseMeter& meter, const std::string& path, int tabs, size_t seriesPerTab)
{
    if (!StartWindows())
        return false;
    auto* frame = new MainFrame;
    if (!ShowAndWait(*frame))
        return false;
    meter.Start();
    const auto load = std::chrono::steady_clock::now();
    wxXmlDocument document;
    if (LoadXmlDocument(document, wxString::FromUTF8(path)) != ReadOutcome::Read)
        return false;
    meter.figures.extra[0] = MillisecondsSince(load);
    const auto read = std::chrono::steady_clock::now();
    frame->ReadTabsXml(document.GetRoot()->GetChildren());
    YieldOnce();
    meter.figures.extra[1] = MillisecondsSince(read);
    meter.Stop();
    return EveryTabRead(*frame, tabs, seriesPerTab);
}

// The streaming pass over the file's bytes, read before the meter starts.
bool PassAlone(PhaseMeter& meter, const std::string& path)
{
    std::string bytes;
    if (ReadRegularFile(wxString::FromUTF8(path), LargestDocumentFile, {}, bytes) !=
        ReadOutcome::Read)
        return false;
    meter.Start();
    return CheckDocumentShape(bytes, {}) == ReadOutcome::Read;
}

double ExtraMedian(const BenchPhase& phase, int extra)
{
    return phase.Median([extra](const PhaseFigures& figures) { return figures.extra[extra]; });
}

long FileSize(const std::string& path)
{
    struct stat status = {};
    return stat(path.c_str(), &status) == 0 ? static_cast<long>(status.st_size) : 0;
}

// What the pass reckons the toolkit's tree of the file takes; 0 when the file is not read.
double ReckonedTreeMb(const std::string& path)
{
    std::string bytes;
    DocumentMeasure measure;
    if (ReadRegularFile(wxString::FromUTF8(path), LargestDocumentFile, {}, bytes) !=
            ReadOutcome::Read ||
        CheckDocumentShape(bytes, {}, &measure) != ReadOutcome::Read)
        return 0;
    return measure.treeBytes / 1048576.0;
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
    const std::string manyPath = folder + "/manytabs.xml";
    if (!WriteTabsFile(SourceTabs(), path) || !WriteTabsFile(ManySmallTabs(), manyPath))
    {
        std::perror(folder.c_str());
        return 1;
    }

    std::vector<BenchPhase> phases = {
        {"Open: one read, pass, XML reader, ReadTabsXml",
         [&](PhaseMeter& meter) { return Open(meter, path, TabCount, SeriesPerTab); }},
        {"XML reader alone",
         [&](PhaseMeter&)
         {
             wxXmlDocument document;
             return LoadDocument(document, path);
         }},
        {"shape pass alone, on the bytes in memory",
         [&](PhaseMeter& meter) { return PassAlone(meter, path); }},
        {"XML reader + windowless reader of the tabs", [&](PhaseMeter&)
         { return ReadTabsSeriesCount(path) == static_cast<size_t>(TabCount) * SeriesPerTab; }},
        {"Open of 1,000 small tabs",
         [&](PhaseMeter& meter) { return Open(meter, manyPath, ManyTabCount, 1); }},
    };
    RunInterleaved(phases, Rounds);

    std::printf("tabs document: %d tabs x %d series x %d measures; small tabs: %d tabs x 1 series, "
                "%.0f KB\n",
                TabCount, SeriesPerTab, MeasuresPerSeries, ManyTabCount,
                FileSize(manyPath) / 1024.0);
    std::printf("%-46s %10s %10s\n", "phase (median of 5)", "time ms", "peak +MB");
    for (const BenchPhase& phase : phases)
        std::printf("%-46s %10.1f %10.1f%s\n", phase.name.c_str(), phase.MedianMs(),
                    phase.MedianPeakMb(), phase.Ok() ? "" : "  FAILED");
    std::printf("of Open: the read with the pass and the XML reader %.1f, ReadTabsXml %.1f\n",
                ExtraMedian(phases[0], 0), ExtraMedian(phases[0], 1));
    std::printf("ratio shape pass / XML reader alone: time %.2f\n",
                phases[2].MedianMs() / phases[1].MedianMs());
    const double fileMb = FileSize(path) / 1048576.0;
    std::printf("tabs file %.1f MB; its tree as the pass reckons it %.1f MB (%.1f times the file; "
                "bound %d times and %d MB), XML reader alone %.1f times the file\n",
                fileMb, ReckonedTreeMb(path), ReckonedTreeMb(path) / fileMb,
                static_cast<int>(TreeBytesPerByte), static_cast<int>(TreeAllowance >> 20),
                phases[1].MedianPeakMb() / fileMb);
    std::printf("ratio Open / XML reader alone: time %.2f (aim <= 3.00), memory %.2f\n",
                phases[0].MedianMs() / phases[1].MedianMs(),
                phases[0].MedianPeakMb() / phases[1].MedianPeakMb());
    std::printf("Open of 1,000 small tabs: %.1f ms a tab, %.3f MB a tab (aim: the whole in a few "
                "seconds)\n",
                phases[4].MedianMs() / ManyTabCount, phases[4].MedianPeakMb() / ManyTabCount);

    std::remove(path.c_str());
    std::remove(manyPath.c_str());
    rmdir(folder.c_str());
    return 0;
}
