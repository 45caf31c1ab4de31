/*
 * Helpers for the workbook tests: office options and engines, temporary folders and environment
 * variables that undo themselves, process and file probes, and readers of a saved workbook.
 * Operate and ReadXls both go through RunScript, which single-quotes each argument and fails the
 * test on a non-zero exit. ReadXls turns the reader's tab-separated lines into an XlsContent,
 * whose lookups give an empty cell, empty text or NaN for anything absent or of another kind.
 */
#include "tests/workbook/workbooktest.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>

#include "device/datatype.h"
#include "documents/workbook/officepipe.h"

LibreOfficeOptions HeadlessOptions()
{
    LibreOfficeOptions options;
    options.headless = true;
    return options;
}

std::unique_ptr<LibreOfficeEngine> HeadlessEngine(const LibreOfficeOptions& options)
{
    return std::make_unique<LibreOfficeEngine>(options);
}

LibreOfficeOptions OperatedOptions()
{
    LibreOfficeOptions options = HeadlessOptions();
    // A random pipe name gives each test's office a name of its own that the operator's script and
    // NoProcessMentions can look for.
    options.pipeName = OfficePipe::RandomName();
    return options;
}

bool PathExists(const std::string& path)
{
    struct stat status;
    // lstat is used, so a dangling symbolic link still counts as existing.
    return lstat(path.c_str(), &status) == 0;
}

namespace
{

bool SomeProcessMentions(const std::string& text)
{
    DIR* processes = opendir("/proc");
    bool found = false;
    // A failed opendir makes the loop read nothing, so the answer is false rather than a crash.
    while (const dirent* entry = processes != nullptr ? readdir(processes) : nullptr)
    {
        std::ifstream file(std::string("/proc/") + entry->d_name + "/cmdline");
        const std::string line{std::istreambuf_iterator<char>(file), {}};
        found = found || line.find(text) != std::string::npos;
    }
    if (processes != nullptr)
        closedir(processes);
    return found;
}

} // namespace

bool NoProcessMentions(const std::string& text, std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // The scan runs at least once even with a zero bound, so 0 ms means a single check.
    while (SomeProcessMentions(text))
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

pid_t EndedProcess()
{
    // The child exits at once and is reaped, so the returned id belonged to a process that no
    // longer runs.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

ScopedVariable::ScopedVariable(const char* name, const std::string& value) : name(name)
{
    // A value that was set, even an empty one, is remembered for the destructor; a variable that
    // was unset is unset again instead.
    if (const char* set = std::getenv(name))
        former = set;
    setenv(name, value.c_str(), 1);
}

ScopedVariable::~ScopedVariable()
{
    if (former)
        setenv(name, former->c_str(), 1);
    else
        unsetenv(name);
}

TempFolder::TempFolder(const char* prefix)
{
    // mkdtemp replaces the trailing XXXXXX in place, so afterwards the pattern string holds the
    // created folder's path.
    std::string pattern(
        wxFileName(wxFileName::GetTempDir(), wxString(prefix) + "-XXXXXX").GetFullPath().fn_str());
    if (mkdtemp(pattern.data()) == nullptr)
        ADD_FAILURE() << "no temporary folder";
    path = wxString(pattern.c_str(), *wxConvFileName);
}

TempFolder::~TempFolder()
{
    wxFileName::Rmdir(path, wxPATH_RMDIR_RECURSIVE);
}

wxString TempFolder::File(const wxString& name) const
{
    return wxFileName(path, name).GetFullPath();
}

std::set<wxString> TempFolder::Files() const
{
    std::set<wxString> names;
    wxDir folder(path);
    wxString name;
    // Only plain files are listed, dotfiles included, by bare name; subfolders are left out.
    for (bool more = folder.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
         more = folder.GetNext(&name))
        names.insert(name);
    return names;
}

XlsCell XlsContent::Cell(const wxString& name) const
{
    const auto found = cells.find(name);
    return found != cells.end() ? found->second : XlsCell();
}

wxString XlsContent::Text(const wxString& name) const
{
    const XlsCell cell = Cell(name);
    return cell.kind == "text" ? cell.value : wxString();
}

double XlsContent::Number(const wxString& name) const
{
    const XlsCell cell = Cell(name);
    // A missing or non-number cell gives NaN, so EXPECT_DOUBLE_EQ fails instead of matching zero;
    // ToCDouble reads a dot as the decimal point in any locale.
    double number = std::numeric_limits<double>::quiet_NaN();
    if (cell.kind == "number")
        cell.value.ToCDouble(&number);
    return number;
}

namespace
{

wxString Unescaped(const wxString& text)
{
    wxString plain;
    for (size_t i = 0; i < text.length(); ++i)
    {
        if (text[i] == '\\' && i + 1 < text.length())
        {
            const wxUniChar next = text[++i];
            plain << (next == 't' ? wxUniChar('\t') : next == 'n' ? wxUniChar('\n') : next);
        }
        else
            plain << text[i];
    }
    return plain;
}

} // namespace

namespace
{

std::string Quoted(const wxString& argument)
{
    std::string quoted = "'";
    // Each single quote becomes '\'', which closes the quote, adds an escaped quote and reopens
    // it; for example, it's becomes 'it'\''s'.
    for (const char c : argument.utf8_string())
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The output of a script run by Debian's own Python, which has its modules, with the environment
// entries added; fails the test when the script fails.
std::string RunScript(const char* script, const std::vector<wxString>& arguments,
                      const std::vector<std::string>& environment = {})
{
    std::string command = "/usr/bin/env";
    for (const std::string& entry : environment)
        command += " " + Quoted(entry);
    command += std::string(" /usr/bin/python3 ") + script;
    for (const wxString& argument : arguments)
        command += " " + Quoted(argument);
    FILE* output = popen(command.c_str(), "r");
    if (output == nullptr)
    {
        ADD_FAILURE() << "cannot run " << command;
        return std::string();
    }
    std::string all;
    char buffer[4096];
    for (size_t read; (read = fread(buffer, 1, sizeof buffer, output)) > 0;)
        all.append(buffer, read);
    // pclose returns the wait status, so a non-zero exit or a signal fails the test, yet the
    // output read so far is still returned.
    EXPECT_EQ(pclose(output), 0) << command;
    return all;
}

} // namespace

std::string Operate(const LibreOfficeOptions& options, const LibreOfficeEngine& engine,
                    const std::vector<wxString>& command)
{
    std::vector<wxString> arguments{options.pipeName};
    arguments.insert(arguments.end(), command.begin(), command.end());
    // The operator's program finds the office's pipe where the office made it.
    const std::string output =
        RunScript(KALVIT_OFFICEOPERATOR, arguments,
                  OfficePipe::FolderEnvironment(std::string(engine.ProfileFolder().fn_str())));
    // Trailing newlines are cut; for output made only of newlines, npos + 1 wraps to 0 and the
    // result is empty.
    return output.substr(0, output.find_last_not_of('\n') + 1);
}

std::string FileBytes(const wxString& path)
{
    std::ifstream file(path.utf8_string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

XlsContent ReadXls(const wxString& path)
{
    XlsContent content;
    const std::string all = RunScript(KALVIT_READXLS, {path});
    for (const wxString& line : wxStringTokenize(wxString::FromUTF8(all), "\n"))
    {
        // wxTOKEN_RET_EMPTY_ALL keeps empty fields, so a cell with empty text still splits into
        // seven fields.
        const wxArrayString fields = wxStringTokenize(line, "\t", wxTOKEN_RET_EMPTY_ALL);
        if (fields.size() == 2 && fields[0] == "merged")
            content.merged.insert(fields[1]);
        else if (fields.size() == 7 && fields[0] == "cell")
            content.cells[fields[1]] = {fields[2], Unescaped(fields[3]), fields[4], fields[5],
                                        fields[6] == "1"};
        else
            ADD_FAILURE() << "unexpected line " << line;
    }
    return content;
}

std::unique_ptr<Series> MeasuredSeries(const wxString& name, const std::vector<float>& values,
                                       double trueValue, std::int32_t time, std::int32_t quantity)
{
    std::vector<Measure> measures;
    for (float value : values)
        measures.emplace_back(value, "V", 1.5f, 12.0f);
    return std::make_unique<Series>(measures, name, trueValue, 1, time, quantity, "");
}

PointInfo PointWith(const std::vector<PointParam>& params)
{
    PointInfo info;
    info.params = params;
    return info;
}

SeriesList OneSeries()
{
    SeriesList list;
    list.Add(MeasuredSeries("Series 1", {12.3f, 12.5f, 12.4f}, 0.5, 10, 3));
    return list;
}

PointInfo GainPoint()
{
    return PointWith({PointParam(113, delvo_nexil::TypeFloat, "Gain", 12.5f)});
}
