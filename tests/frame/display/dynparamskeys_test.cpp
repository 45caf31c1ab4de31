#include "tests/windowtest/windowtest.h"

#include <functional>
#include <memory>
#include <ostream>

#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include "app/dialogs/dlgsetdynamicparams.h"
#include "app/dialogs/dlgsetdynamicparamsdevice.h"
#include "device/datatype.h"
#include "device/pointparam.h"

// Editing the parameter list of both dynamic-parameter dialogs by keyboard, with keys pressed on
// the display's keyboard.

namespace
{

struct DialogKind
{
    const char* name;
    std::function<std::unique_ptr<wxDialog>(const PointInfo&)> build;
    // The value texts that OK stored.
    std::function<std::vector<wxString>(const wxDialog&)> storedValues;
};

void PrintTo(const DialogKind& kind, std::ostream* out)
{
    *out << kind.name;
}

const DialogKind Kinds[] = {
    {"series",
     [](const PointInfo& info)
     {
         DynParamsSettings settings;
         settings.setParams = true;
         return std::make_unique<DlgSetDynamicParams>(nullptr, info, settings,
                                                      std::vector<AlgorithmInfo>{});
     },
     [](const wxDialog& dialog)
     { return static_cast<const DlgSetDynamicParams&>(dialog).GetSettings().values; }},
    {"device",
     [](const PointInfo& info)
     {
         return std::make_unique<DlgSetDynamicParamsDevice>(nullptr, info,
                                                            std::vector<AlgorithmInfo>{});
     },
     [](const wxDialog& dialog)
     { return static_cast<const DlgSetDynamicParamsDevice&>(dialog).GetSettings().values; }},
};

class DynParamsKeysTest : public testing::TestWithParam<DialogKind>
{
protected:
    void SetUp() override
    {
        info.params.emplace_back(113, delvo_nexil::TypeFloat, "Gain", boost::any(2.5f));
        info.params.emplace_back(115, delvo_nexil::TypeFloat, "Offset", boost::any(0.5f));
        info.params.emplace_back(117, delvo_nexil::TypeFloat, "Dead time", boost::any(1.0f));
        dialog = GetParam().build(info);
        list = XRCCTRL(*dialog, "ID_LC_DYNAMIC_PARAMS", wxListCtrl);
        ASSERT_TRUE(list);
        dialog->Show();
        dialog->Raise();
        ASSERT_TRUE(YieldUntil([this] { return dialog->IsShownOnScreen(); }));
        // Without a window manager the keyboard follows the pointer.
        simulator.MouseMove(dialog->GetScreenPosition() + wxPoint(20, 20));
        ASSERT_TRUE(YieldUntil(
            [this]
            {
                wxWindow* focus = wxWindow::FindFocus();
                return focus && wxGetTopLevelParent(focus) == dialog.get();
            }));
    }

    // Presses key and lets the dialog handle it until handled holds, within the bound.
    void Press(int key, const std::function<bool()>& handled)
    {
        simulator.Char(key);
        EXPECT_TRUE(YieldUntil(handled)) << "key " << key << " was not handled";
    }

    long FocusedRow() const { return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED); }

    bool ListHasFocus() const
    {
        const wxWindow* focus = wxWindow::FindFocus();
        return focus && (focus == list || focus->GetParent() == list);
    }

    // The edit control open on row, or null.
    wxTextCtrl* EditorOn(long row) const
    {
        return FocusedRow() == row ? list->GetEditControl() : nullptr;
    }

    // Types text into the open editor and ends the edit with Enter.
    void TypeAndEnter(const char* text)
    {
        wxTextCtrl* editor = list->GetEditControl();
        ASSERT_TRUE(editor);
        editor->SelectAll();
        simulator.Text(text);
        EXPECT_TRUE(YieldUntil([editor, text] { return editor->GetValue() == text; }));
        Press(WXK_RETURN, [this] { return !list->GetEditControl(); });
    }

    PointInfo info;
    std::unique_ptr<wxDialog> dialog;
    wxListCtrl* list = nullptr;
    wxUIActionSimulator simulator;
};

TEST_P(DynParamsKeysTest, EnterAndF2InTheListEditTheFocusedRowAndEnterElsewhereIsOk)
{
    // Tab into the list, as an operator does.
    for (int presses = 0; presses < 12 && !ListHasFocus(); ++presses)
    {
        const wxWindow* focus = wxWindow::FindFocus();
        Press(WXK_TAB, [focus] { return wxWindow::FindFocus() != focus; });
    }
    ASSERT_TRUE(ListHasFocus());

    // Enter opens the editor on the first row instead of ending the dialog.
    Press(WXK_RETURN, [this] { return EditorOn(0) != nullptr; });
    ASSERT_TRUE(dialog->IsShown());
    ASSERT_TRUE(EditorOn(0));
    // Enter in the editor ends the edit, and only the edit.
    TypeAndEnter("7.25");
    EXPECT_FALSE(list->GetEditControl());
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(list->GetItemText(0, 0), "7.25");

    // F2 opens the editor on the row that holds the focus.
    Press(WXK_DOWN, [this] { return FocusedRow() == 1; });
    Press(WXK_F2, [this] { return EditorOn(1) != nullptr; });
    ASSERT_TRUE(EditorOn(1));
    TypeAndEnter("0.125");
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(list->GetItemText(1, 0), "0.125");
    EXPECT_TRUE(GetParam().storedValues(*dialog).empty()) << "OK was pressed";

    // Outside the list Enter is OK, the dialog's default button. (The check boxes and the
    // choice take Enter themselves on this platform.)
    wxWindow* ok = dialog->FindWindow(wxID_OK);
    ASSERT_TRUE(ok);
    EXPECT_EQ(dialog->GetDefaultItem(), ok);
    ok->SetFocus();
    ASSERT_TRUE(YieldUntil([ok] { return ok->HasFocus(); }));
    Press(WXK_RETURN, [this] { return !dialog->IsShown(); });
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(GetParam().storedValues(*dialog),
              (std::vector<wxString>{"7.25", "0.125", info.params[2].ValueToFullString()}));
}

INSTANTIATE_TEST_SUITE_P(BothDialogs, DynParamsKeysTest, testing::ValuesIn(Kinds),
                         [](const testing::TestParamInfo<DialogKind>& info)
                         { return std::string(info.param.name); });

} // namespace
