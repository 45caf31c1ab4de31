#include "documents/workbook/excelsheet.h"

#include <algorithm>
#include <utility>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include "device/numbertext.h"
#include "documents/workbook/excelpalette.h"
#include "documents/workbook/workbookfailure.h"

namespace
{

wxString WithXlsExtension(const wxString& path)
{
    return wxFileName(path).GetExt().IsSameAs("xls", false) ? path : path + ".xls";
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
    if (workbookPath.empty())
        return false;
    if (!StartExcel())
    {
        prompts.ShowError(_("Error open or create file"));
        return false;
    }
    try
    {
        if (application->OpenWorkbook(workbookPath, create))
            return true;
        // Saved in silence, the results would be lost with the other program's copy.
        prompts.ShowError(wxString::Format(
            _("The workbook %s is open in another program (or a lock file of an earlier session "
              "remains beside it), so it cannot be changed."),
            workbookPath));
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
    // Into a new file beside the target first, so that a file already there is replaced only by
    // a whole copy. The name is reserved and freed again, so that the engine makes the file
    // with the permissions of any new file.
    const wxFileName target(WithXlsExtension(answer));
    const wxString temporary =
        wxFileName::CreateTempFileName(wxFileName(target.GetPath(), ".kalvit-copy").GetFullPath());
    if (temporary.empty() || !wxRemoveFile(temporary))
        throw WorkbookFailure("no temporary file beside " + target.GetFullPath().utf8_string());
    try
    {
        application->StoreCopy(temporary);
    }
    catch (const WorkbookFailure&)
    {
        wxRemoveFile(temporary);
        throw;
    }
    if (!wxRenameFile(temporary, target.GetFullPath(), true))
    {
        wxRemoveFile(temporary);
        throw WorkbookFailure("the copy cannot be moved to " + target.GetFullPath().utf8_string());
    }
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
