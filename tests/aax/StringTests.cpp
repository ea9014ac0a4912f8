/*
 * Checks the string, number-display and linear-taper helpers against fixed tables of inputs and
 * expected results. The display cases run under the classic global locale and under one with a
 * decimal comma and dot grouping, and expect identical text both times, so the display output must
 * not follow the global locale. The other tests pin down how AAX_CString handles null input,
 * embedded zeros, erasing and appended numbers. They also pin down how a linear taper clamps and
 * maps when its bounds are equal or reversed.
 */
#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>
#include <memory>
#include <stdexcept>
#include <string>

namespace
{
const AAX_CNumberDisplayDelegate<float, 3> display;

struct TextCase
{
    float value;
    int32_t length; // noLimit: ValueToText
    const char* text;
};

// The minimum int32 marks the unlimited cases; no real limit in the table, not even the negative
// -5, takes that value.
constexpr int32_t noLimit = std::numeric_limits<int32_t>::min();

// A short limit cuts from the right. A limit of 0 or below still reports success, with empty text.
// A limit longer than the text, such as 10 for "12.500", leaves it whole.
const TextCase textCases[] = {
    { 0.5f, noLimit, "0.500" },
    { -0.0f, noLimit, "-0.000" },
    { 1234.5f, noLimit, "1234.500" },
    { 12.5f, 3, "12" }, // the cut leaves "12." and the point goes too
    { 12.5f, 4, "12.5" },
    { 12.5f, 2, "12" },
    { 12.5f, 0, "" },
    { 12.5f, -5, "" },
    { 12.5f, 10, "12.500" },
    { 0.5f, 1, "0" },
};

struct ReadCase
{
    const char* text;
    bool read;
    float value;
};

// A leading space and trailing letters don't stop a read, so " 1.25xyz" gives 1.25. A text with no
// number fails and still sets the value to 0, which is why each read starts from 99.
const ReadCase readCases[] = {
    { " 1.25xyz", true, 1.25f },
    { "-0.5", true, -0.5f },
    { "abc", false, 0.0f },
    { "", false, 0.0f },
};

/** A global locale that writes and reads numbers with a decimal comma and groups thousands. */
struct CommaDecimal : std::numpunct<char>
{
    char do_decimal_point() const override
    {
        return ',';
    }
    char do_thousands_sep() const override
    {
        return '.';
    }
    std::string do_grouping() const override
    {
        return "\3";
    }
};

class NumberTexts : public ::testing::TestWithParam<bool>
{
protected:
    // std::locale::global returns the locale it replaces, which TearDown puts back; the comma
    // facet belongs to the newly built locale.
    void SetUp() override
    {
        if (GetParam())
            previous = std::locale::global (std::locale (std::locale::classic(), new CommaDecimal));
    }

    void TearDown() override
    {
        std::locale::global (previous);
    }

    // A default std::locale is a copy of the global one at construction, so in the classic run
    // TearDown reinstalls that same locale.
    std::locale previous = std::locale();
};
} // namespace

TEST_P (NumberTexts, AreWrittenAndReadWithADecimalPointWhateverTheLocale)
{
    for (const auto& c : textCases)
    {
        // Starting from "old" makes a call that writes nothing fail the comparison, the
        // empty-result cases included.
        AAX_CString text ("old");
        EXPECT_TRUE (c.length == noLimit ? display.ValueToText (c.value, text) : display.ValueToTextLimited (c.value, c.length, text));
        EXPECT_STREQ (text.Get(), c.text) << c.value << " limited to " << c.length;
    }

    for (const auto& c : readCases)
    {
        float value = 99.0f;
        EXPECT_EQ (display.TextToValue (AAX_CString (c.text), value), c.read) << '"' << c.text << '"';
        EXPECT_EQ (value, c.value) << '"' << c.text << '"';
    }
}

std::string localeName (const ::testing::TestParamInfo<bool>& locale)
{
    return locale.param ? "CommaDecimalGlobalLocale" : "ClassicGlobalLocale";
}

INSTANTIATE_TEST_SUITE_P (Locales, NumberTexts, ::testing::Values (false, true), localeName);

TEST (Strings, NullTextsReadAsEmpty)
{
    AAX_CString fromNull (nullptr);
    EXPECT_STREQ (fromNull.Get(), "");

    AAX_CString text ("abc");
    text.Set (nullptr);
    EXPECT_EQ (text.Length(), 0u);

    text.Set ("abc");
    EXPECT_EQ (&text.AssignText (nullptr), &text);
    EXPECT_STREQ (text.Get(), "");
}

TEST (Strings, CopiesKeepInnerZerosWhileAssignStopsAtTheFirst)
{
    const AAX_CString inner ("ab\0cd", 5);
    ASSERT_EQ (inner.Length(), 5u);

    const AAX_CString copy (inner);
    EXPECT_EQ (copy.Length(), 5u);
    EXPECT_EQ (std::string (copy.Get(), copy.Length()), std::string ("ab\0cd", 5));

    AAX_CString assignedCopy ("xyz");
    assignedCopy = inner;
    EXPECT_EQ (assignedCopy.Length(), 5u);

    // Assign keeps only "ab", as does construction from the AAX_IString interface below, while
    // copy construction and operator= above keep all five bytes.
    AAX_CString assigned ("xyz");
    EXPECT_EQ (&assigned.Assign (inner), &assigned);
    EXPECT_EQ (assigned.Length(), 2u);

    const AAX_CString fromInterface (static_cast<const AAX_IString&> (inner));
    EXPECT_EQ (fromInterface.Length(), 2u);

    // operator= on itself changes nothing, while Assign on itself still cuts at the zero like any
    // other Assign.
    AAX_CString self ("ab\0cd", 5);
    self = self;
    EXPECT_EQ (self.Length(), 5u);
    self.Assign (self);
    EXPECT_EQ (self.Length(), 2u);
    EXPECT_STREQ (self.Get(), "ab");
}

TEST (Strings, EraseRangeAndLengths)
{
    AAX_CString text ("abcde");
    EXPECT_EQ (text.MaxLength(), 4294967294u);
    EXPECT_EQ (AAX_CString().MaxLength(), 4294967294u);

    // Erasing at the end position, 5 here, removes nothing. One past it throws, and a count
    // running past the end erases only up to the end.
    text.EraseRange (5, 1);
    EXPECT_STREQ (text.Get(), "abcde");
    EXPECT_THROW (text.EraseRange (6, 1), std::out_of_range);
    text.EraseRange (2, 100);
    EXPECT_STREQ (text.Get(), "ab");
}

TEST (Strings, ComparesWithPlainTexts)
{
    const AAX_CString name ("Warmth");
    EXPECT_TRUE (name == "Warmth");
    EXPECT_FALSE (name != "Warmth");
    EXPECT_TRUE (name != "Warm");
    EXPECT_TRUE (AAX_CString() == nullptr);
}

TEST (Strings, NumbersAreAppended)
{
    AAX_CString text ("x=");
    text.AppendNumber (2.0);
    EXPECT_STREQ (text.Get(), "x=2.000");

    double value = 7;
    EXPECT_FALSE (text.ToDouble (&value));
    EXPECT_EQ (value, 0.0);
}

//==============================================================================
namespace
{
enum class Operation
{
    constrain,
    toReal,
    toNormalized
};

struct TaperCase
{
    float minimum, maximum;
    Operation operation;
    double input, expected;
};

// Reversed bounds put the first bound at 0, so 0.25 on 10..0 gives 10 + 0.25 × (0 − 10) = 7.5, and
// Constrain clamps into 0..10 either way. Equal bounds map every real value to 0.5 and every
// normalized one to the bound, and normalized inputs outside 0..1 clamp to the ends.
const TaperCase taperCases[] = {
    { 0, 1, Operation::toReal, 0.25, 0.25 },
    { 0, 1, Operation::toReal, 1.5, 1 },
    { 0, 1, Operation::toReal, -0.5, 0 },
    { 0, 1, Operation::toNormalized, 2, 1 },
    { 0, 1, Operation::toNormalized, 0.25, 0.25 },
    { 3, 3, Operation::constrain, -7, 3 },
    { 3, 3, Operation::constrain, 100, 3 },
    { 3, 3, Operation::toNormalized, 42, 0.5 },
    { 3, 3, Operation::toReal, 0.9, 3 },
    { 10, 0, Operation::constrain, 12, 10 },
    { 10, 0, Operation::constrain, -1, 0 },
    { 10, 0, Operation::toNormalized, 10, 0 },
    { 10, 0, Operation::toNormalized, 0, 1 },
    { 10, 0, Operation::toReal, 0.25, 7.5 },
};

// Constrain and RealToNormalized take float, hence the casts. The NaN after the switch is reached
// only for a value outside the enum, and it fails any EXPECT_EQ because NaN equals nothing.
double apply (const AAX_ITaperDelegate<float>& taper, Operation operation, double input)
{
    switch (operation)
    {
        case Operation::constrain:
            return taper.Constrain (static_cast<float> (input));
        case Operation::toReal:
            return taper.NormalizedToReal (input);
        case Operation::toNormalized:
            return taper.RealToNormalized (static_cast<float> (input));
    }

    return std::nan ("");
}
} // namespace

TEST (Tapers, MapBetweenTheirBoundsInEitherOrder)
{
    for (const auto& c : taperCases)
    {
        const AAX_CLinearTaperDelegate<float, 0> taper (c.minimum, c.maximum);
        // The clone runs the same cases, so it must keep both bounds and the mapping; unique_ptr
        // deletes it at the end of each case.
        const std::unique_ptr<AAX_ITaperDelegate<float>> clone (taper.Clone());

        for (const AAX_ITaperDelegate<float>* t : std::initializer_list<const AAX_ITaperDelegate<float>*> { &taper, clone.get() })
        {
            EXPECT_EQ (t->Minimum(), c.minimum);
            EXPECT_EQ (t->Maximum(), c.maximum);
            EXPECT_EQ (apply (*t, c.operation, c.input), c.expected) << c.minimum << ".." << c.maximum << " operation " << int (c.operation) << " of " << c.input;
        }
    }
}

TEST (Tapers, NaNPassesConstrainUnchanged)
{
    const AAX_CLinearTaperDelegate<float, 0> taper;
    EXPECT_TRUE (std::isnan (taper.Constrain (std::nanf (""))));
    EXPECT_TRUE (std::isnan (taper.NormalizedToReal (std::nan (""))));
}
