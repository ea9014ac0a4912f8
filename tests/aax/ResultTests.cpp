/*
 * Tests result-code names and descriptions, the texts of the library's exceptions,
 * AAX_CheckedResult, AAX::HostTrace, assertion reports and the host-services object. The
 * namedCodes table drives the naming test. The fake host started by each fixture test captures
 * traces and assertions. Two tests remove the host services or the component factory to check that
 * nothing is sent and which fixed results are returned.
 */
#include "TestSupport.h"

#include "AAX_Assert.h"
#include "AAX_Exception.h"
#include "AAX_VHostServices.h"

#include <stdexcept>

using namespace fakehost;

namespace
{
// One expected pairing of a result code with its name.
struct NamedCode
{
    int32_t code;
    const char* name;
};

// The result names that traces carry, as hosts and users read them.
const NamedCode namedCodes[] = {
    { 0, "AAX_SUCCESS" },
    { -20001, "AAX_ERROR_INVALID_PARAMETER_ID" },
    { -20002, "AAX_ERROR_INVALID_STRING_CONVERSION" },
    { -20003, "AAX_ERROR_INVALID_METER_INDEX" },
    { -20004, "AAX_ERROR_NULL_OBJECT" },
    { -20005, "AAX_ERROR_OLDER_VERSION" },
    { -20006, "AAX_ERROR_INVALID_CHUNK_INDEX" },
    { -20007, "AAX_ERROR_INVALID_CHUNK_ID" },
    { -20008, "AAX_ERROR_INCORRECT_CHUNK_SIZE" },
    { -20009, "AAX_ERROR_UNIMPLEMENTED" },
    { -20010, "AAX_ERROR_INVALID_PARAMETER_INDEX" },
    { -20011, "AAX_ERROR_NOT_INITIALIZED" },
    { -20012, "AAX_ERROR_ACF_ERROR" },
    { -20013, "AAX_ERROR_INVALID_METER_TYPE" },
    { -20014, "AAX_ERROR_CONTEXT_ALREADY_HAS_METERS" },
    { -20015, "AAX_ERROR_NULL_COMPONENT" },
    { -20016, "AAX_ERROR_PORT_ID_OUT_OF_RANGE" },
    { -20017, "AAX_ERROR_FIELD_TYPE_DOES_NOT_SUPPORT_DIRECT_ACCESS" },
    { -20018, "AAX_ERROR_DIRECT_ACCESS_OUT_OF_BOUNDS" },
    { -20019, "AAX_ERROR_FIFO_FULL" },
    { -20020, "AAX_ERROR_INITIALIZING_PACKET_STREAM_THREAD" },
    { -20021, "AAX_ERROR_POST_PACKET_FAILED" },
    { -20022, "AAX_RESULT_PACKET_STREAM_NOT_EMPTY" },
    { -20023, "AAX_RESULT_ADD_FIELD_UNSUPPORTED_FIELD_TYPE" },
    { -20024, "AAX_ERROR_MIXER_THREAD_FALLING_BEHIND" },
    { -20025, "AAX_ERROR_INVALID_FIELD_INDEX" },
    { -20026, "AAX_ERROR_MALFORMED_CHUNK" },
    { -20027, "AAX_ERROR_TOD_BEHIND" },
    { -20028, "AAX_RESULT_NEW_PACKET_POSTED" },
    { -20030, "AAX_ERROR_PLUGIN_NULL_PARAMETER" },
    { -20031, "AAX_ERROR_NOTIFICATION_FAILED" },
    { -20032, "AAX_ERROR_INVALID_VIEW_SIZE" },
    { -20033, "AAX_ERROR_SIGNED_INT_OVERFLOW" },
    { -20034, "AAX_ERROR_NO_COMPONENTS" },
    { -20035, "AAX_ERROR_DUPLICATE_EFFECT_ID" },
    { -20036, "AAX_ERROR_DUPLICATE_TYPE_ID" },
    { -20037, "AAX_ERROR_EMPTY_EFFECT_NAME" },
    { -20038, "AAX_ERROR_UNKNOWN_PLUGIN" },
    { -20039, "AAX_ERROR_PROPERTY_UNDEFINED" },
    { -20040, "AAX_ERROR_INVALID_PATH" },
    { -20041, "AAX_ERROR_UNKNOWN_ID" },
    { -20042, "AAX_ERROR_UNKNOWN_EXCEPTION" },
    { -20043, "AAX_ERROR_INVALID_ARGUMENT" },
    { -20044, "AAX_ERROR_NULL_ARGUMENT" },
    { -20045, "AAX_ERROR_INVALID_INTERNAL_DATA" },
    { -20046, "AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW" },
    // Left to plug-ins, and everything else.
    { -21000, "plug-in defined error" },
    { -20600, "plug-in defined error" },
    { -20700, "plug-in defined error" },
    { -21001, "<unknown error code>" },
    { -20599, "<unknown error code>" },
    { -20047, "<unknown error code>" },
    { -20051, "<unknown error code>" },
    { -20029, "<unknown error code>" },
    { 1, "<unknown error code>" },
    { INT32_MIN, "<unknown error code>" },
};
} // namespace

// Every code must give its name, and DescribeResult appends the code in brackets. The table's tail
// probes edges: -21000 and -20600 are plug-in defined, while -21001 and -20599 just outside, the
// gaps -20029, -20047 and -20051, 1 and INT32_MIN are unknown.
TEST (Results, NamesAndDescriptions)
{
    for (const auto& c : namedCodes)
    {
        EXPECT_STREQ (AAX::ResultCodeName (c.code), c.name) << c.code;
        EXPECT_EQ (AAX::DescribeResult (c.code), std::string (c.name) + " (" + std::to_string (c.code) + ")");
    }

    EXPECT_EQ (AAX::DescribeResult (-20004), "AAX_ERROR_NULL_OBJECT (-20004)");
    // INT32_MIN is written in full, so describing the most negative code neither overflows nor
    // drops its sign.
    EXPECT_EQ (AAX::DescribeResult (INT32_MIN), "<unknown error code> (-2147483648)");
}

TEST (Results, ExceptionTexts)
{
    using AAX::Exception::ComposeExceptionText;
    // Empty function or line parts are left out of the text, but a line without a function is
    // still appended.
    EXPECT_EQ (ComposeExceptionText ("what", "", ""), "what");
    EXPECT_EQ (ComposeExceptionText ("what", "f", "12"), "what func:f line:12");
    EXPECT_EQ (ComposeExceptionText ("what", "", "12"), "what line:12");

    const AAX::Exception::Any any ("what", "f", "12");
    EXPECT_EQ (any.FullText(), "what func:f line:12");

    AAX::Exception::ResultError error (-20039);
    EXPECT_EQ (error.Result(), -20039);
    // A ResultError's text is the description of its code.
    EXPECT_EQ (error.What(), "AAX_ERROR_PROPERTY_UNDEFINED (-20039)");
    EXPECT_EQ (error.FullText(), error.What());

    const AAX::Exception::ResultError moved (std::move (error));
    EXPECT_EQ (moved.FullText(), "AAX_ERROR_PROPERTY_UNDEFINED (-20039)");
    EXPECT_TRUE (error.What().empty() && error.FullText().empty()); // NOLINT: the moved-from state is part of the contract
}

// Catching std::exception first means a ResultError that also derived from it would report "std";
// the expected "any" shows it derives only from AAX::Exception::Any.
TEST (Results, ResultErrorIsNoStandardException)
{
    auto caughtAs = [] (auto thrower) -> std::string
    {
        try
        {
            thrower();
        }
        catch (const std::exception&)
        {
            return "std";
        }
        catch (const AAX::Exception::Any&)
        {
            return "any";
        }

        return "nothing";
    };

    EXPECT_EQ (caughtAs ([]
                         { throw AAX::Exception::ResultError (-20004); }),
               "any");
    EXPECT_EQ (caughtAs ([]
                         { throw std::runtime_error ("x"); }),
               "std");
}

using Traces = WithHost;

// Accepting AAX_SUCCESS sends nothing. Assigning a code outside the accepted set first sends a
// trace and then throws ResultError.
TEST_F (Traces, CheckedResultTracesThenThrowsWhatItDoesNotAccept)
{
    auto& h = startHost();
    AAX_CheckedResult result;

    EXPECT_NO_THROW (result = AAX_SUCCESS);
    EXPECT_TRUE (h.traces.empty());

    try
    {
        result = AAX_ERROR_PROPERTY_UNDEFINED;
        FAIL() << "no exception";
    }
    catch (const AAX::Exception::ResultError& e)
    {
        EXPECT_EQ (e.Result(), -20039);
        EXPECT_NE (e.FullText().find ("AAX_ERROR_PROPERTY_UNDEFINED"), std::string::npos);
    }

    // After the throw, Result reads 0 again while LastError keeps -20039.
    EXPECT_EQ (result.Result(), 0);
    EXPECT_EQ (result.LastError(), -20039);

    const std::vector<std::pair<int32_t, std::string>> expected { { 0x04000000, "AAX_CheckedResult - throwing AAX_ERROR_PROPERTY_UNDEFINED (-20039)" } };
    EXPECT_EQ (h.traces, expected);
}

// A set given to the constructor is what the result accepts: -20009 is stored without a throw, and
// -20004, outside that set, throws.
TEST_F (Traces, CheckedResultAcceptsItsOwnSet)
{
    startHost();
    AAX_CheckedResult result ({ AAX_SUCCESS, AAX_ERROR_UNIMPLEMENTED });
    EXPECT_NO_THROW (result = AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ (result.Result(), -20009);
    EXPECT_THROW (result = AAX_ERROR_NULL_OBJECT, AAX::Exception::ResultError);
}

// A 600-character text reaches the host cut to its first 511 characters, and the call still
// returns 0.
TEST_F (Traces, LongTextIsCutTo511Characters)
{
    auto& h = startHost();
    const std::string text (600, 'x');

    EXPECT_EQ (AAX::HostTrace (0x08000000, "%s", text.c_str()), 0);
    ASSERT_EQ (h.traces.size(), 1u);
    EXPECT_EQ (h.traces[0].second, text.substr (0, 511));
}

TEST_F (Traces, UnformattableTextIsNotSent)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the C library of Windows encodes what the test relies on failing";
#endif
    auto& h = startHost();
    const wchar_t unencodable[] = { 0xD800, 0 }; // a lone surrogate has no encoding

    // When formatting fails, HostTrace returns -20051 and sends nothing to the host.
    EXPECT_EQ (AAX::HostTrace (0x08000000, "%ls", unencodable), -20051);
    EXPECT_TRUE (h.traces.empty());
}

// The report carries this file's base name, the given line, the expression and flags 1, and
// execution carries on after it.
TEST_F (Traces, AssertionReportsReachTheHostAndCarryOn)
{
    auto& h = startHost();
    AAX_REPORT_FAILED_ASSERTION (128, "mNumChunkedParameters >= 0");

    EXPECT_EQ (h.assertions, std::vector<std::string> { "ResultTests.cpp:128 mNumChunkedParameters >= 0 flags 1" }) << "the file's base name, no folders";
}

// Without the host services, HostTrace returns -20004 and the assertion report is dropped without
// a result to check.
TEST_F (Traces, WithoutHostServicesNothingIsSent)
{
    HostOptions options;
    options.creations["services"] = Offer::no;
    auto& h = startHost (options);

    EXPECT_EQ (AAX::HostTrace (0x08000000, "lost"), -20004);
    AAX_REPORT_FAILED_ASSERTION (1, "lost");
    EXPECT_TRUE (h.traces.empty());
    EXPECT_TRUE (h.assertions.empty());
}

// The host services are reached through the component factory, so without the factory HostTrace
// also returns -20004.
TEST_F (Traces, WithoutComponentFactoryNothingIsSent)
{
    HostOptions options;
    options.componentFactory = Offer::no;
    auto& h = startHost (options);

    EXPECT_EQ (AAX::HostTrace (0x08000000, "lost"), -20004);
    EXPECT_TRUE (h.traces.empty());
}

// gHostServices is set by startHost. Its first two calls land in the host's trace and assertion
// lists, and Reserved3 reaches the services object's slot 5, which answers 1005.
TEST_F (Traces, HostServicesForwardToTheirSlots)
{
    auto& h = startHost();
    ASSERT_NE (gHostServices, nullptr);

    EXPECT_EQ (gHostServices->ForwardTrace (7, "text"), 0);
    EXPECT_EQ (gHostServices->ReportAssertion ("file", 3, "expression", 9), 0);
    EXPECT_EQ (gHostServices->Reserved3(), 1005);

    EXPECT_EQ (h.traces, (std::vector<std::pair<int32_t, std::string>> { { 7, "text" } }));
    EXPECT_EQ (h.assertions, std::vector<std::string> { "file:3 expression flags 9" });
    EXPECT_EQ (h.callsTo ("services"), std::vector<std::string> { "5()" });
}

// The host-services object exists even when the host creates no services interface. It then
// answers -20004 for traces and assertions and -20009 for the reserved slot.
TEST_F (Traces, HostServicesWithoutTheirInterfacesAnswerFixedResults)
{
    HostOptions options;
    options.creations["services"] = Offer::no;
    startHost (options);
    ASSERT_NE (gHostServices, nullptr);

    EXPECT_EQ (gHostServices->ForwardTrace (7, "text"), -20004);
    EXPECT_EQ (gHostServices->ReportAssertion ("file", 3, "expression", 9), -20004);
    EXPECT_EQ (gHostServices->Reserved3(), -20009);
}
