#include "tests/calcblock/calcblocktest.h"

#include <dlfcn.h>

#include <wx/filedlg.h>
#include <wx/frame.h>

namespace
{

// Whether the screen's keyboard focus is in the window, as the desktop's toolkit sees it: the
// toolkit's own IsActive() knows nothing of its native file dialog. The desktop's library is
// already loaded by the toolkit's.
bool HasTheFocus(const wxTopLevelWindow& window)
{
    using IsActive = int (*)(void*);
    static const auto isActive =
        reinterpret_cast<IsActive>(dlsym(RTLD_DEFAULT, "gtk_window_is_active"));
    EXPECT_NE(isActive, nullptr);
    return isActive != nullptr && isActive(window.GetHandle()) != 0;
}

// The save-as question of a block, cancelled once shown as the operator would see it: noted are
// its title, its parent, whether it stays above other windows and whether it took the focus
// from the window that had it.
class SaveCopyQuestion : public wxExpectModalBase<wxFileDialog, SaveCopyQuestion>
{
public:
    struct Seen
    {
        wxString title;
        wxWindow* parent = nullptr;
        bool onTop = false;
        bool active = false;
    };

    explicit SaveCopyQuestion(Seen* seen) : seen(seen) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        seen->title = dialog->GetMessage();
        seen->parent = dialog->GetParent();
        seen->onTop = dialog->HasFlag(wxSTAY_ON_TOP);
        dialog->Show();
        seen->active = YieldUntil([&] { return HasTheFocus(*dialog); });
        dialog->Hide();
        return wxID_CANCEL;
    }

private:
    Seen* seen;
};

TEST_F(CalcBlockTest, TheSaveAsQuestionSaysWhatItAsksAndComesAboveTheWindowThatHasTheFocus)
{
    // The office's window, which the operator last worked in.
    auto* office = new wxFrame(nullptr, wxID_ANY, "office");
    office->Show();
    office->Raise();
    ASSERT_TRUE(YieldUntil([&] { return office->IsActive(); }));
    SelectRow(2);
    SaveCopyQuestion::Seen seen;

    wxTEST_DIALOG(Command(MenuCalcBlock), ExpectFileDialog(workbook), SaveCopyQuestion(&seen));

    EXPECT_EQ(seen.title, "Save a copy of the workbook");
    EXPECT_EQ(seen.parent, frame);
    EXPECT_TRUE(seen.onTop);
    EXPECT_TRUE(seen.active);
    DestroyAndWait(office);
}

} // namespace
