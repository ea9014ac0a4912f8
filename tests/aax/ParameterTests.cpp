/*
 * Checks AAX_CParameter<float> as makeParameter builds it: a linear taper, a three-decimal number
 * display, and automatable. The plain tests use no host. They compare values read back through
 * ReadFloat, steps, texts and short names. ParameterReports starts a host only to read the
 * assertion reports that the library sends it. ParameterAutomation attaches an
 * AAX_VAutomationDelegate built on the host unknown, so the host's call log shows, by slot number,
 * what the parameter asks of the host. In those tests a value that the plug-in sets stays
 * unchanged until UpdateNormalized delivers a value, as a host would.
 */
#include "TestSupport.h"

#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CParameter.h"
#include "AAX_VAutomationDelegate.h"

#include <cmath>
#include <limits>
#include <memory>

using namespace fakehost;

namespace
{
using Parameter = AAX_CParameter<float>;

/** A parameter as the framework's wrapper makes one: linear taper, three-decimal display. */
std::unique_ptr<Parameter> makeParameter (const char* id = "dbWarmth", float defaultValue = 0.5f, float minimum = 0, float maximum = 1)
{
    // The default value is given in real units, and the taper maps it to a position between
    // minimum and maximum. The last argument, true, is what IsAutomatable reports in the first
    // test.
    return std::make_unique<Parameter> (id, AAX_CString ("Warmth"), defaultValue, AAX_CLinearTaperDelegate<float, 0> (minimum, maximum),
                                        AAX_CNumberDisplayDelegate<float, 3>(), true);
}

float valueOf (const AAX_IParameter& parameter)
{
    // Starts from NaN, so a ReadFloat that returns true without writing fails every comparison. A
    // false return is reported by the EXPECT, and the value is still returned to the caller.
    float value = std::nanf ("");
    EXPECT_TRUE (parameter.ReadFloat (value));
    return value;
}
} // namespace

TEST (Parameters, StartAtTheDefaultTakenThroughTheTaper)
{
    // A default of 2.0 lies above the taper's maximum of 1, so the starting value is clamped to
    // 1.0 and its normalized position is 1.0.
    auto parameter = makeParameter ("dbWarmth", 2.0f);

    EXPECT_STREQ (parameter->Identifier(), "dbWarmth");
    EXPECT_STREQ (parameter->Name().Get(), "Warmth");
    EXPECT_EQ (valueOf (*parameter), 1.0f);
    EXPECT_EQ (parameter->GetNormalizedDefaultValue(), 1.0);
    // With no count of steps set, the parameter reports 128 steps and a continuous type.
    EXPECT_EQ (parameter->GetNumberOfSteps(), 128u);
    EXPECT_EQ (parameter->GetType(), AAX_eParameterType_Continuous);
    EXPECT_EQ (parameter->Direction(), 0);
    EXPECT_TRUE (parameter->IsAutomatable());

    parameter->SetValueWithFloat (0.25f);
    parameter->ResetToDefault();
    EXPECT_EQ (valueOf (*parameter), 1.0f) << "the default stays 2.0 and is constrained again";

    parameter->SetNormalizedDefaultValue (0.75);
    EXPECT_EQ (parameter->GetNormalizedDefaultValue(), 0.75);
}

TEST (Parameters, StepsRoundHalfUpAndStayInRange)
{
    auto parameter = makeParameter();

    struct
    {
        uint32_t step;
        double position;
    } const toPosition[] = { { 0, 0.0 }, { 127, 1.0 }, { 200, 1.0 } };

    // With 128 steps, step s maps to s / 127, so step 127 is position 1.0, and step 200, past the
    // last step, is clamped to 1.0.
    for (const auto& c : toPosition)
        EXPECT_EQ (parameter->StepToNormalized (c.step), c.position) << c.step;

    struct
    {
        double position;
        uint32_t step;
    } const toStep[] = {
        { 0.5, 64 }, // 63.5 steps: half a step goes up
        { 1.5, 127 },
        { -1.0, 0 },
        { std::numeric_limits<double>::quiet_NaN(), 0 },
        { std::numeric_limits<double>::infinity(), 127 },
    };

    // A position p maps to p × 127, rounded. Out-of-range and non-finite positions are clamped:
    // 1.5 and infinity land on step 127, while -1 and NaN land on step 0.
    for (const auto& c : toStep)
        EXPECT_EQ (parameter->NormalizedToStep (c.position), c.step) << c.position;

    // Setting the last step moves the value to the taper's maximum, 1.0.
    parameter->SetCurrentStep (127);
    EXPECT_EQ (parameter->CurrentStep(), 127u);
    EXPECT_EQ (valueOf (*parameter), 1.0f);
}

TEST (Parameters, OneStepHasNoPositions)
{
    auto parameter = makeParameter();
    // With a single step there is no span to divide. Every step maps to position 0 and every
    // position to step 0, and after setting step 1 the value read is still the default, 0.5.
    parameter->SetNumberOfSteps (1);

    EXPECT_EQ (parameter->StepToNormalized (5), 0.0);
    EXPECT_EQ (parameter->NormalizedToStep (0.7), 0u);
    parameter->SetCurrentStep (1);
    EXPECT_EQ (valueOf (*parameter), 0.5f);
}

TEST (Parameters, TextsOfTheCurrentAndOtherValues)
{
    auto parameter = makeParameter();
    AAX_CString text;

    EXPECT_TRUE (parameter->FormatCurrentValueLimited (3, text));
    EXPECT_STREQ (text.Get(), "0.500") << "the current value's text is never cut";
    // FormatNormalizedLimited cuts the display text "0.500" to the length asked: 3 characters give
    // "0.5" and 2 give "0". FormatNormalized gives all three decimals.
    EXPECT_TRUE (parameter->FormatNormalizedLimited (0.5, 3, text));
    EXPECT_STREQ (text.Get(), "0.5");
    EXPECT_TRUE (parameter->FormatNormalizedLimited (0.5, 2, text));
    EXPECT_STREQ (text.Get(), "0");
    EXPECT_TRUE (parameter->FormatNormalized (0.25, text));
    EXPECT_STREQ (text.Get(), "0.250");

    // Starts from other text to show that ReadText replaces the string's contents with the current
    // value's text.
    AAX_CString read ("unchanged");
    EXPECT_TRUE (parameter->ReadText (&read));
    EXPECT_STREQ (read.Get(), "0.500");
    EXPECT_FALSE (parameter->ReadText (nullptr));

    // A failed parse leaves the output at its -1 starting value. A successful parse reads the
    // leading number and accepts trailing text such as " dB". On a 0..1 taper the value 0.25 is
    // also the position 0.25.
    double position = -1;
    EXPECT_FALSE (parameter->ParseNormalized (AAX_CString ("abc"), position));
    EXPECT_EQ (position, -1.0);
    EXPECT_TRUE (parameter->ParseNormalized (AAX_CString (" 0.25 dB"), position));
    EXPECT_EQ (position, 0.25);

    // Text that does not parse is refused and leaves the value at 0.5, while WriteText with a
    // number moves the value.
    EXPECT_FALSE (parameter->SetValueFromText (AAX_CString ("abc")));
    EXPECT_EQ (valueOf (*parameter), 0.5f);
    EXPECT_TRUE (parameter->WriteText (AAX_CString ("0.75")));
    EXPECT_EQ (valueOf (*parameter), 0.75f);
}

TEST (Parameters, TextsThatAreNoNumberAreRefusedAndNumbersClamped)
{
    const struct
    {
        const char* text;
        bool read;
        double position;
    } cases[] = {
        { "nan", false, -1 },
        { "NaN", false, -1 },
        { "inf", false, -1 },
        { "-inf", false, -1 },
        { "infinity", false, -1 },
        { "abc", false, -1 },
        { "", false, -1 },
        { "0.5", true, 0.5 },
        { "2", true, 1 },
        { "1e39", true, 1 }, // beyond a float's range
        { "-1e39", true, 0 },
    };

    // Each case uses a fresh parameter at 0.25, so a refused text shows as the position staying
    // 0.25 and the parse output staying -1. Non-finite and empty texts are refused. Finite numbers
    // are clamped to the 0..1 taper, even when they overflow a float, as 1e39 and -1e39 do.
    for (const auto& c : cases)
    {
        auto parameter = makeParameter ("dbWarmth", 0.25f);
        double position = -1;
        EXPECT_EQ (parameter->ParseNormalized (AAX_CString (c.text), position), c.read) << c.text;
        EXPECT_EQ (position, c.position) << c.text;

        EXPECT_EQ (parameter->SetValueFromText (AAX_CString (c.text)), c.read) << c.text;
        EXPECT_EQ (parameter->Normalized(), c.read ? c.position : 0.25) << c.text;
    }
}

TEST (Parameters, OutOfRangeTextsAreWrittenButRefused)
{
    // Bounds in reverse order: no value lies between Minimum and Maximum.
    auto reversed = makeParameter ("dbOutput", 0.5f, 1, 0);
    AAX_CString text;

    // With minimum 1 and maximum 0, position 0.25 maps to 0.75. That value is still formatted into
    // the text even though the call returns false, and the limited form cuts "0.750" to 3
    // characters, "0.7".
    EXPECT_FALSE (reversed->FormatNormalized (0.25, text));
    EXPECT_STREQ (text.Get(), "0.750");
    EXPECT_FALSE (reversed->FormatNormalizedLimited (0.25, 3, text));
    EXPECT_STREQ (text.Get(), "0.7");
}

TEST (Parameters, OnlyFloatValuesAreTaken)
{
    auto parameter = makeParameter();
    bool b = true;
    int32_t i = 7;
    double d = 7;

    // The starting values true, 7 and 7.0 differ from anything a conversion of 1 would produce, so
    // an output written despite a false return would show.
    EXPECT_FALSE (parameter->ReadBool (b));
    EXPECT_FALSE (parameter->ReadInt32 (i));
    EXPECT_FALSE (parameter->ReadDouble (d));
    EXPECT_FALSE (parameter->NormalizeBool (true, d));
    EXPECT_FALSE (parameter->NormalizeInt32 (1, d));
    EXPECT_FALSE (parameter->NormalizeDouble (1, d));
    EXPECT_FALSE (parameter->DenormalizeToBool (1, b));
    EXPECT_FALSE (parameter->DenormalizeToInt32 (1, i));
    EXPECT_FALSE (parameter->DenormalizeToDouble (1, d));
    EXPECT_TRUE (b && i == 7 && d == 7.0) << "nothing written";

    EXPECT_FALSE (parameter->WriteBool (true));
    EXPECT_FALSE (parameter->WriteInt32 (1));
    EXPECT_FALSE (parameter->WriteDouble (1));
    EXPECT_EQ (valueOf (*parameter), 0.5f) << "nothing changed";

    // The float forms go through the 0..1 taper: position 0.25 gives the value 0.25, and 2.0 is
    // clamped to position 1.0.
    float f = 0;
    EXPECT_TRUE (parameter->DenormalizeToFloat (0.25, f));
    EXPECT_EQ (f, 0.25f);
    EXPECT_TRUE (parameter->NormalizeFloat (2.0f, d));
    EXPECT_EQ (d, 1.0);
}

TEST (Parameters, ShortNamesFitTheLengthAsked)
{
    auto parameter = makeParameter();
    parameter->AddShortenedName ("Warm");

    const struct
    {
        int32_t length;
        const char* name;
    } cases[] = { { 6, "Warmth" }, { 10, "Warmth" }, { 5, "Warm" }, { 4, "Warm" }, { 3, "Warm" }, { 0, "Warm" }, { -1, "Warmth" } };

    // The full name is returned when it fits the length (6 or more characters) or when the length
    // is negative. Otherwise the short name is returned, so lengths 3 and 0 still get "Warm",
    // which is longer than asked.
    for (const auto& c : cases)
        EXPECT_STREQ (parameter->ShortNameFor (c.length).Get(), c.name) << c.length;

    parameter->AddShortenedName ("Wrmt");
    parameter->AddShortenedName ("W");
    EXPECT_STREQ (parameter->ShortNameFor (4).Get(), "Wrmt") << "a second name of 4 characters replaces the first";
    // Once "W" has been added, length 3 picks the one-character name rather than "Wrmt".
    EXPECT_STREQ (parameter->ShortNameFor (3).Get(), "W");

    parameter->SetName ("Heat");
    EXPECT_STREQ (parameter->ShortNameFor (2).Get(), "W") << "short names stay with a new name";

    parameter->ClearShortNames();
    // With the short names cleared, the new name "Heat" is returned even for length 2, because the
    // full name is the only one left.
    EXPECT_STREQ (parameter->ShortNameFor (2).Get(), "Heat");
}

TEST (Parameters, KeepTheirValueOrTheirPositionUnderANewTaper)
{
    for (const bool keepRealValue : { true, false })
    {
        auto parameter = makeParameter();
        parameter->SetValueWithFloat (0.25f);
        // The value and the position start at 0.25 on a 0..1 taper. Widening the taper to 0..2
        // either keeps the real value 0.25, whose position becomes 0.125, or keeps the position
        // 0.25, whose value becomes 0.5.
        parameter->SetTaper (AAX_CLinearTaperDelegate<float, 0> (0, 2), keepRealValue);

        EXPECT_EQ (valueOf (*parameter), keepRealValue ? 0.25f : 0.5f);
        EXPECT_EQ (parameter->Normalized(), keepRealValue ? 0.125 : 0.25);
    }
}

TEST (Parameters, KeepANumberInTheTapersRangeWhateverTheyAreGiven)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();

    const struct
    {
        double given;
        float kept;
    } values[] = { { nan, 0.25f }, { inf, 1 }, { -inf, 0 }, { 2, 1 }, { -1, 0 }, { 1e30, 1 }, { -1e-30, 0 }, { -0.0, 0 }, { 0.75, 0.75f } };

    const struct
    {
        const char* name;
        void (*set) (Parameter&, double);
    } operations[] = {
        { "UpdateNormalized", [] (Parameter& p, double v)
          { p.UpdateNormalized (v); } },
        { "SetNormalized", [] (Parameter& p, double v)
          { p.SetNormalized (v); } },
        { "SetValueWithFloat", [] (Parameter& p, double v)
          { p.SetValueWithFloat (static_cast<float> (v)); } },
        { "SetNormalizedDefaultValue", [] (Parameter& p, double v)
          {
              // The default is set and then applied, so the same table of kept values checks how
              // the stored default is constrained.
              p.SetNormalizedDefaultValue (v);
              p.ResetToDefault();
          } },
    };

    // Each operation starts from a fresh parameter at 0.25 and must leave a value inside the 0..1
    // taper. A NaN leaves the value at 0.25, infinities and out-of-range numbers are clamped to
    // the nearer bound, and -0.0 and -1e-30 end as a positive 0.
    for (const auto& operation : operations)
        for (const auto& v : values)
        {
            auto parameter = makeParameter ("dbWarmth", 0.25f);
            operation.set (*parameter, v.given);

            const float value = valueOf (*parameter);
            EXPECT_EQ (value, v.kept) << operation.name << " " << v.given;
            EXPECT_FALSE (std::signbit (value)) << operation.name << " " << v.given << ": a negative zero has a bit set";
            // Normalized must equal the kept value exactly, since on a 0..1 linear taper the value
            // and the position coincide.
            EXPECT_EQ (parameter->Normalized(), static_cast<double> (v.kept)) << operation.name << " " << v.given;
        }
}

TEST (Parameters, ValuesCarryTheIdentifier)
{
    auto parameter = makeParameter();
    // Both clones are released through their own Destroy, which the custom deleters call when the
    // test ends.
    std::unique_ptr<AAX_IParameterValue, void (*) (AAX_IParameterValue*)> value (parameter->CloneValue(), [] (AAX_IParameterValue* v)
                                                                                 { v->Destroy(); });
    std::unique_ptr<AAX_IParameterValue, void (*) (AAX_IParameterValue*)> copy (value->Clone(), [] (AAX_IParameterValue* v)
                                                                                { v->Destroy(); });
    // Changing the parameter after cloning shows that both the value and the copy of the value
    // keep the 0.5 they held when taken.
    parameter->SetValueWithFloat (0.75f);

    for (const auto* v : { value.get(), copy.get() })
    {
        float f = 0;
        bool b = false;
        AAX_CString text;
        EXPECT_STREQ (v->Identifier(), "dbWarmth");
        EXPECT_TRUE (v->ReadFloat (f));
        EXPECT_EQ (f, 0.5f) << "a value is a snapshot";
        // A value reads only as a float: reads as bool and as text return false.
        EXPECT_FALSE (v->ReadBool (b));
        EXPECT_FALSE (v->ReadText (text));
    }
}

//==============================================================================
using ParameterReports = WithHost;

TEST_F (ParameterReports, LongIdentifiersAreCutWithAReport)
{
    auto& h = startHost();
    // An identifier of 31 characters is kept whole. One more character is cut back to 31 and
    // yields one report in the host's assertions. The expected report names a source line of the
    // library, so it changes if that line moves.
    const std::string longest (31, 'x');

    EXPECT_STREQ (makeParameter (longest.c_str())->Identifier(), longest.c_str());
    EXPECT_TRUE (h.assertions.empty());

    auto cut = makeParameter ((longest + "y").c_str());
    EXPECT_STREQ (cut->Identifier(), longest.c_str());
    EXPECT_EQ (h.assertions, std::vector<std::string> { "AAX_CParameter.cpp:194 len < eParemeterDefaultMaxIdentifierSize flags 1" });
}

TEST_F (ParameterReports, ZeroStepsAreRefusedWithAReport)
{
    auto& h = startHost();
    auto parameter = makeParameter();
    // A count of zero steps is refused: the count stays 128 and one report is recorded.
    parameter->SetNumberOfSteps (0);

    EXPECT_EQ (parameter->GetNumberOfSteps(), 128u);
    EXPECT_EQ (h.assertions, std::vector<std::string> { "AAX_CParameter.cpp:834 0 < numSteps flags 1" });
}

//==============================================================================
using ParameterAutomation = WithHost;

TEST_F (ParameterAutomation, ChangesAreRequestedInsideATouchAndPostedOnlyWhenTheHostChangesTheValue)
{
    auto& h = makeHost();
    // The delegate is built on the host unknown, so its calls land in the host's log under the
    // automation object's name.
    AAX_VAutomationDelegate automation (h.unknown());
    auto parameter = makeParameter();

    parameter->AttachAutomation (&automation);
    // With a delegate attached, SetNormalized only sends a request to the host. The value stays
    // 0.5 until UpdateNormalized, which plays the host's side, delivers 0.75.
    parameter->SetNormalized (0.75);
    EXPECT_EQ (valueOf (*parameter), 0.5f) << "the value waits for the host";

    parameter->UpdateNormalized (0.75);
    parameter->UpdateNormalized (0.75);
    EXPECT_EQ (valueOf (*parameter), 0.75f);

    // Both changing the display and the pair of gesture calls happen while a delegate is attached,
    // and the log is checked after them.
    parameter->SetDisplay (AAX_CNumberDisplayDelegate<float, 3>());
    parameter->BeginGesture();
    parameter->EndGesture();

    // The first entry, slot 3, comes from AttachAutomation. The request made by SetNormalized is a
    // slot 5 entry with the asked value, bracketed by slots 7 and 8.
    EXPECT_EQ (h.callsTo ("automation"), (std::vector<std::string> { "3(dbWarmth)", "7(dbWarmth)", "5(dbWarmth, 0.75)", "8(dbWarmth)",
                                                                     "6(dbWarmth, 0.75)", "6(dbWarmth, 0.75)", "7(dbWarmth)", "8(dbWarmth)" }));
}

TEST_F (ParameterAutomation, ANaNFromTheHostIsNotTakenAndOneThePlugInWritesAsksForTheCurrentValue)
{
    auto& h = makeHost();
    AAX_VAutomationDelegate automation (h.unknown());
    auto parameter = makeParameter();
    parameter->AttachAutomation (&automation);

    // A NaN from the host leaves the value at 0.5 and logs nothing. A NaN written by the plug-in
    // is replaced by the current value, 0.5, in its request, so each of the two writes logs a
    // group of 7, 5 with 0.5, and 8.
    parameter->UpdateNormalized (std::nan (""));
    parameter->SetValueWithFloat (std::nanf (""));
    parameter->SetNormalized (std::nan (""));
    parameter->UpdateNormalized (0.5);
    EXPECT_EQ (valueOf (*parameter), 0.5f);

    EXPECT_EQ (h.callsTo ("automation"), (std::vector<std::string> { "3(dbWarmth)", "7(dbWarmth)", "5(dbWarmth, 0.5)", "8(dbWarmth)",
                                                                     "7(dbWarmth)", "5(dbWarmth, 0.5)", "8(dbWarmth)" }));
}

TEST_F (ParameterAutomation, DetachesOnReattachmentAndOnDestruction)
{
    auto& h = makeHost();
    AAX_VAutomationDelegate first (h.unknown());
    AAX_VAutomationDelegate second (h.unknown());

    auto parameter = makeParameter();
    // Each attachment first detaches from the previous delegate, so the log alternates 3 and 4.
    // Attaching null only detaches, and destroying the parameter detaches it from second, which
    // gives the final 4.
    parameter->AttachAutomation (&first);
    parameter->AttachAutomation (&second);
    parameter->AttachAutomation (nullptr);
    parameter->AttachAutomation (&second);
    parameter.reset();

    EXPECT_EQ (h.callsTo ("automation"), (std::vector<std::string> { "3(dbWarmth)", "4(dbWarmth)", "3(dbWarmth)", "4(dbWarmth)", "3(dbWarmth)", "4(dbWarmth)" }));
}

TEST_F (ParameterAutomation, WithoutDelegateChangesTakeEffectAtOnceAndPostNothing)
{
    auto& h = makeHost();
    auto parameter = makeParameter();

    parameter->SetNormalized (0.75);
    parameter->SetValueWithFloat (0.75f);
    parameter->SetDisplay (AAX_CNumberDisplayDelegate<float, 3>());

    EXPECT_EQ (valueOf (*parameter), 0.75f);
    // h.calls is the whole log, not only the automation object's entries, so any call the
    // parameter made to the host would fail this check.
    EXPECT_TRUE (h.calls.empty());
}
