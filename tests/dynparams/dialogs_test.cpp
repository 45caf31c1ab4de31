/*
 * Tests the two dynamic-parameter dialogs, the series dialog and the device dialog, each built
 * from a point description read from a simulated point. The fixture fills `info` and `algorithms`
 * through `Read`, and every test calls it before it builds a dialog. Small helpers find XRC
 * controls by name, send the checkbox event a click would send, and collect the texts a point's
 * parameters give. The tests check the list's columns, which algorithm is preselected, which
 * controls are enabled, in-place editing, and what `TransferDataFromWindow` and the OK button
 * leave in `GetSettings()`.
 */
#include "tests/dynparams/dynparamstest.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "app/dialogs/dlgsetdynamicparams.h"
#include "app/dialogs/dlgsetdynamicparamsdevice.h"
#include "device/datatype.h"
#include "device/exception.h"
#include "device/pointparam.h"
#include "documents/documentshape.h"

using kalvit_test::SimulatedPoint;
using kalvit_test::SimValue;

namespace
{

// Finds a control by its XRC name. If no window has that id, or the window is of another class,
// `dynamic_cast` gives null and the expectation reports the name.
template <class T> T* Control(wxWindow& dialog, const char* name)
{
    T* control = dynamic_cast<T*>(dialog.FindWindow(XRCID(name)));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

wxListCtrl& List(wxWindow& dialog)
{
    return *Control<wxListCtrl>(dialog, "ID_LC_DYNAMIC_PARAMS");
}

wxChoice& Algorithms(wxWindow& dialog)
{
    return *Control<wxChoice>(dialog, "ID_CH_ALGORITHMS");
}

// `SetValue` alone sends no event. So this builds the `wxEVT_CHECKBOX` event a real click sends,
// with the new state in its int, and the dialog's handler runs as it would for the user.
void Click(wxCheckBox& box, bool checked)
{
    box.SetValue(checked);
    wxCommandEvent click(wxEVT_CHECKBOX, box.GetId());
    click.SetEventObject(&box);
    click.SetInt(checked);
    box.ProcessWindowEvent(click);
}

// The point's value texts as the point column shows them.
std::vector<wxString> ShownValues(const PointInfo& info)
{
    std::vector<wxString> texts;
    for (const PointParam& param : info.params)
        texts.push_back(param.ValueToString(3));
    return texts;
}

// Full-precision texts. The dialogs store these for cells left showing the point's rounded value
// and for cells that were emptied.
std::vector<wxString> FullValues(const PointInfo& info)
{
    std::vector<wxString> texts;
    for (const PointParam& param : info.params)
        texts.push_back(param.ValueToFullString());
    return texts;
}

// `Read` must run before any dialog is built, because the dialogs take `info` and `algorithms` as
// it leaves them.
class DynParamsDialogTest : public testing::Test
{
protected:
    void Read(const std::vector<SimValue>& values)
    {
        MakeParamPoint(point, values);
        ReadPoint(point, info, algorithms);
    }

    SimulatedPoint point;
    PointInfo info;
    std::vector<AlgorithmInfo> algorithms;
};

TEST_F(DynParamsDialogTest, SeriesDialogShowsTheSeriesTextsWhereItHasThemAndThePointElsewhere)
{
    // `SampleParameterValues` gives four parameters: a float, a byte, a packed number and an
    // address.
    Read(SampleParameterValues());
    ASSERT_EQ(info.params.size(), 4u);
    DynParamsSettings settings;
    settings.setParams = true;
    settings.rollbackParams = true;
    settings.values = {"1.5", "9"};
    DlgSetDynamicParams dialog(nullptr, info, settings, algorithms);

    wxListCtrl& list = List(dialog);
    ASSERT_EQ(list.GetColumnCount(), 3);
    const char* titles[] = {"Parameter series", "Parameter", "Parameter point"};
    const int widths[] = {160, 320, 130};
    for (int column = 0; column < 3; ++column)
    {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        list.GetColumn(column, item);
        EXPECT_EQ(item.GetText(), titles[column]);
        EXPECT_EQ(list.GetColumnWidth(column), widths[column]);
    }
    // The series holds only two texts. Row 3 therefore shows the point's own text, and row 4 shows
    // the address as 10.20.30.
    EXPECT_EQ(ColumnTexts(list, 0),
              (std::vector<wxString>{"1.5", "9", ShownValues(info)[2], "10.20.30"}));
    EXPECT_EQ(ColumnTexts(list, 1),
              (std::vector<wxString>{"Parameter 1", "Parameter 2", "Parameter 3", "Parameter 4"}));
    EXPECT_EQ(ColumnTexts(list, 2), ShownValues(info));
    // `ValueToString(3)` rounds 12.345 to "12.3", so the point column is not the full value.
    EXPECT_EQ(ShownValues(info)[0], "12.3");

    EXPECT_TRUE(Control<wxCheckBox>(dialog, "ID_CB_DONE_SET_PARAMS")->IsChecked());
    EXPECT_TRUE(Control<wxCheckBox>(dialog, "ID_CB_ROLLBACK_PARAMS")->IsChecked());
    // `setAlgorithm` is left false, so the algorithm choice and its rollback box start disabled
    // while the parameter list is enabled.
    EXPECT_FALSE(Control<wxCheckBox>(dialog, "ID_CB_DONE_SET_ALGO")->IsChecked());
    EXPECT_TRUE(list.IsEnabled());
    EXPECT_FALSE(Algorithms(dialog).IsEnabled());
    EXPECT_FALSE(Control<wxCheckBox>(dialog, "ID_CB_ROLLBACK_ALGO")->IsEnabled());

    wxChoice& choice = Algorithms(dialog);
    ASSERT_EQ(choice.GetCount(), 3u);
    EXPECT_EQ(choice.GetString(0), "Integral");
    EXPECT_EQ(choice.GetString(2), "Window");
    // The series names no algorithm: the point's current one (2) is preselected.
    EXPECT_EQ(choice.GetSelection(), 1);
}

TEST_F(DynParamsDialogTest, SeriesDialogOkGivesOneTextAndNumberPerParameterOfThePoint)
{
    // A point with two parameters. In each case the first rows of the list take the texts in
    // `cells`, and the result is compared with `stored`.
    Read({SimValue::Float(12.345f), SimValue::Float(0.5f)});
    struct Case
    {
        std::vector<wxString> seriesValues;
        std::vector<wxString> cells; // empty: the cells as filled
        std::vector<wxString> stored;
    };
    const std::vector<wxString> full = FullValues(info);
    const Case cases[] = {
        // Untouched cells that show the point's rounded value stand for its full value.
        {{}, {}, full},
        // Texts beyond the point's parameters are dropped; the series' own text stays.
        {{"1.5", "2.5", "3.5"}, {}, {"1.5", "2.5"}},
        // Too few texts: the rest come from the point, at full precision.
        {{"1.5"}, {}, {"1.5", full[1]}},
        // An emptied cell gives the point's full value; a typed one the text as typed.
        {{"1.5", "2.5"}, {"", "12.3"}, {full[0], "12.3"}},
    };
    for (const Case& c : cases)
    {
        DynParamsSettings settings;
        settings.values = c.seriesValues;
        // Every series number is 1, so getting {113, 115} back shows the stored numbers come from
        // the point, not from the series.
        settings.paramNumbers.assign(c.seriesValues.size(), 1);
        settings.setParams = true;
        DlgSetDynamicParams dialog(nullptr, info, settings, algorithms);
        // Only rows that have an entry in `cells` are overwritten; the rest keep the texts the
        // dialog filled in.
        for (std::size_t row = 0; row < c.cells.size(); ++row)
            List(dialog).SetItemText(static_cast<long>(row), c.cells[row]);
        ASSERT_TRUE(dialog.TransferDataFromWindow());
        const DynParamsSettings result = dialog.GetSettings();
        EXPECT_EQ(result.values, c.stored);
        EXPECT_EQ(result.paramNumbers, (std::vector<std::uint8_t>{113, 115}));
    }
}

// The series' old texts and numbers belong to no parameter of this point, so OK leaves both lists
// empty.
TEST_F(DynParamsDialogTest, PointWithoutParametersGivesAnEmptyListAndNoValues)
{
    Read({});
    DynParamsSettings settings;
    settings.values = {"1", "2"};
    settings.paramNumbers = {113, 115};
    DlgSetDynamicParams dialog(nullptr, info, settings, algorithms);
    EXPECT_EQ(List(dialog).GetItemCount(), 0);
    dialog.TransferDataFromWindow();
    EXPECT_TRUE(dialog.GetSettings().values.empty());
    EXPECT_TRUE(dialog.GetSettings().paramNumbers.empty());

    DlgSetDynamicParamsDevice device(nullptr, info, algorithms);
    EXPECT_EQ(List(device).GetItemCount(), 0);
    device.TransferDataFromWindow();
    EXPECT_TRUE(device.GetSettings().values.empty());
}

TEST_F(DynParamsDialogTest, ParameterWithoutTextFormLeavesNeitherDialogBuilt)
{
    Read({SimValue::Float(1.0f)});
    // Added after the read, so only the dialogs see a parameter of text type.
    info.params.emplace_back(115, delvo_nexil::TypeText, "Label", boost::any(wxString("x")));
    // Counting top-level windows before and after shows that a constructor which throws leaves no
    // window behind.
    const std::size_t windowsBefore = wxTopLevelWindows.size();
    auto expectUnsupported = [](const std::function<void()>& build)
    {
        try
        {
            build();
            ADD_FAILURE() << "no exception";
        }
        catch (const delvo_nexil::Exception& error)
        {
            EXPECT_EQ(error.GetCode(), delvo_nexil::UnsupportedDataFormat);
        }
    };
    // Each construction must throw `UnsupportedDataFormat`. If it returns, `ADD_FAILURE` records
    // that no exception came.
    expectUnsupported([&] { DlgSetDynamicParams(nullptr, info, DynParamsSettings(), algorithms); });
    expectUnsupported([&] { DlgSetDynamicParamsDevice(nullptr, info, algorithms); });
    EXPECT_EQ(wxTopLevelWindows.size(), windowsBefore);
}

// The series dialog selects the series' own index if it has one. Otherwise it selects the point's
// current algorithm minus one, since the point counts from 1. Anything outside the three
// algorithms gives -1.
TEST_F(DynParamsDialogTest, AlgorithmPreselection)
{
    Read({SimValue::Float(1.0f)});
    struct Case
    {
        int pointAlgorithm;
        int seriesAlgorithm;
        int selected;
    } cases[] = {
        // None chosen: the point's current algorithm, which it numbers from 1.
        {2, -1, 1},
        // The series' own choice.
        {2, 0, 0},
        // A current algorithm or a stored index outside the list selects nothing.
        {9, -1, -1},
        {0, -1, -1},
        {2, 5, -1},
    };
    for (const Case& c : cases)
    {
        info.algorithm = c.pointAlgorithm;
        DynParamsSettings settings;
        settings.algorithm = c.seriesAlgorithm;
        DlgSetDynamicParams dialog(nullptr, info, settings, algorithms);
        EXPECT_EQ(Algorithms(dialog).GetSelection(), c.selected) << c.pointAlgorithm;
        dialog.TransferDataFromWindow();
        EXPECT_EQ(dialog.GetSettings().algorithm, c.selected);

        DlgSetDynamicParamsDevice device(nullptr, info, algorithms);
        // The device dialog has no series settings and follows only the point. With three
        // algorithms, point 2 gives 1 and point 9 gives -1. In the case {2, 5}, the series dialog
        // selects nothing while the device dialog still selects 1.
        const int deviceSelection =
            c.pointAlgorithm >= 1 && c.pointAlgorithm <= 3 ? c.pointAlgorithm - 1 : -1;
        EXPECT_EQ(Algorithms(device).GetSelection(), deviceSelection);
        device.TransferDataFromWindow();
        EXPECT_EQ(device.GetSettings().algorithm, deviceSelection);
    }
}

TEST_F(DynParamsDialogTest, CurrentAlgorithmOutsideTheListAsTheSimulatedPointReportsIt)
{
    MakeParamPoint(point, {SimValue::Float(1.0f)});
    // Set after `MakeParamPoint` (which puts 2 there) and before `ReadPoint`, so the read reports
    // 7, which the three-entry list does not hold.
    point.Set(21, SimValue::Byte(7));
    ReadPoint(point, info, algorithms);
    DlgSetDynamicParamsDevice device(nullptr, info, algorithms);
    EXPECT_EQ(Algorithms(device).GetSelection(), wxNOT_FOUND);
    // A choice the user makes afterwards is stored as its index.
    Algorithms(device).SetSelection(2);
    device.TransferDataFromWindow();
    EXPECT_EQ(device.GetSettings().algorithm, 2);
}

TEST_F(DynParamsDialogTest, SetBoxesEnableAndDisableWhatTheyGovern)
{
    Read({SimValue::Float(1.0f)});
    // The rollback flags are set but neither set flag is, so every control the set boxes govern
    // starts disabled.
    DynParamsSettings settings;
    settings.rollbackParams = true;
    settings.rollbackAlgorithm = true;
    DlgSetDynamicParams dialog(nullptr, info, settings, algorithms);
    auto* setParams = Control<wxCheckBox>(dialog, "ID_CB_DONE_SET_PARAMS");
    auto* rollbackParams = Control<wxCheckBox>(dialog, "ID_CB_ROLLBACK_PARAMS");
    auto* setAlgorithm = Control<wxCheckBox>(dialog, "ID_CB_DONE_SET_ALGO");
    auto* rollbackAlgorithm = Control<wxCheckBox>(dialog, "ID_CB_ROLLBACK_ALGO");
    EXPECT_FALSE(List(dialog).IsEnabled());
    EXPECT_FALSE(rollbackParams->IsEnabled());
    EXPECT_FALSE(Algorithms(dialog).IsEnabled());
    EXPECT_FALSE(rollbackAlgorithm->IsEnabled());

    Click(*setParams, true);
    EXPECT_TRUE(List(dialog).IsEnabled());
    EXPECT_TRUE(rollbackParams->IsEnabled());
    EXPECT_FALSE(Algorithms(dialog).IsEnabled());
    Click(*setAlgorithm, true);
    EXPECT_TRUE(Algorithms(dialog).IsEnabled());
    EXPECT_TRUE(rollbackAlgorithm->IsEnabled());

    // Unchecking the parameter box disables only the list and its rollback box. The algorithm
    // controls stay enabled.
    Click(*setParams, false);
    EXPECT_FALSE(List(dialog).IsEnabled());
    EXPECT_FALSE(rollbackParams->IsEnabled());
    // A disabled rollback box keeps its check, and OK reads it all the same.
    dialog.TransferDataFromWindow();
    const DynParamsSettings result = dialog.GetSettings();
    EXPECT_FALSE(result.setParams);
    EXPECT_TRUE(result.rollbackParams);
    EXPECT_TRUE(result.setAlgorithm);
    EXPECT_TRUE(result.rollbackAlgorithm);
}

TEST_F(DynParamsDialogTest, ActivatingARowEditsItsValueInPlace)
{
    Read({SimValue::Float(1.0f), SimValue::Float(2.0f)});
    // Editing a label needs a dialog shown on screen, so the test shows it and waits before it
    // touches the list.
    DlgSetDynamicParamsDevice dialog(nullptr, info, algorithms);
    dialog.Show();
    ASSERT_TRUE(YieldUntil([&] { return dialog.IsShownOnScreen(); }));
    wxListCtrl& list = List(dialog);
    auto activate = [&list]
    {
        wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, list.GetId());
        activated.SetEventObject(&list);
        list.ProcessWindowEvent(activated);
    };

    // No row has the focus yet, so the first activation must open no editor.
    ASSERT_EQ(list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED), -1);
    activate();
    EXPECT_EQ(list.GetEditControl(), nullptr) << "no row has the focus";
    // With row 1 focused, activation edits that row, and the editor opens with the row's value
    // "2".
    list.SetItemState(1, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    activate();
    wxTextCtrl* editor = list.GetEditControl();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetValue(), "2");
    // A longer value could not be saved.
    editor->SetValue(wxString(LongestDocumentText, '9'));
    editor->AppendText("9");
    EXPECT_EQ(editor->GetValue().length(), LongestDocumentText);
    editor->SetValue("2.75");
    // `false` keeps the edit; the short yield lets the list take in the new label.
    list.EndEditLabel(false);
    YieldFor(std::chrono::milliseconds(20));
    // Column 0 takes the typed value, while column 2 keeps showing the point's value.
    EXPECT_EQ(ColumnTexts(list, 0), (std::vector<wxString>{"1", "2.75"}));
    EXPECT_EQ(ColumnTexts(list, 2), (std::vector<wxString>{"1", "2"}));

    dialog.TransferDataFromWindow();
    // Row 0 was not touched, so its full text is stored; row 1 stores the text as typed.
    EXPECT_EQ(dialog.GetSettings().values,
              (std::vector<wxString>{info.params[0].ValueToFullString(), "2.75"}));
    // The device dialog leaves all four set and rollback flags false.
    EXPECT_FALSE(dialog.GetSettings().setParams);
    EXPECT_FALSE(dialog.GetSettings().rollbackParams);
    EXPECT_FALSE(dialog.GetSettings().setAlgorithm);
    EXPECT_FALSE(dialog.GetSettings().rollbackAlgorithm);
}

TEST_F(DynParamsDialogTest, EnterAndF2InTheListEditTheFocusedRowOrElseTheFirst)
{
    Read({SimValue::Float(1.0f), SimValue::Float(2.0f), SimValue::Float(3.0f)});
    DlgSetDynamicParamsDevice dialog(nullptr, info, algorithms);
    dialog.Show();
    ASSERT_TRUE(YieldUntil([&] { return dialog.IsShownOnScreen(); }));
    wxListCtrl& list = List(dialog);
    // Whether the dialog took the key, as the list asks before it handles the key itself.
    auto press = [&list](int key)
    {
        wxListEvent pressed(wxEVT_LIST_KEY_DOWN, list.GetId());
        pressed.SetEventObject(&list);
        pressed.m_code = key;
        return list.ProcessWindowEvent(pressed);
    };
    auto endEdit = [&list]
    {
        // `true` cancels the edit, so the next key starts from the texts as filled.
        list.EndEditLabel(true);
        YieldFor(std::chrono::milliseconds(20));
    };

    ASSERT_EQ(list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED), -1);
    // With no row focused, Enter edits row 0 and gives that row the focus.
    EXPECT_TRUE(press(WXK_RETURN));
    ASSERT_NE(list.GetEditControl(), nullptr);
    EXPECT_EQ(list.GetEditControl()->GetValue(), "1");
    EXPECT_EQ(list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED), 0);
    endEdit();

    // Once row 2 has the focus, F2 and keypad Enter both edit row 2 instead of row 0.
    list.SetItemState(2, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    for (int key : {WXK_F2, WXK_NUMPAD_ENTER})
    {
        EXPECT_TRUE(press(key)) << key;
        ASSERT_NE(list.GetEditControl(), nullptr) << key;
        EXPECT_EQ(list.GetEditControl()->GetValue(), "3") << key;
        endEdit();
    }
    // Other keys go on to the list's own handling.
    EXPECT_FALSE(press(WXK_DOWN));
    EXPECT_EQ(list.GetEditControl(), nullptr);

    // Enter in an empty list opens nothing and still does not reach the default button.
    list.DeleteAllItems();
    EXPECT_TRUE(press(WXK_RETURN));
    EXPECT_EQ(list.GetEditControl(), nullptr);
    EXPECT_TRUE(dialog.GetSettings().values.empty());
}

TEST_F(DynParamsDialogTest, ShownModallyOkAndCancelEndTheDialog)
{
    Read(SampleParameterValues());
    DynParamsSettings settings;
    settings.values = {"1.5"};
    DlgSetDynamicParams dialog(nullptr, info, settings, algorithms);
    int result = 0;
    // Cancel ends the modal loop with `wxID_CANCEL`.
    wxTEST_DIALOG(
        result = dialog.ShowModal(),
        AnswerDialog<DlgSetDynamicParams>([](DlgSetDynamicParams&) { return wxID_CANCEL; }));
    EXPECT_EQ(result, wxID_CANCEL);

    DlgSetDynamicParamsDevice device(nullptr, info, algorithms);
    wxTEST_DIALOG(result = device.ShowModal(),
                  AnswerDialog<DlgSetDynamicParamsDevice>(
                      [](DlgSetDynamicParamsDevice& shown)
                      {
                          EXPECT_EQ(shown.GetTitle(), "Edit dynamic params and algorithm");
                          // The OK button itself builds the settings.
                          wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                          shown.ProcessWindowEvent(ok);
                          return wxID_OK;
                      }));
    EXPECT_EQ(result, wxID_OK);
    // Nothing was edited, so each stored value is the point's full text. The algorithm is 1
    // because the point's current algorithm 2 is counted from 1.
    EXPECT_EQ(device.GetSettings().values, FullValues(info));
    EXPECT_EQ(device.GetSettings().algorithm, 1);
}

} // namespace
