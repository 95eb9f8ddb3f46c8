// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioGroup.h"

#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

TEST(RadioGroup, SelectsOneItemOrNone)
{
    RadioGroup group(QStringLiteral("Switch o/p"), {QStringLiteral("Open"), QStringLiteral("Closed")});
    ASSERT_EQ(group.count(), 2);
    EXPECT_EQ(group.item(1)->text(), QStringLiteral("Closed"));
    EXPECT_EQ(group.itemIndex(), -1);

    // The order matters: -1 and 5 each follow a selected item, so they must clear it and not
    // merely be ignored. An exclusive group of QRadioButtons refuses to uncheck its last checked
    // button by a plain setChecked(false).
    const struct { int set; int expected; } steps[] = {{1, 1}, {0, 0}, {-1, -1}, {1, 1}, {5, -1}};
    for (const auto &s : steps) {
        group.setItemIndex(s.set);
        EXPECT_EQ(group.itemIndex(), s.expected) << s.set;
        EXPECT_EQ(group.item(0)->isChecked(), s.expected == 0) << s.set;
        EXPECT_EQ(group.item(1)->isChecked(), s.expected == 1) << s.set;
    }
}

} // namespace
