#include <gtest/gtest.h>

#include <memory>

#include "documents/taskfile.h"

namespace
{

std::unique_ptr<Series> SeriesMeasured(double trueValue, float value)
{
    auto series = std::make_unique<Series>("s", trueValue, 1, 1, 1, "");
    series->SetMeasures({Measure(value, "V", 1, 1)});
    return series;
}

TEST(TaskFile, CoefficientsThenTrueValueAndAveragePerSeries)
{
    SeriesList list;
    list.Add(SeriesMeasured(100, 98.7f));
    // Scaled to "m": the true value is written in the unit of the average.
    list.Add(SeriesMeasured(0.005, 0.005f));
    // Without measures the true value stays unscaled and the average is 0.
    list.Add(std::make_unique<Series>("s", 2.5, 3, 1, 1, ""));
    EXPECT_EQ(TaskFileText(0.85, 1.2, list),
              "0.850000 1.200000\n100.0000 98.7\n5.0000 5.00\n2.5000 0\n");
    EXPECT_EQ(TaskFileText(1, 1e7, SeriesList()), "1.000000 10000000.000000\n");
}

TEST(TaskFile, CommaToPointTurnsEveryComma)
{
    EXPECT_EQ(CommaToPoint("1,5 2,25,"), "1.5 2.25.");
    EXPECT_EQ(CommaToPoint(L"нет"), L"нет");
}

} // namespace
