/*
 * Passes each SpreadsheetEngine call on to the real engine inside Observe. Observe calls the
 * optional before hook with the operation kind, runs the call, then calls the optional after hook
 * with the elapsed steady-clock time. Because the after hook runs from a guard's destructor, it
 * also fires when the call throws. Some kinds are shared: both cell writers report WriteCell, font
 * colour and merge report Format, and both quit calls report Quit.
 */
#include "tests/workbook/observedengine.h"

namespace
{

// Runs its action when it goes, also when an exception passes.
template <typename Action> class AtEnd
{
public:
    // Keeps its own copy of the action. Observe's lambda captures by reference, which holds only
    // because the guard dies within Observe.
    explicit AtEnd(Action action) : action(action) {}
    ~AtEnd() { action(); }

private:
    Action action;
};

} // namespace

// The return type is deduced from body(). A void body works too, since `return body();` may return
// a void expression.
template <typename Body> auto ObservedEngine::Observe(EngineOperation operation, Body body)
{
    if (before)
        before(operation);
    // Timing starts after the before hook, so the hook's own time is not counted.
    const auto start = std::chrono::steady_clock::now();
    // When the scope ends, this guard is destroyed after body() has produced the return value, so
    // the measured time covers the whole call.
    const AtEnd done(
        [&]
        {
            if (after)
                after(operation, std::chrono::steady_clock::now() - start);
        });
    return body();
}

bool ObservedEngine::Start()
{
    return Observe(EngineOperation::Start, [&] { return real.Start(); });
}

WorkbookAccess ObservedEngine::OpenWorkbook(const wxString& path, bool create)
{
    return Observe(EngineOperation::Open, [&] { return real.OpenWorkbook(path, create); });
}

void ObservedEngine::SetCellText(const wxString& cell, const wxString& text)
{
    Observe(EngineOperation::WriteCell, [&] { real.SetCellText(cell, text); });
}

void ObservedEngine::SetCellTyped(const wxString& cell, const wxString& text)
{
    Observe(EngineOperation::WriteCell, [&] { real.SetCellTyped(cell, text); });
}

void ObservedEngine::SetCellFontColour(const wxString& cell, std::uint32_t rgb)
{
    Observe(EngineOperation::Format, [&] { real.SetCellFontColour(cell, rgb); });
}

void ObservedEngine::MergeWrappedAtTop(const wxString& range)
{
    Observe(EngineOperation::Format, [&] { real.MergeWrappedAtTop(range); });
}

void ObservedEngine::FitColumns()
{
    Observe(EngineOperation::Fit, [&] { real.FitColumns(); });
}

void ObservedEngine::Save()
{
    Observe(EngineOperation::Save, [&] { real.Save(); });
}

void ObservedEngine::StoreCopy(const wxString& path)
{
    Observe(EngineOperation::StoreCopy, [&] { real.StoreCopy(path); });
}

CellContent ObservedEngine::GetCell(const wxString& cell)
{
    return Observe(EngineOperation::ReadCell, [&] { return real.GetCell(cell); });
}

void ObservedEngine::ShowWorkbook()
{
    Observe(EngineOperation::Show, [&] { real.ShowWorkbook(); });
}

void ObservedEngine::CloseWorkbooks()
{
    Observe(EngineOperation::Close, [&] { real.CloseWorkbooks(); });
}

void ObservedEngine::Quit()
{
    Observe(EngineOperation::Quit, [&] { real.Quit(); });
}

// Reported as a plain Quit, so the hooks cannot tell it apart from Quit().
bool ObservedEngine::QuitUnlessKept(const std::function<bool()>& whileAsked)
{
    return Observe(EngineOperation::Quit, [&] { return real.QuitUnlessKept(whileAsked); });
}
