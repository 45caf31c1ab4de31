/*
 * Checks that an Exception built from a source file, a line and a numeric code returns that code
 * and the line. Its English message is chosen by the code. It keeps only the base name of the
 * file, also after copying or when thrown through DELVO_NEXIL_THROW.
 */
#include <gtest/gtest.h>

#include "device/exception.h"

using delvo_nexil::Exception;

TEST(Exception, CarriesTheEnglishTextOfItsCodeWithoutALocale)
{
    // Codes 0 to 7, 10 and 0xF00 to 0xF06 have texts of their own. The tested gaps 8, 9, 11, 255,
    // 0xF07 and 0xFFFFFFFF all read "Unknown error".
    const struct
    {
        std::uint32_t code;
        const char* text;
    } cases[] = {
        {0, "No error"},
        {1, "Unsupported command"},
        {2, "Unsupported data format"},
        {3, "Package header structure corrupted"},
        {4, "Unknown variable"},
        {5, "Unit is busy and can not answer now"},
        {6, "Unit is busy and will answer later"},
        {7, "Package data corrupted"},
        {8, "Unknown error"},
        {9, "Unknown error"},
        {10, "Wrong \"Redirect\" package"},
        {11, "Unknown error"},
        {255, "Unknown error"},
        {0xF00, "No answer"},
        {0xF01, "Not all data received"},
        {0xF02, "Write error"},
        {0xF03, "Serial port error"},
        {0xF04, "Unsupported data type"},
        {0xF05, "Buffer overflow"},
        {0xF06, "Buffer underflow"},
        {0xF07, "Unknown error"},
        {0xFFFFFFFF, "Unknown error"},
    };
    for (const auto& c : cases)
    {
        // The same file and line serve every case, so each difference in message comes from the
        // code.
        const Exception e("serialportnexilprotocol", 42, c.code);
        EXPECT_EQ(e.GetMessage(), wxString(c.text)) << "code " << c.code;
        EXPECT_EQ(e.GetCode(), c.code);
    }
}

TEST(Exception, CopiesMemberWise)
{
    const Exception original("pointparam", 17, 0xF04);
    const Exception copy = original;
    EXPECT_EQ(copy.GetMessage(), "Unsupported data type");
    EXPECT_EQ(copy.GetCode(), 0xF04u);
    EXPECT_EQ(copy.GetSourceFile(), "pointparam");
    EXPECT_EQ(copy.GetLine(), 17);
}

TEST(Exception, KeepsTheBaseNameOfItsSourceFileOnly)
{
    // Everything up to the last slash is dropped, and a name with no slash is kept as given.
    const struct
    {
        const char* given;
        const char* kept;
    } cases[] = {
        {"/home/build/kalvit/device/serialportnexilprotocol.cpp", "serialportnexilprotocol.cpp"},
        {"device/pointparam.cpp", "pointparam.cpp"},
        {"releaseseries", "releaseseries"},
        {__FILE__, "exception_test.cpp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Exception(c.given, 1, 0xF00).GetSourceFile().ToStdString(), c.kept);
    try
    {
        // The macro supplies the source file itself, so the caught exception names this file.
        DELVO_NEXIL_THROW(0xF04);
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.GetSourceFile().ToStdString(), "exception_test.cpp");
    }
}
