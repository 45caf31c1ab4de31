/*
 * Tests FormatNumber, which formats printf-style arguments into a wxString and writes every
 * exponent with a sign and at least three digits. It also tests WithThreeDigitExponents, which
 * rewrites exponents inside a finished text and leaves text without one unchanged. The last test
 * switches LC_NUMERIC to a locale that uses a comma and checks that the decimal point stays '.'.
 * It restores the caller's locale before making any assertion.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "device/numbertext.h"

TEST(FormatNumber, WritesExponentsWithASignAndAtLeastThreeDigits)
{
    EXPECT_EQ(FormatNumber("%.2e", 0.0001), "1.00e-004");
    EXPECT_EQ(FormatNumber("%.3e", 5000.0), "5.000e+003");
    // %.*g takes its precision, 3, from the argument list, so FormatNumber must hand the variadic
    // arguments through in order.
    EXPECT_EQ(FormatNumber("%.*g", 3, 1234.5), "1.23e+003");
    // 1e-300 already has three exponent digits, so nothing is padded.
    EXPECT_EQ(FormatNumber("%g", 1e-300), "1e-300");
    EXPECT_EQ(FormatNumber("%g", 1234567.0), "1.23457e+006");
    EXPECT_EQ(FormatNumber("%G", 1e10), "1E+010");
    EXPECT_EQ(FormatNumber("%g", 0.5), "0.5");
    EXPECT_EQ(FormatNumber("%.2f", 12.0), "12.00");
    EXPECT_EQ(FormatNumber("Something wrong with scaled! %g", 1e20),
              "Something wrong with scaled! 1e+020");
    // Every exponent in the output is widened, not only the one that ends the text.
    EXPECT_EQ(FormatNumber("%g %g", 1e5, 2e-7), "100000 2e-007");
}

// A translated format holds any character; a number may print longer than most.
TEST(FormatNumber, KeepsEveryCharacterOfTheFormatAndTheWholeOfALongNumber)
{
    EXPECT_EQ(FormatNumber(wxString::FromUTF8("Серия № %d, %.1e"), 7, 25.0),
              wxString::FromUTF8("Серия № 7, 2.5e+001"));
    char expected[512];
    // The expected text comes from the C library itself: -1e200 with 32 decimals runs to over 230
    // characters, still within the 512-byte buffer. Comparing the lengths first makes a cut-off
    // result show up plainly.
    std::snprintf(expected, sizeof expected, "%.32f", -1e200);
    const wxString text = FormatNumber("%.32f", -1e200);
    EXPECT_EQ(text.length(), std::string(expected).size());
    EXPECT_EQ(text, expected);
}

TEST(FormatNumber, LeavesTextsWithoutExponentsAlone)
{
    // This 'e+12' follows a letter rather than a digit, so it is not a number's exponent. 'nan'
    // and a bare '1e+' have no exponent digits to pad.
    EXPECT_EQ(WithThreeDigitExponents("Some-e+12 text"), "Some-e+12 text");
    EXPECT_EQ(WithThreeDigitExponents("nan"), "nan");
    EXPECT_EQ(WithThreeDigitExponents("1e+"), "1e+");
    EXPECT_EQ(WithThreeDigitExponents(""), "");
}

TEST(FormatNumber, WritesTheCDecimalPointWhateverTheNumericLocale)
{
    // Copied into a std::string because the pointer that setlocale returns may be overwritten by
    // the next setlocale call.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "ru_RU.UTF-8"))
        GTEST_SKIP() << "the locale ru_RU.UTF-8 is not generated on this machine";
    const wxString decimals = FormatNumber("%.2f", 1.5);
    const wxString exponent = FormatNumber("%.3e", 5000.0);
    // wxString::Format follows the C locale in force, so its comma shows the ru_RU locale really
    // was active while FormatNumber ran.
    const wxString local = wxString::Format("%.1f", 2.5);
    // Restored before any EXPECT, so every later test runs in the caller's locale.
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(decimals, "1.50");
    EXPECT_EQ(exponent, "5.000e+003");
    // The caller's locale is back once the number is written.
    EXPECT_EQ(local, "2,5");
}
