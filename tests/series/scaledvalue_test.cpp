/*
 * Checks how ScaledValue picks a metric prefix and a multiplying factor from a float's decade, and
 * that the prefix goes through wxWidgets translation. One table runs through values on both sides
 * of each decade boundary, plus zero, negatives, NaN and the infinities, which keep an empty
 * prefix and a factor of 1. A fixture installs an in-memory German catalog for the domain
 * "scaling" and removes the global translations again after each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/translation.h>

#include "series/scaledvalue.h"
#include "tests/catalogs/messagecatalog.h"

namespace
{

const wxString micro(L"\u00B5");

struct DecadeCase
{
    float value;
    wxString prefix;
    double factor;
};

void PrintTo(const DecadeCase& c, std::ostream* out)
{
    *out << c.value;
}

class ScaledValueDecades : public testing::TestWithParam<DecadeCase>
{
};

TEST_P(ScaledValueDecades, PicksPrefixAndFactorByDecade)
{
    const DecadeCase& c = GetParam();
    const ScaledValue scaled(c.value);
    EXPECT_EQ(scaled.GetPrefix(), c.prefix) << c.value;
    // The factor is widened to double before the comparison, so kilo and mega expect the widened
    // float values rather than 0.001 and 1e-6.
    EXPECT_EQ(static_cast<double>(scaled.GetFactor()), c.factor) << c.value;
}

const float nan = std::numeric_limits<float>::quiet_NaN();
const float infinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Table, ScaledValueDecades,
    testing::Values(
        DecadeCase{0.0f, "", 1.0}, DecadeCase{-0.0042f, "", 1.0}, DecadeCase{-5000.0f, "", 1.0},
        DecadeCase{nan, "", 1.0}, DecadeCase{-infinity, "", 1.0}, DecadeCase{infinity, "", 1.0},
        // The float nearest to 1e-9 lies below it; the one nearest to 0.001 lies above it.
        DecadeCase{1e-9f, "", 1.0}, DecadeCase{1.5e-9f, micro, 1000000.0},
        DecadeCase{0.00099f, micro, 1000000.0}, DecadeCase{0.001f, "m", 1000.0},
        DecadeCase{0.5f, "m", 1000.0}, DecadeCase{0.99999f, "m", 1000.0}, DecadeCase{1.0f, "", 1.0},
        DecadeCase{999.99f, "", 1.0}, DecadeCase{1000.0f, "k", 0.0010000000474974513},
        DecadeCase{5000000.0f, "k", 0.0010000000474974513},
        DecadeCase{9999999.0f, "k", 0.0010000000474974513},
        DecadeCase{10000000.0f, "M", 9.999999974752427e-07},
        // The float nearest to 1e11 lies below it and is still mega.
        DecadeCase{1e11f, "M", 9.999999974752427e-07}, DecadeCase{2e11f, "", 1.0}));

// Serves one catalog held in memory for any domain asked for and reports German as the only
// language, so the test needs no catalog files on disk.
class InMemoryLoader : public wxTranslationsLoader
{
public:
    explicit InMemoryLoader(std::string catalog) : catalog(std::move(catalog)) {}

    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString&) override
    {
        // CreateNonOwned wraps the string's bytes without taking ownership; the bytes stay in the
        // loader's catalog member.
        return wxMsgCatalog::CreateFromData(
            wxScopedCharBuffer::CreateNonOwned(catalog.data(), catalog.size()), domain);
    }

    wxArrayString GetAvailableTranslations(const wxString&) const override
    {
        wxArrayString languages;
        languages.Add("de");
        return languages;
    }

private:
    std::string catalog;
};

class ScaledValueTranslation : public testing::Test
{
protected:
    void SetUp() override
    {
        // Installed as the global translations object so that ScaledValue's lookups reach this
        // catalog; TearDown sets the global back to null.
        auto* translations = new wxTranslations;
        wxTranslations::Set(translations);
        translations->SetLanguage("de");
        translations->SetLoader(new InMemoryLoader(
            MessageCatalog({{"M", "Meg"}, {"k", "Kilo"}, {"m", "Milli"}, {"\xC2\xB5", "Mikro"}})));
        // AddCatalog asks the loader for the "scaling" domain; if it fails, the test stops here
        // rather than checking untranslated prefixes.
        ASSERT_TRUE(translations->AddCatalog("scaling"));
    }

    void TearDown() override { wxTranslations::Set(nullptr); }
};

// Each prefixed value must come back as the catalog's word, which shows that GetPrefix passes its
// text through the translations, while unprefixed values stay empty.
TEST_F(ScaledValueTranslation, LooksUpEveryPrefixButTheEmptyOne)
{
    EXPECT_EQ(ScaledValue(5e-6f).GetPrefix(), "Mikro");
    EXPECT_EQ(ScaledValue(0.5f).GetPrefix(), "Milli");
    EXPECT_EQ(ScaledValue(5000.0f).GetPrefix(), "Kilo");
    EXPECT_EQ(ScaledValue(5e7f).GetPrefix(), "Meg");
    // Looking up the empty text would give the catalog's header.
    EXPECT_EQ(ScaledValue(5.0f).GetPrefix(), "");
    EXPECT_EQ(ScaledValue(0.0f).GetPrefix(), "");
}

} // namespace
