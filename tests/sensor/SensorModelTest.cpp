// SPDX-License-Identifier: GPL-3.0-or-later
#include "NVerro2Coil.h"
#include "SensorModel.h"
#include "Verro2Coil.h"
#include "Verro4Coil.h"
#include "Verro8Coil.h"

#include <gtest/gtest.h>

namespace {

// Pins down the constants of each sensor model and the rules for choosing a model. A table row
// names a model; makeSensor builds the object, whose answers are then compared with the row. The
// later tests check the class of the object made, and that installSensorModel replaces, keeps or
// supplies the object in the caller's unique_ptr. Rows are filled by position, so the order of the
// members here matters.
struct ModelConstants {
    SensorModel model;
    double rangeScaleDivisor;
    int maxPosition;
    int positionSpan;
    bool twoCoil;
    bool eightCoil;
    double voltsPerCount;
    int activatorMax;
    int activatorMin;
    double maxOutputVolts;
    int outputCountSpan;
};

class SensorModelConstants : public ::testing::TestWithParam<ModelConstants>
{
};

TEST_P(SensorModelConstants, AnswersTheTableConstantsExactly)
{
    const ModelConstants &c = GetParam();
    const auto sensor = makeSensor(c.model);
    // An assertion, because the lines below go through the pointer.
    ASSERT_NE(sensor, nullptr);
    // Doubles are compared exactly here and below, so a constant rounded differently from the
    // table fails.
    EXPECT_EQ(sensor->RangeScaleDivisor(), c.rangeScaleDivisor);
    EXPECT_EQ(sensor->MaxPosition(), c.maxPosition);
    EXPECT_EQ(sensor->PositionSpan(), c.positionSpan);
    EXPECT_EQ(sensor->IsTwoCoil(), c.twoCoil);
    EXPECT_EQ(sensor->IsEightCoil(), c.eightCoil);
    EXPECT_EQ(sensor->VoltsPerCount(), c.voltsPerCount);
    EXPECT_EQ(sensor->ActivatorRangeMax(), c.activatorMax);
    EXPECT_EQ(sensor->ActivatorRangeMin(), c.activatorMin);
    EXPECT_EQ(sensor->MaxOutputVolts(), c.maxOutputVolts);
    EXPECT_EQ(sensor->OutputCountSpan(), c.outputCountSpan);
}

// The volts per count follow from the highest voltage, but the divisor differs: 4.2 and 4.56 are
// divided by 1023, 5.6 by 16384 and 5.52 by 1024. PositionSpan is twice MaxPosition except for
// Verro8Coil, whose positions start at 0.
INSTANTIATE_TEST_SUITE_P(
    Models, SensorModelConstants,
    ::testing::Values(
        ModelConstants{SensorModel::Verro2Coil, 8.3984375, 9000, 18000, true, false, 0.004105571848, 7630, -7630,
                       4.2, 1024},
        ModelConstants{SensorModel::NVerro2Coil, 0.5, 9000, 18000, true, false, 0.000341796875, 7630, -7630, 5.6,
                       16384},
        ModelConstants{SensorModel::Verro4Coil, 20.5078125, 3600, 7200, false, false, 0.004457478006, 3410, -3410,
                       4.56, 1024},
        ModelConstants{SensorModel::Verro8Coil, 0.0, 16384, 16384, false, true, 0.005390625, 16384, 0, 5.52,
                       1024}),
    [](const auto &info) {
        switch (info.param.model) {
        case SensorModel::Verro2Coil:
            return std::string("Verro2Coil");
        case SensorModel::NVerro2Coil:
            return std::string("NVerro2Coil");
        case SensorModel::Verro4Coil:
            return std::string("Verro4Coil");
        // Leaves the switch for the return below it, so the lambda returns a name on every path.
        case SensorModel::Verro8Coil:
            break;
        }
        return std::string("Verro8Coil");
    });

TEST(SensorModelFactory, MakesAnObjectOfTheNamedClass)
{
    // The temporary unique_ptr lives until the end of the full expression, so the raw pointer is
    // still valid during the cast.
    EXPECT_NE(dynamic_cast<Verro2Coil *>(makeSensor(SensorModel::Verro2Coil).get()), nullptr);
    EXPECT_NE(dynamic_cast<NVerro2Coil *>(makeSensor(SensorModel::NVerro2Coil).get()), nullptr);
    EXPECT_NE(dynamic_cast<Verro4Coil *>(makeSensor(SensorModel::Verro4Coil).get()), nullptr);
    EXPECT_NE(dynamic_cast<Verro8Coil *>(makeSensor(SensorModel::Verro8Coil).get()), nullptr);
}

TEST(SensorModelInstall, AChoiceReplacesTheCurrentObject)
{
    std::unique_ptr<Sensor> current = makeSensor(SensorModel::Verro4Coil);
    installSensorModel(current, SensorModel::Verro8Coil);
    EXPECT_NE(dynamic_cast<Verro8Coil *>(current.get()), nullptr);
}

// Compares addresses: a new object of the same class would not do, since the caller's existing
// sensor has to survive.
TEST(SensorModelInstall, NoChoiceKeepsTheCurrentObject)
{
    std::unique_ptr<Sensor> current = makeSensor(SensorModel::Verro4Coil);
    const Sensor *before = current.get();
    installSensorModel(current, std::nullopt);
    EXPECT_EQ(current.get(), before);
}

// An empty pointer with no choice must still end up with a usable sensor, and Verro2Coil is the
// one supplied.
TEST(SensorModelInstall, NoChoiceWithoutAnyModelInstallsTheFallback)
{
    std::unique_ptr<Sensor> current;
    installSensorModel(current, std::nullopt);
    EXPECT_NE(dynamic_cast<Verro2Coil *>(current.get()), nullptr);
}

} // namespace
