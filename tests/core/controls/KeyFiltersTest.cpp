/*
 * Checks which single keys the number-field and edit-cell filters refuse, which whole texts a
 * number field accepts, and which link addresses may be opened, each against a table of expected
 * answers.
 */
#include <gtest/gtest.h>

#include "core/controls/KeyFilters.h"
#include "core/controls/LinkAddress.h"

using namespace KeyFilters;

TEST(KeyFilters, NumberField) {
    // Digits, the dot and control codes must pass; the failure message prints the key's code
    // because most of these keys are invisible.
    for (const char *k : {"0", "5", "9", ".", "\x08", "\x09", "\x0d", "\x1b", "\x1c", "\x1f", "\x7f"})
        EXPECT_FALSE(numberFieldRefuses(QString::fromLatin1(k))) << int(k[0]);
    // Signs, separators, letters including 'e', and the space are refused.
    for (const char *k : {"-", ",", " ", "a", "Z", "+", "~", "e"})
        EXPECT_TRUE(numberFieldRefuses(QString::fromLatin1(k))) << k;
    EXPECT_TRUE(numberFieldRefuses(QStringLiteral("\u00e9")));
    // Whole texts pass when they hold only digits and dots, even two dots, or when they are empty.
    EXPECT_TRUE(numberTextAcceptable("12.5.1"));
    EXPECT_TRUE(numberTextAcceptable(""));
    EXPECT_FALSE(numberTextAcceptable("12a"));
    EXPECT_FALSE(numberTextAcceptable("-3"));
    EXPECT_FALSE(numberTextAcceptable("1 000"));
}

struct CellKeyCase {
    int colType;
    bool number;
    bool decimal;
    const char *stored;
    const char *key;
    bool refused;
};

TEST(KeyFilters, EditCellTable) {
    // Type 0 number cells take digits and control keys, and take a dot only when decimal is set.
    // Type 3 refuses digits and the dot in non-number cells. Type 6 with "3." stored takes 0 and 2
    // but not 3 or a second dot.
    const CellKeyCase cases[] = {
        {0, true, false, "", "7", false},    {0, true, false, "", "a", true},
        {0, true, false, "", "-", true},     {0, true, false, "", ",", true},
        {0, true, false, "", " ", true},     {0, true, false, "", ".", true},
        {0, true, true, "1.2", ".", false},  {0, true, false, "", "\x08", false},
        {0, true, false, "", "\x7f", false}, {0, true, false, "", "\x1b", false},
        {0, true, false, "", "\x1e", false}, {3, true, true, "", "a", false},
        {3, false, false, "", "Q", false},   {3, false, false, "", "4", true},
        {3, false, false, "", ".", true},    {6, true, true, "3.", "0", false},
        {6, true, true, "3.", "2", false},   {6, true, true, "3.", "3", true},
        {6, true, true, "3.", ".", true},    {6, true, true, "3", "7", false},
        {6, false, false, "3", "x", false},  {0, false, false, "", "x", false},
    };
    for (const CellKeyCase &c : cases)
        EXPECT_EQ(editCellRefuses(c.colType, c.number, c.decimal, c.stored, QString::fromLatin1(c.key)),
                  c.refused)
            << c.colType << " " << c.stored << " " << int(c.key[0]);
}

// Only http, https and mailto addresses open, in any letter case; a bare scheme or a missing
// scheme does not.
TEST(LinkAddress, OnlyWebAndMailAddressesOpen) {
    struct Case {
        const char *text;
        bool openable;
    } cases[] = {
        {"http://www.example.com", true},
        {"https://example.com/a?b=c", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"mailto:pool@example.com", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"", false},
        {"www.example.com", false},
        {"http://", false},
        {"smb://host/share", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LinkAddress::isOpenable(QString::fromLatin1(c.text)), c.openable) << c.text;
}
