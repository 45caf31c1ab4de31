#pragma once

// A real engine whose every operation an observer sees before it starts and after it ends,
// whether it returned or raised: tests break the office at a chosen moment through it, the
// benchmark times each kind of operation.

#include <chrono>
#include <functional>

#include "documents/workbook/libreofficeengine.h"

enum class EngineOperation
{
    Start,
    Open,
    WriteCell,
    Format,
    Fit,
    Save,
    StoreCopy,
    ReadCell,
    Show,
    Close,
    Quit,
};

class ObservedEngine : public SpreadsheetEngine
{
public:
    explicit ObservedEngine(const LibreOfficeOptions& options) : real(options) {}

    bool Start() override;
    bool IsRunning() override { return real.IsRunning(); }
    WorkbookAccess OpenWorkbook(const wxString& path, bool create) override;
    void SetCellText(const wxString& cell, const wxString& text) override;
    void SetCellTyped(const wxString& cell, const wxString& text) override;
    void SetCellFontColour(const wxString& cell, std::uint32_t rgb) override;
    void MergeWrappedAtTop(const wxString& range) override;
    void FitColumns() override;
    void Save() override;
    void StoreCopy(const wxString& path) override;
    CellContent GetCell(const wxString& cell) override;
    void ShowWorkbook() override;
    void CloseWorkbooks() override;
    void Quit() override;
    bool QuitUnlessKept(const std::function<bool()>& whileAsked) override;

    std::function<void(EngineOperation)> before;
    std::function<void(EngineOperation, std::chrono::steady_clock::duration)> after;
    LibreOfficeEngine real;

private:
    template <typename Body> auto Observe(EngineOperation operation, Body body);
};
