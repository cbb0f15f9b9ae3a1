/*
 * Tests HistoryClass, a list of visited addresses with a current position. Add records a load,
 * Back and Fwd move the position and return the address to load, and the Add that follows such a
 * step is absorbed instead of recorded.
 */
#include <gtest/gtest.h>

#include "core/controls/HistoryClass.h"

TEST(HistoryClass, BackAndForwardWithTheLoadsTheyBring) {
    HistoryClass h;
    h.Add("A");
    EXPECT_EQ(h.entries(), QStringList({"A"}));
    EXPECT_FALSE(h.validBack());
    EXPECT_FALSE(h.validFwd());
    h.Add("B");
    EXPECT_EQ(h.position(), 1);
    EXPECT_TRUE(h.validBack());

    EXPECT_EQ(h.Back(), "A");
    EXPECT_EQ(h.position(), 0);
    EXPECT_FALSE(h.validBack());
    EXPECT_TRUE(h.validFwd());
    h.Add("A"); // the load that Back asked for records nothing
    EXPECT_EQ(h.entries().size(), 2);
    EXPECT_FALSE(h.validBack());
    EXPECT_TRUE(h.validFwd());

    EXPECT_EQ(h.Fwd(), "B");
    EXPECT_FALSE(h.validFwd());
    // Right after Fwd, before its load is added, validBack is false even though an earlier entry
    // exists.
    EXPECT_FALSE(h.validBack());
    h.Add("B");
    EXPECT_TRUE(h.validBack());
    EXPECT_EQ(h.entries().size(), 2);
}

TEST(HistoryClass, AddAfterStepsBackAppendsAtTheEnd) {
    HistoryClass h;
    for (const char *a : {"A", "B", "C"})
        h.Add(a);
    h.Back();
    // Each step's follow-up load is absorbed, and entries ahead of the position are kept.
    h.Add("B");
    h.Back();
    h.Add("A");
    EXPECT_EQ(h.position(), 0);
    // An Add that does not follow a step appends at the end, after C, and moves the position
    // there.
    h.Add("D");
    EXPECT_EQ(h.entries(), QStringList({"A", "B", "C", "D"}));
    EXPECT_EQ(h.position(), 3);
    EXPECT_FALSE(h.validFwd());
    EXPECT_TRUE(h.validBack());
    EXPECT_EQ(h.Back(), "C");
}

TEST(HistoryClass, SameAddressTwiceInARowIsRecordedTwice) {
    HistoryClass h;
    h.Add("A");
    h.Add("A");
    EXPECT_EQ(h.entries(), QStringList({"A", "A"}));
    EXPECT_EQ(h.position(), 1);
    EXPECT_TRUE(h.validBack());
    EXPECT_EQ(h.Back(), "A");
    EXPECT_EQ(h.position(), 0);
}

TEST(HistoryClass, KeepsTheLast101) {
    HistoryClass h;
    // 102 adds keep 101 entries: the oldest, "0", is dropped and the position stays on the last.
    for (int i = 0; i < 102; ++i)
        h.Add(QString::number(i));
    EXPECT_EQ(h.entries().size(), 101);
    EXPECT_EQ(h.entries().first(), "1");
    EXPECT_EQ(h.position(), 100);
}

TEST(HistoryClass, AddAfterABackWhoseLoadNeverCameRecordsNothing) {
    HistoryClass h;
    h.Add("A");
    h.Add("B");
    h.Back();
    // The load after Back is absorbed even though its address differs from the one Back returned.
    h.Add("C");
    EXPECT_EQ(h.entries(), QStringList({"A", "B"}));
}

TEST(HistoryClass, EmptyHistoryStepsToNothing) {
    HistoryClass h;
    // With no entries, Back and Fwd return an empty string.
    EXPECT_EQ(h.Back(), QString());
    EXPECT_EQ(h.Fwd(), QString());
    EXPECT_FALSE(h.validBack());
    EXPECT_FALSE(h.validFwd());
}
