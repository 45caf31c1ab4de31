#pragma once

// Support for the workbook tests: they drive the real engine, without a window, each engine with
// its own profile and pipe, and read the saved workbooks with a second reader (xlrd).

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <sys/types.h>

#include <wx/string.h>

#include "device/pointinfo.h"
#include "device/pointparam.h"
#include "documents/workbook/libreofficeengine.h"
#include "documents/workbook/workbookprompts.h"
#include "series/series.h"
#include "series/serieslist.h"

// The workbook's windows answered from a script: every message and question is recorded.
class RecordingPrompts : public WorkbookPrompts
{
public:
    void ShowError(const wxString& text) override { errors.push_back(text); }
    wxString AskSaveAsFileName(const wxString&, const wxString& proposedName) override
    {
        proposals.push_back(proposedName);
        return saveAsAnswer;
    }

    std::vector<wxString> errors;
    std::vector<wxString> proposals;
    // The answer to every save-as question; empty is Cancel.
    wxString saveAsAnswer;
};

LibreOfficeOptions HeadlessOptions();
// Headless, on a pipe whose name the test knows, so that an operator can reach the office.
LibreOfficeOptions OperatedOptions();
std::unique_ptr<LibreOfficeEngine>
HeadlessEngine(const LibreOfficeOptions& options = HeadlessOptions());

// True when something, even a dangling link, lies under path.
bool PathExists(const std::string& path);
// Waits up to bound until no process has text in its command line (the office names its pipe and
// its profile there); false when one still has.
bool NoProcessMentions(const std::string& text,
                       std::chrono::milliseconds bound = std::chrono::seconds(30));

// A process id that no process has: that of a child that has ended. A process that takes it
// later starts after it.
pid_t EndedProcess();

// A variable of this program's environment, and so of the programs it starts, for the object's
// lifetime.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const std::string& value);
    ~ScopedVariable();

    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name;
    std::optional<std::string> former;
};

// A fresh folder for a test's workbooks, removed with everything in it.
class TempFolder
{
public:
    // Named by prefix and six random characters.
    explicit TempFolder(const char* prefix = "kalvit-workbook");
    ~TempFolder();

    wxString File(const wxString& name) const;
    wxString Path() const { return path; }
    // The names of the files in it, hidden ones too.
    std::set<wxString> Files() const;

private:
    wxString path;
};

// A cell of a saved workbook as the second reader sees it.
struct XlsCell
{
    // "text", "number", "error" or "bool".
    wxString kind;
    wxString value;
    // RRGGBB, or "none" for the automatic colour.
    wxString colour;
    // "top", "centre" or "bottom".
    wxString vertical;
    bool wrapped = false;
};

struct XlsContent
{
    // Empty for a cell that holds nothing.
    XlsCell Cell(const wxString& name) const;
    wxString Text(const wxString& name) const;
    // NaN when the cell holds no number.
    double Number(const wxString& name) const;

    std::map<wxString, XlsCell> cells;
    std::set<wxString> merged;
};

// The first sheet of the workbook at path; fails the test when it cannot be read.
XlsContent ReadXls(const wxString& path);

// What an operator does in the window of the office of engine, started on options' pipe
// (officeoperator.py): the command and its arguments; the script's output, or a failure of the
// test when it fails.
std::string Operate(const LibreOfficeOptions& options, const LibreOfficeEngine& engine,
                    const std::vector<wxString>& command);
// The file's bytes; empty when it cannot be read.
std::string FileBytes(const wxString& path);

// A series with results: one measure per value, counting rate 1.5 and 12 pulses each.
std::unique_ptr<Series> MeasuredSeries(const wxString& name, const std::vector<float>& values,
                                       double trueValue, std::int32_t time, std::int32_t quantity);
// A point description with the given parameters.
PointInfo PointWith(const std::vector<PointParam>& params);
// A list of one series with three measures (12.3, 12.5, 12.4) of quantity 3.
SeriesList OneSeries();
// A point with one float parameter, "Gain", of 12.5.
PointInfo GainPoint();
