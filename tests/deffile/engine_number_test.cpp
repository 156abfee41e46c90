/*
 * Checks how a text is judged against a kind of number: whether it already reads as that kind,
 * whether more typing could still make it so, and which error a text that fails brings.
 */
#include "deffile/engine_number.h"

#include <gtest/gtest.h>

#include "platform/error.h"

namespace kdr {
namespace {

TEST(EngineNumber, WhatTheEngineReadsAndWhatTypingMayStillFinish) {
    using N = NumberKind;
    // Whatever reads must also count as may become; the rows where only the second holds are
    // unfinished texts, such as "90,", which "90,170" completes, while "90,x" is beyond repair.
    const struct {
        const char* value;
        N kind;
        bool reads;
        bool mayBecome;
    } cases[] = {
        {"", N::Integer, true, true},        {"100", N::Integer, true, true},
        {" -3 ", N::Integer, true, true},    {"abc", N::Integer, false, false},
        {"1.5", N::Integer, false, false},   {"-", N::Integer, false, true},
        {"1-2", N::Integer, false, false},   {".7", N::Decimal, true, true},
        {"lots", N::Decimal, false, false},  {"1.", N::Decimal, true, true},
        {".", N::Decimal, false, true},      {"1e", N::Decimal, false, true},
        {"90,170", N::Integers, true, true}, {"90 , 170", N::Integers, true, true},
        {"90,", N::Integers, false, true},   {"90,x", N::Integers, false, false},
        {"1,0,0", N::Integers, true, true},  {"0.5,0.75", N::Decimals, true, true},
        {"1,1", N::Decimals, true, true},    {"0.5,big", N::Decimals, false, false},
        {"anything", N::None, true, true},
    };
    for (const auto& c : cases) {
        // A failed EXPECT lets the loop go on, so the streamed value tells which row failed.
        EXPECT_EQ(ReadsAsNumber(c.value, c.kind), c.reads) << c.value;
        EXPECT_EQ(MayBecomeNumber(c.value, c.kind), c.mayBecome) << c.value;
    }
}

TEST(EngineNumber, RequireNumber_GivesTheReadersMessages) {
    EXPECT_NO_THROW(RequireNumber("12", NumberKind::Integer));
    try {
        RequireNumber("lots", NumberKind::Decimal);
        // Reached only when nothing was thrown; it leaves the test at once, so the Integer message
        // below then goes unchecked.
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "'lots' is not a valid floating point value");
    }
    try {
        RequireNumber("abc", NumberKind::Integer);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
}

}  // namespace
}  // namespace kdr
