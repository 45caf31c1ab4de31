/*
 * Checks the series dialog in two layers: the free functions that parse and validate its text
 * fields, and a live DlgAddSeries built in its new-series form and its edit form. The dialog tests
 * set the controls' text through its getters, then call Validate or ReadControls. When Validate
 * fails it is expected to show a message box, which wxTEST_DIALOG answers with OK. Each dialog is
 * created without a parent and removed with DestroyAndWait before the test ends.
 */
#include "app/dialogs/dlgaddseries.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/dialogs/seriesdialogfields.h"
#include "app/settings/leadingnumber.h"
#include "documents/documentshape.h"
#include "tests/run/runwindow.h"

namespace
{

TEST(SeriesDialogFields, IntegersAreReadFromTheirLeadingDigits)
{
    // Reading skips leading spaces and an optional sign, then stops at the first non-digit, so
    // "12xy" gives 12 and "1.9" gives 1. Text with no digits gives 0, and values past the int32
    // range come back as its ends instead of wrapping.
    const std::pair<const char*, std::int32_t> cases[] = {{"12", 12},
                                                          {"  7", 7},
                                                          {"-3", -3},
                                                          {"+4", 4},
                                                          {"abc", 0},
                                                          {"12xy", 12},
                                                          {"", 0},
                                                          {"1.9", 1},
                                                          {"99999999999", 2147483647},
                                                          {"-99999999999", -2147483647 - 1}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(LeadingInteger(text), value) << text;
}

TEST(SeriesDialogFields, TrueValuesAcceptACommaAsTheDecimalSeparator)
{
    // A comma is read as the decimal point, but only the first one counts ("1,5,3" gives 1.5). An
    // exponent is honoured ("-2,5e3" gives -2500) and trailing text such as a unit is ignored.
    // Infinity, NaN and a value that overflows a double all come back as 0.
    const std::pair<const char*, double> cases[] = {
        {"1.5", 1.5}, {"1,5", 1.5},      {"1,5,3", 1.5}, {"", 0.0},
        {"x", 0.0},   {"-2,5e3", -2500}, {" .25", 0.25}, {"3 kBq", 3},
        {"inf", 0.0}, {"nan", 0.0},      {"1e999", 0.0}};
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(LeadingDecimal(text), value) << text;
}

TEST(SeriesDialogFields, QuantityAndTimeMustNotBeEmptyAndTheTrueValueMustFitAFloat)
{
    const wxString tooLarge = "You need enter true value from -3.40282e+038 to 3.40282e+038";
    // Quantity is checked first, then time, and the first empty field wins even when the true
    // value is also out of range. A true value with no number reads as 0 and passes. "1e999" reads
    // as 0 through LeadingDecimal yet is still refused here.
    const struct
    {
        const char* quantity;
        const char* time;
        const char* trueValue;
        wxString message;
    } cases[] = {
        {"", "", "1e39", "You need enter quantity measures"},
        {"3", "", "1e39", "You need enter time release"},
        {"abc", "x", "", ""},
        {"1", "1", "3.4e38", ""},
        {"1", "1", "-3,4e38", ""},
        {"1", "1", "1e-50", ""},
        {"1", "1", "word", ""},
        {"1", "1", "3.5e38", tooLarge},
        {"1", "1", "-1e39", tooLarge},
        {"1", "1", "1e999", tooLarge},
        {"1", "1", "2e308x", tooLarge},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SeriesFieldMessage(c.quantity, c.time, c.trueValue), c.message) << c.trueValue;
}

TEST(DlgAddSeries, TheNewFormProposesANumberedNameAndAnEmptyUnit)
{
    // The arguments are the series number, true value, quantity and time. The unit label ends in
    // empty parentheses because this form has no unit.
    auto* dialog = new DlgAddSeries(nullptr, 3, 0.25, 10, 5);
    EXPECT_EQ(dialog->GetTitle(), "New series");
    EXPECT_EQ(dialog->GetNameField()->GetValue(), "Series # 3");
    EXPECT_EQ(dialog->GetTrueValueField()->GetValue(), "0.25");
    EXPECT_EQ(dialog->GetQuantityField()->GetValue(), "10");
    EXPECT_EQ(dialog->GetTimeField()->GetValue(), "5");
    EXPECT_EQ(dialog->GetTrueValueLabel()->GetLabel(), "True value for current series ()");
    DestroyAndWait(dialog);
}

TEST(DlgAddSeries, TheEditFormShowsTheSeriesWithItsUnit)
{
    // This form takes a name, a true value and a unit before the two ints, and shows the true
    // value in exponent notation, so 1e6 appears as "1e+006".
    auto* dialog = new DlgAddSeries(nullptr, "Cs-137", 1e6, "Bq", 4, 2);
    EXPECT_EQ(dialog->GetTitle(), "Changing info about series");
    EXPECT_EQ(dialog->GetName(), "Cs-137");
    EXPECT_EQ(dialog->GetTrueValueField()->GetValue(), "1e+006");
    EXPECT_EQ(dialog->GetTrueValueLabel()->GetLabel(), "True value for current series (Bq)");
    DestroyAndWait(dialog);
}

// A longer name could not be saved.
TEST(DlgAddSeries, ANameIsNoLongerThanATextThatOpenReads)
{
    auto* dialog = new DlgAddSeries(nullptr, 3, 0.25, 10, 5);
    // The field is filled to exactly LongestDocumentText characters and then one more is appended,
    // so the control's own limit must drop the extra character.
    dialog->GetNameField()->SetValue(wxString(LongestDocumentText, '"'));
    dialog->GetNameField()->AppendText("\"");
    EXPECT_EQ(dialog->GetNameField()->GetValue(), wxString(LongestDocumentText, '"'));
    DestroyAndWait(dialog);
}

TEST(DlgAddSeries, ALongUnitWidensTheDialogInsteadOfBeingCut)
{
    auto* dialog =
        new DlgAddSeries(nullptr, "Am-241", 1.5, "microsievert per hour and square metre", 4, 2);
    const wxStaticText* label = dialog->GetTrueValueLabel();
    // The label's right edge, its position plus its best width, must lie inside the client area,
    // so the dialog has to grow to fit the unit.
    EXPECT_LE(label->GetPosition().x + label->GetBestSize().x, dialog->GetClientSize().x);
    DestroyAndWait(dialog);
}

TEST(DlgAddSeries, EmptyQuantityOrTimeKeepsTheDialogOpenWithAnError)
{
    auto* dialog = new DlgAddSeries(nullptr, 1, 0, 1, 1);
    dialog->GetQuantityField()->SetValue("");
    // Validate returning false is what keeps the dialog open, and the one expected message box is
    // dismissed with OK.
    wxTEST_DIALOG(EXPECT_FALSE(dialog->Validate()),
                  ExpectMessage("You need enter quantity measures", wxID_OK));
    // Non-numeric text is not empty, so only the time field is now missing.
    dialog->GetQuantityField()->SetValue("many");
    dialog->GetTimeField()->SetValue("");
    wxTEST_DIALOG(EXPECT_FALSE(dialog->Validate()),
                  ExpectMessage("You need enter time release", wxID_OK));
    // Both fields are now non-empty and the true value 0 is in range, so Validate passes without
    // any message box.
    dialog->GetTimeField()->SetValue("3s");
    EXPECT_TRUE(dialog->Validate());
    DestroyAndWait(dialog);
}

TEST(DlgAddSeries, BothFormsRefuseATrueValueBeyondAFloat)
{
    // Both forms get the same check, and each dialog is destroyed inside the loop after its own
    // check.
    for (DlgAddSeries* dialog : {new DlgAddSeries(nullptr, 1, 0, 1, 1),
                                 new DlgAddSeries(nullptr, "Cs-137", 1, "Bq", 4, 2)})
    {
        dialog->GetTrueValueField()->SetValue("1e39");
        wxTEST_DIALOG(
            EXPECT_FALSE(dialog->Validate()),
            ExpectMessage("You need enter true value from -3.40282e+038 to 3.40282e+038", wxID_OK));
        DestroyAndWait(dialog);
    }
}

TEST(DlgAddSeries, ReadingTakesTheFieldsAsTyped)
{
    auto* dialog = new DlgAddSeries(nullptr, 1, 0, 1, 1);
    dialog->GetNameField()->SetValue("");
    dialog->GetQuantityField()->SetValue("many");
    dialog->GetTimeField()->SetValue("12 s");
    dialog->GetTrueValueField()->SetValue("3,75");
    // ReadControls runs no validation. "many" gives quantity 0, "12 s" gives time 12, "3,75" gives
    // 3.75, and the empty name is kept as it is.
    dialog->ReadControls();
    EXPECT_EQ(dialog->GetName(), "");
    EXPECT_EQ(dialog->quantity, 0);
    EXPECT_EQ(dialog->time, 12);
    EXPECT_DOUBLE_EQ(dialog->trueValue, 3.75);
    DestroyAndWait(dialog);
}

} // namespace
