/*
 * Tests how PointParam turns held values into text and back for each type, and which type and
 * value pairs raise an Exception instead. Each parameter is built through Param with number 113
 * and name "name". Held reads the value back as exactly one type, so a held value of the wrong
 * kind fails the test with boost::bad_any_cast instead of passing quietly. The round-trip cases
 * check two things: passing a value's own full text back in leaves its bits unchanged, and any
 * other text is still parsed as usual. The last test checks that copies and assignments are
 * independent.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <ostream>

#include "device/address.h"
#include "device/exception.h"
#include "device/lsingle.h"
#include "device/pointparam.h"

using namespace delvo_nexil;

namespace
{

// Fixes the number and the name so that only type and value vary between cases;
// CopiesAreIndependent relies on 113 and "name" being these values.
PointParam Param(std::uint32_t type, const boost::any& value)
{
    return PointParam(113, type, "name", value);
}

template <typename T> T Held(const PointParam& param)
{
    // boost::any_cast by value throws boost::bad_any_cast unless the held type is exactly T, so a
    // uint8_t is not read as an int.
    return boost::any_cast<T>(param.GetValue());
}

// One row per type and value: text is the expected ValueToString(3) result, fullText the expected
// ValueToFullString result.
struct TextCase
{
    std::uint32_t type;
    boost::any value;
    const char* text;
    const char* fullText;
};

// Names each parameterized case in gtest output by type and short text instead of a byte dump of
// the boost::any.
void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << "type " << c.type << " " << c.text;
}

class ParamTexts : public testing::TestWithParam<TextCase>
{
};

TEST_P(ParamTexts, GivesTheTextByType)
{
    const TextCase& c = GetParam();
    const PointParam param = Param(c.type, c.value);
    EXPECT_EQ(param.ValueToString(3), c.text);
    EXPECT_EQ(param.ValueToFullString(), c.fullText);
}

// Float rows fix the form of both texts: at precision 3 a large value goes to a three-digit
// exponent, so 1234.5f gives "1.23e+003". Full texts carry 32 decimals, so 1e-5f shows the exact
// expansion of the nearest float rather than 0.00001.
INSTANTIATE_TEST_SUITE_P(
    Types, ParamTexts,
    testing::Values(
        TextCase{TypeByte, std::uint8_t(255), "255", "255"},
        TextCase{TypeByteParam, std::uint8_t(7), "7", "7"},
        TextCase{TypeFloat, 0.5f, "0.5", "0.50000000000000000000000000000000"},
        TextCase{TypeFloat, 1234.5f, "1.23e+003", "1234.50000000000000000000000000000000"},
        TextCase{TypeFloat, 1e-5f, "1e-005", "0.00000999999974737875163555145264"},
        TextCase{TypeLSingle, LSingle{0xABCD0896}, "150", "150.00000000000000000000000000000000"},
        TextCase{TypeLSingle, LSingle{0xF496}, "0.0015", "0.00150000001303851604461669921875"},
        TextCase{TypeLSingle, LSingle{0x107B}, "1.23e+004",
                 "12300.00000000000000000000000000000000"},
        TextCase{TypeAddress, Address{10, 20, 30}, "10.20.30", "10.20.30"}));

TEST(PointParam, TypesWithoutATextFormRaiseUnsupportedDataFormat)
{
    // 99 is a type value with no case at all, tested next to two known types that simply have no
    // text form.
    for (const std::uint32_t type : {std::uint32_t(TypeText), std::uint32_t(TypeWord), 99u})
    {
        const PointParam param = Param(type, wxString("text"));
        for (const bool full : {false, true})
        {
            try
            {
                // Both conversions are tried for each type, since either one could have a text
                // path that the other lacks.
                full ? param.ValueToFullString() : param.ValueToString(3);
                ADD_FAILURE() << "type " << type << " gave a text";
            }
            catch (const Exception& e)
            {
                EXPECT_EQ(e.GetCode(), UnsupportedDataFormat);
                EXPECT_EQ(e.GetMessage(), "Unsupported data format");
                // Contains keeps the check independent of the directory part of the recorded
                // source path.
                EXPECT_TRUE(e.GetSourceFile().Contains("pointparam"));
            }
        }
    }
}

TEST(PointParam, AValueOfAnotherKindThanItsTypeRaisesInsteadOfReadingIt)
{
    // Each held value is of another kind than its type implies, and the conversion must throw
    // rather than read the bytes as that type; the last row holds a bare uint32_t where an LSingle
    // belongs.
    EXPECT_THROW(Param(TypeFloat, std::uint8_t(1)).ValueToString(3), Exception);
    EXPECT_THROW(Param(TypeByte, 1.0f).ValueToFullString(), Exception);
    EXPECT_THROW(Param(TypeLSingle, std::uint32_t(0x0896)).ValueToString(3), Exception);
}

struct ByteCase
{
    const char* text;
    std::uint8_t value;
};

TEST(PointParam, ByteTextsGiveTheLowEightBitsOfTheLeadingInteger)
{
    // Expected values follow leading-integer parsing cut to 8 bits. "300" gives 300 mod 256 = 44
    // and "-1" wraps to 255. " 12" skips the leading space, while "x" and "" have no digits and
    // give 0.
    const ByteCase cases[] = {{"7x", 7},   {"x", 0}, {"300", 44}, {"-1", 255},
                              {" 12", 12}, {"", 0},  {"255", 255}};
    for (const std::uint32_t type : {std::uint32_t(TypeByte), std::uint32_t(TypeByteParam)})
        for (const ByteCase& c : cases)
        {
            // Starting every case from 99 shows that a text without digits overwrites the value
            // with 0 rather than keeping it.
            PointParam param = Param(type, std::uint8_t(99));
            param.SetValueFromString(c.text);
            EXPECT_EQ(Held<std::uint8_t>(param), c.value) << c.text;
            EXPECT_EQ(param.GetType(), type);
        }
}

TEST(PointParam, FloatTextsAreReadAsFarAsTheyAreANumber)
{
    PointParam param = Param(TypeFloat, 1.0f);
    // Only the numeric prefix counts: "2.5e3volts" gives 2500, and "volts", which has no prefix,
    // gives 0.
    param.SetValueFromString("2.5e3volts");
    EXPECT_EQ(Held<float>(param), 2500.0f);
    param.SetValueFromString("0.1");
    EXPECT_EQ(Held<float>(param), 0.1f);
    param.SetValueFromString("volts");
    EXPECT_EQ(Held<float>(param), 0.0f);
}

TEST(PointParam, LSingleTextsArePackedKeepingTheUpperHalf)
{
    // The upper 16 bits are set to 0xABCD so that each parse can be seen to keep them while it
    // replaces the lower half.
    PointParam param = Param(TypeLSingle, LSingle{0xABCD0000});
    param.SetValueFromString("150");
    EXPECT_EQ(Held<LSingle>(param).word, 0xABCD0896u);
    param.SetValueFromString("1");
    EXPECT_EQ(Held<LSingle>(param).word, 0xABCDFFE8u);
    // An unparsable text puts zero into the lower half, again keeps the upper half, and prints as
    // "0".
    param.SetValueFromString("nothing");
    EXPECT_EQ(Held<LSingle>(param).word, 0xABCD0000u);
    EXPECT_EQ(param.ValueToString(3), "0");
}

struct OwnTextCase
{
    std::uint32_t type;
    boost::any value;
    // Another text and the value it gives, to show that only the own full text is special.
    const char* otherText;
    boost::any otherValue;
};

// Compares by bit pattern, so that NaN compares equal to itself and -0 differs from 0. An LSingle
// gives its word, and any other held value must be a float or any_cast throws.
std::uint32_t Bits(const boost::any& value)
{
    if (const auto* packed = boost::any_cast<LSingle>(&value))
        return packed->word;
    const float number = boost::any_cast<float>(value);
    std::uint32_t bits;
    std::memcpy(&bits, &number, sizeof bits);
    return bits;
}

TEST(PointParam, ItsOwnFullTextLeavesADecimalValueAsItIs)
{
    // Each row starts from a value whose full text, read as a number, would give other bits.
    // otherText then shows that any other text is still parsed normally.
    const OwnTextCase cases[] = {
        // Below about 1e-24 the 32 decimals of the full text are all zeros.
        {TypeFloat, 1.2345678e-30f, "1e-30", 1e-30f},
        {TypeFloat, -2.5e-38f, "0", 0.0f},
        {TypeFloat, std::numeric_limits<float>::denorm_min(), "0.5", 0.5f},
        {TypeFloat, std::numeric_limits<float>::quiet_NaN(), "2", 2.0f},
        {TypeFloat, 3e38f, "1", 1.0f},
        {TypeFloat, 0.1f, "0.25", 0.25f},
        // LSingles held in another form than the one their number packs to.
        {TypeLSingle, LSingle{0xABCD0064}, "1", LSingle{0xABCDFFE8}},
        {TypeLSingle, LSingle{0x0005}, "0.05", LSingle{0xF9F4}},
        {TypeLSingle, LSingle{0x12FFFF}, "10.23", LSingle{0x1203FF}},
        {TypeLSingle, LSingle{0x7C05}, "150", LSingle{0x0896}},
        {TypeLSingle, LSingle{0xABCD0896}, "0", LSingle{0xABCD0000}},
    };
    for (const OwnTextCase& c : cases)
    {
        PointParam param = Param(c.type, c.value);
        // Passing the parameter's own ValueToFullString back in must leave the held bits exactly
        // as they were.
        param.SetValueFromString(param.ValueToFullString());
        EXPECT_EQ(Bits(param.GetValue()), Bits(c.value)) << param.ValueToFullString();
        // A different text right afterwards is parsed, so the own-text case is not a general
        // refusal to change the value.
        param.SetValueFromString(c.otherText);
        EXPECT_EQ(Bits(param.GetValue()), Bits(c.otherValue)) << c.otherText;
    }
}

TEST(PointParam, AddressTextsThatDoNotParseKeepTheAddress)
{
    PointParam param = Param(TypeAddress, Address{1, 2, 3});
    param.SetValueFromString("10.20.30");
    // The parentheses stop the braced initializer's commas from splitting the macro arguments.
    EXPECT_EQ(Held<Address>(param), (Address{10, 20, 30}));
    EXPECT_EQ(param.ValueToString(3), "10.20.30");
    // A text with only two parts does not parse, so the address set just before is kept.
    param.SetValueFromString("10.20");
    EXPECT_EQ(Held<Address>(param), (Address{10, 20, 30}));
}

TEST(PointParam, TextsAreTakenAsTheyAreAndOtherTypesKeepTheirValue)
{
    PointParam text = Param(TypeText, wxString("old"));
    // The text type stores the whole string verbatim, spaces and digits included.
    text.SetValueFromString("new 1.5");
    EXPECT_EQ(Held<wxString>(text), "new 1.5");

    PointParam word = Param(TypeWord, std::uint16_t(0x1234));
    word.SetValueFromString("7");
    // A word-typed parameter ignores the text and keeps 0x1234.
    EXPECT_EQ(Held<std::uint16_t>(word), 0x1234);
}

TEST(PointParam, CopiesAreIndependent)
{
    const PointParam original = Param(TypeFloat, 1.5f);
    // Copy construction and copy assignment are each followed by a change that must not reach
    // original.
    PointParam copy = original;
    copy.SetValueFromString("2.5");
    copy.SetName("other");
    EXPECT_EQ(Held<float>(original), 1.5f);
    EXPECT_EQ(original.GetName(), "name");
    EXPECT_EQ(Held<float>(copy), 2.5f);

    PointParam assigned;
    assigned = original;
    // SetValue with another kind of value changes only the held value; the number and type copied
    // from original stay.
    assigned.SetValue(std::uint8_t(3));
    EXPECT_EQ(Held<float>(original), 1.5f);
    EXPECT_EQ(assigned.GetNumber(), 113);
    EXPECT_EQ(assigned.GetType(), std::uint32_t(TypeFloat));
}

} // namespace
