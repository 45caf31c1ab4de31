#include "documents/workbook/excelsheet.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

#include <sys/stat.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "device/numbertext.h"
#include "documents/workbook/excelpalette.h"
#include "documents/workbook/workbookfailure.h"
#include "documents/workbook/workbookkind.h"

namespace
{

// The path that a copy is written to: as the operator named it when its extension names a kind
// that workbooks are made in, else with ".xls" added.
wxString CopyPathOf(const wxString& answer)
{
    const WorkbookKind* kind = WorkbookKindOf(answer);
    return kind != nullptr && kind->made ? answer : answer + ".xls";
}

// The file that a copy at path replaces: the path itself, or the end of the link that it is;
// empty when something other than a regular file lies there, which no copy replaces.
std::string ReplacedFile(const wxString& path)
{
    const std::string native(path.fn_str());
    struct stat status;
    if (lstat(native.c_str(), &status) != 0)
        return errno == ENOENT ? native : std::string();
    if (S_ISREG(status.st_mode))
        return native;
    std::error_code failed;
    if (S_ISLNK(status.st_mode) && stat(native.c_str(), &status) == 0 && S_ISREG(status.st_mode))
    {
        const std::filesystem::path target = std::filesystem::canonical(native, failed);
        if (!failed)
            return target.string();
    }
    return std::string();
}

} // namespace

ExcelSheet::ExcelSheet(const wxString& path, WorkbookPrompts& prompts,
                       std::unique_ptr<SpreadsheetEngine> engine)
    : application(std::move(engine)), workbookPath(path), prompts(prompts)
{
}

ExcelSheet::~ExcelSheet()
{
    CloseAndQuit();
    application->Quit();
}

bool ExcelSheet::StartExcel()
{
    return application->IsRunning() || application->Start();
}

bool ExcelSheet::Open(wxString path, bool create)
{
    workbookPath = std::move(path);
    const WorkbookKind* kind = WorkbookKindOf(workbookPath);
    // Whatever an earlier block left open is closed by the engine's open, which takes up this
    // workbook where it stands in Calc's window; a path refused here closes it all the same.
    if (workbookPath.empty() || kind == nullptr || (create && !kind->made))
        CloseAndQuit();
    if (workbookPath.empty())
        return false;
    if (create && (kind == nullptr || !kind->made))
    {
        prompts.ShowError(
            wxString::Format(_("The workbook %s cannot be made: the name of a new workbook ends "
                               "in one of %s."),
                             workbookPath, WorkbookExtensions(true)));
        return false;
    }
    if (kind == nullptr)
    {
        prompts.ShowError(wxString::Format(_("The file %s is no workbook that can be used: the "
                                             "name of a workbook ends in one of %s."),
                                           workbookPath, WorkbookExtensions(false)));
        return false;
    }
    if (!StartExcel())
    {
        prompts.ShowError(_("Error open or create file"));
        return false;
    }
    try
    {
        // Saved in silence, the results would be lost.
        switch (application->OpenWorkbook(workbookPath, create))
        {
        case WorkbookAccess::Opened:
            return true;
        case WorkbookAccess::HeldElsewhere:
            prompts.ShowError(wxString::Format(
                _("The workbook %s is open in another program (or a lock file of an earlier "
                  "session remains beside it), so it cannot be changed."),
                workbookPath));
            break;
        case WorkbookAccess::ReadOnly:
            prompts.ShowError(wxString::Format(
                _("The workbook %s is read-only, so it cannot be changed."), workbookPath));
            break;
        }
    }
    catch (const EngineEnded&)
    {
        throw;
    }
    catch (const WorkbookFailure&)
    {
    }
    return false;
}

void ExcelSheet::CloseAndQuit()
{
    application->CloseWorkbooks();
}

bool ExcelSheet::Quit(const std::function<bool()>& whileAsked)
{
    return application->QuitUnlessKept(whileAsked);
}

void ExcelSheet::Show()
{
    application->ShowWorkbook();
}

void ExcelSheet::Save()
{
    application->Save();
}

void ExcelSheet::AskSaveAsFileName()
{
    const wxFileName workbook(workbookPath);
    const wxString answer =
        prompts.AskSaveAsFileName(workbook.GetPath(), workbook.GetName() + "_1");
    if (answer.empty())
        return;
    const wxString target = CopyPathOf(answer);
    if (!StoreCopyAt(target))
        prompts.ShowError(wxString::Format(_("Cann't save file %s!"), target));
}

bool ExcelSheet::StoreCopyAt(const wxString& target)
{
    // Told once, by the caller: the toolkit's own reports of a failed file operation would come
    // as boxes of their own.
    const wxLogNull quiet;
    const std::string replaced = ReplacedFile(target);
    if (replaced.empty())
        return false;
    // Into a new file beside the one replaced first, so that a file already there is replaced
    // only by a whole copy. The name is reserved and freed again, so that the engine makes the
    // file with the permissions of any new file; it ends in the copy's extension, which names
    // its kind.
    const wxString temporary = wxFileName::CreateTempFileName(
        wxFileName(wxFileName(replaced).GetPath(), ".kalvit-copy").GetFullPath());
    if (temporary.empty() || !wxRemoveFile(temporary))
        return false;
    const wxString written = temporary + "." + wxFileName(target).GetExt();
    try
    {
        application->StoreCopy(written);
    }
    catch (const WorkbookFailure&)
    {
        wxRemoveFile(written);
        // An engine that died or hung on it fails the export.
        if (!application->IsRunning())
            throw;
        return false;
    }
    if (std::rename(written.fn_str(), replaced.c_str()) != 0)
    {
        wxRemoveFile(written);
        return false;
    }
    return true;
}

void ExcelSheet::SetCellValue(const wxString& cell, const wxString& text)
{
    application->SetCellTyped(cell, text);
}

void ExcelSheet::SetCellText(const wxString& cell, const wxString& text)
{
    application->SetCellText(cell, text);
}

void ExcelSheet::SetCellFontColorIndex(const wxString& cell, std::int32_t index)
{
    if (const auto colour = ExcelPaletteColour(index))
        application->SetCellFontColour(cell, *colour);
}

void ExcelSheet::AutoFitColumns()
{
    application->FitColumns();
}

void ExcelSheet::MergeRange(const wxString& range)
{
    // Excel knows no vertical alignment 1; the top lets a long note read from its first line.
    application->MergeWrappedAtTop(range);
}

wxString ExcelSheet::GetCellValue(const wxString& cell)
{
    const CellContent content = application->GetCell(cell);
    switch (content.kind)
    {
    case CellContent::Kind::Number:
        return FormatNumber("%.14g", content.number);
    case CellContent::Kind::Text:
        return content.text;
    default:
        // An error value reads as empty, so that its parameter keeps its own value.
        return wxString();
    }
}

void ExcelSheet::SetCellValues(const std::vector<wxString>& cells,
                               const std::vector<wxString>& texts)
{
    for (size_t i = 0; i < std::min(cells.size(), texts.size()); ++i)
        SetCellValue(cells[i], texts[i]);
}

void ExcelSheet::SetCellTexts(const std::vector<wxString>& cells,
                              const std::vector<wxString>& texts)
{
    for (size_t i = 0; i < std::min(cells.size(), texts.size()); ++i)
        SetCellText(cells[i], texts[i]);
}

void ExcelSheet::SetCellsFontColorIndex(const std::vector<wxString>& cells, std::int32_t index)
{
    for (const wxString& cell : cells)
        SetCellFontColorIndex(cell, index);
}

std::vector<wxString> ExcelSheet::GetCellValues(const std::vector<wxString>& cells)
{
    std::vector<wxString> values;
    values.reserve(cells.size());
    for (const wxString& cell : cells)
        values.push_back(GetCellValue(cell));
    return values;
}
