/*
 * Turns result codes into text and carries them in exceptions. ResultCodeName and DescribeResult
 * name a code for traces. Any holds a message with an optional function and line and builds its
 * full text once. ResultError is an Any built from a code, and it keeps that code.
 * AAX_CheckedResult checks each result assigned to it against an accepted set and throws
 * ResultError for any other; AAXRegisterPlugin uses this to turn a failing call into an exception.
 */
#include "AAX_Exception.h"

#include "AAX_Enums.h"

#include <utility>

namespace AAX
{
// Returns a string literal, so the pointer stays valid for the program's life and nothing is
// allocated.
const char* ResultCodeName (AAX_Result code) noexcept
{
    switch (code)
    {
        case AAX_SUCCESS:
            return "AAX_SUCCESS";
        case AAX_ERROR_INVALID_PARAMETER_ID:
            return "AAX_ERROR_INVALID_PARAMETER_ID";
        case AAX_ERROR_INVALID_STRING_CONVERSION:
            return "AAX_ERROR_INVALID_STRING_CONVERSION";
        case AAX_ERROR_INVALID_METER_INDEX:
            return "AAX_ERROR_INVALID_METER_INDEX";
        case AAX_ERROR_NULL_OBJECT:
            return "AAX_ERROR_NULL_OBJECT";
        case AAX_ERROR_OLDER_VERSION:
            return "AAX_ERROR_OLDER_VERSION";
        case AAX_ERROR_INVALID_CHUNK_INDEX:
            return "AAX_ERROR_INVALID_CHUNK_INDEX";
        case AAX_ERROR_INVALID_CHUNK_ID:
            return "AAX_ERROR_INVALID_CHUNK_ID";
        case AAX_ERROR_INCORRECT_CHUNK_SIZE:
            return "AAX_ERROR_INCORRECT_CHUNK_SIZE";
        case AAX_ERROR_UNIMPLEMENTED:
            return "AAX_ERROR_UNIMPLEMENTED";
        case AAX_ERROR_INVALID_PARAMETER_INDEX:
            return "AAX_ERROR_INVALID_PARAMETER_INDEX";
        case AAX_ERROR_NOT_INITIALIZED:
            return "AAX_ERROR_NOT_INITIALIZED";
        case AAX_ERROR_ACF_ERROR:
            return "AAX_ERROR_ACF_ERROR";
        case AAX_ERROR_INVALID_METER_TYPE:
            return "AAX_ERROR_INVALID_METER_TYPE";
        case AAX_ERROR_CONTEXT_ALREADY_HAS_METERS:
            return "AAX_ERROR_CONTEXT_ALREADY_HAS_METERS";
        case AAX_ERROR_NULL_COMPONENT:
            return "AAX_ERROR_NULL_COMPONENT";
        case AAX_ERROR_PORT_ID_OUT_OF_RANGE:
            return "AAX_ERROR_PORT_ID_OUT_OF_RANGE";
        case AAX_ERROR_FIELD_TYPE_DOES_NOT_SUPPORT_DIRECT_ACCESS:
            return "AAX_ERROR_FIELD_TYPE_DOES_NOT_SUPPORT_DIRECT_ACCESS";
        case AAX_ERROR_DIRECT_ACCESS_OUT_OF_BOUNDS:
            return "AAX_ERROR_DIRECT_ACCESS_OUT_OF_BOUNDS";
        case AAX_ERROR_FIFO_FULL:
            return "AAX_ERROR_FIFO_FULL";
        case AAX_ERROR_INITIALIZING_PACKET_STREAM_THREAD:
            return "AAX_ERROR_INITIALIZING_PACKET_STREAM_THREAD";
        case AAX_ERROR_POST_PACKET_FAILED:
            return "AAX_ERROR_POST_PACKET_FAILED";
        case AAX_RESULT_PACKET_STREAM_NOT_EMPTY:
            return "AAX_RESULT_PACKET_STREAM_NOT_EMPTY";
        case AAX_RESULT_ADD_FIELD_UNSUPPORTED_FIELD_TYPE:
            return "AAX_RESULT_ADD_FIELD_UNSUPPORTED_FIELD_TYPE";
        case AAX_ERROR_MIXER_THREAD_FALLING_BEHIND:
            return "AAX_ERROR_MIXER_THREAD_FALLING_BEHIND";
        case AAX_ERROR_INVALID_FIELD_INDEX:
            return "AAX_ERROR_INVALID_FIELD_INDEX";
        case AAX_ERROR_MALFORMED_CHUNK:
            return "AAX_ERROR_MALFORMED_CHUNK";
        case AAX_ERROR_TOD_BEHIND:
            return "AAX_ERROR_TOD_BEHIND";
        case AAX_RESULT_NEW_PACKET_POSTED:
            return "AAX_RESULT_NEW_PACKET_POSTED";
        case AAX_ERROR_PLUGIN_NULL_PARAMETER:
            return "AAX_ERROR_PLUGIN_NULL_PARAMETER";
        case AAX_ERROR_NOTIFICATION_FAILED:
            return "AAX_ERROR_NOTIFICATION_FAILED";
        case AAX_ERROR_INVALID_VIEW_SIZE:
            return "AAX_ERROR_INVALID_VIEW_SIZE";
        case AAX_ERROR_SIGNED_INT_OVERFLOW:
            return "AAX_ERROR_SIGNED_INT_OVERFLOW";
        case AAX_ERROR_NO_COMPONENTS:
            return "AAX_ERROR_NO_COMPONENTS";
        case AAX_ERROR_DUPLICATE_EFFECT_ID:
            return "AAX_ERROR_DUPLICATE_EFFECT_ID";
        case AAX_ERROR_DUPLICATE_TYPE_ID:
            return "AAX_ERROR_DUPLICATE_TYPE_ID";
        case AAX_ERROR_EMPTY_EFFECT_NAME:
            return "AAX_ERROR_EMPTY_EFFECT_NAME";
        case AAX_ERROR_UNKNOWN_PLUGIN:
            return "AAX_ERROR_UNKNOWN_PLUGIN";
        case AAX_ERROR_PROPERTY_UNDEFINED:
            return "AAX_ERROR_PROPERTY_UNDEFINED";
        case AAX_ERROR_INVALID_PATH:
            return "AAX_ERROR_INVALID_PATH";
        case AAX_ERROR_UNKNOWN_ID:
            return "AAX_ERROR_UNKNOWN_ID";
        case AAX_ERROR_UNKNOWN_EXCEPTION:
            return "AAX_ERROR_UNKNOWN_EXCEPTION";
        case AAX_ERROR_INVALID_ARGUMENT:
            return "AAX_ERROR_INVALID_ARGUMENT";
        case AAX_ERROR_NULL_ARGUMENT:
            return "AAX_ERROR_NULL_ARGUMENT";
        case AAX_ERROR_INVALID_INTERNAL_DATA:
            return "AAX_ERROR_INVALID_INTERNAL_DATA";
        case AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW:
            return "AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW";
        default:
            break;
    }

    // A code with no case is named by range: inside the plug-in range it reads as a plug-in error,
    // and outside it as unknown.
    if (code >= AAX_ERROR_PLUGIN_BEGIN && code <= AAX_ERROR_PLUGIN_END)
        return "plug-in defined error";

    return "<unknown error code>";
}

std::string ResultCodeNumber (AAX_Result code)
{
    return std::to_string (code);
}

std::string DescribeResult (AAX_Result code)
{
    // Gives the name and then the decimal value, as NAME (value); an unlisted code outside the
    // plug-in range reads "<unknown error code> (value)".
    return std::string (ResultCodeName (code)) + " (" + ResultCodeNumber (code) + ")";
}

namespace Exception
{
// Empty parts are left out together with their labels: ("boom", "Run", "42") gives "boom func:Run
// line:42", and ("boom", "", "42") gives "boom line:42".
std::string ComposeExceptionText (const std::string& what, const std::string& function, const std::string& line)
{
    std::string text = what;

    if (! function.empty())
        text += " func:" + function;

    if (! line.empty())
        text += " line:" + line;

    return text;
}

// mFullText is composed from the other three members, so it must be declared after them in the
// class, because members are initialized in declaration order.
Any::Any (std::string what, std::string function, std::string line)
    : mWhat (std::move (what))
    , mFunction (std::move (function))
    , mLine (std::move (line))
    , mFullText (ComposeExceptionText (mWhat, mFunction, mLine))
{
}

Any::Any (Any&& other) noexcept
    : mWhat (std::move (other.mWhat))
    , mFunction (std::move (other.mFunction))
    , mLine (std::move (other.mLine))
    , mFullText (std::move (other.mFullText))
{
    // Clearing makes the moved-from object empty, since a moved-from std::string is only
    // guaranteed to be valid, not empty.
    other.mWhat.clear();
    other.mFunction.clear();
    other.mLine.clear();
    other.mFullText.clear();
}

Any& Any::operator= (Any&& other) noexcept
{
    if (this != &other)
    {
        mWhat = std::move (other.mWhat);
        mFunction = std::move (other.mFunction);
        mLine = std::move (other.mLine);
        mFullText = std::move (other.mFullText);
        other.mWhat.clear();
        other.mFunction.clear();
        other.mLine.clear();
        other.mFullText.clear();
    }

    return *this;
}

Any::~Any() = default;

// Result() of the error gives this code back, and AAXRegisterPlugin returns it to the host.
ResultError::ResultError (AAX_Result code)
    : Any (DescribeResult (code))
    , mResult (code)
{
}
} // namespace Exception
} // namespace AAX

// The first result is checked at once, so construction itself throws when that result is not
// accepted.
AAX_CheckedResult::AAX_CheckedResult (std::initializer_list<AAX_Result> accepted, AAX_Result first)
    : mAccepted (accepted)
{
    ResultCheck (first);
}

AAX_CheckedResult& AAX_CheckedResult::operator= (AAX_Result result)
{
    ResultCheck (result);
    return *this;
}

void AAX_CheckedResult::ResultCheck (AAX_Result result)
{
    // mCurrent holds each accepted result; a rejected one goes to mLastError, and mCurrent is
    // reset to AAX_SUCCESS.
    mCurrent = result;

    if (mAccepted.count (result) != 0)
        return;

    // If building the error's text throws, mLastError is left unchanged and mCurrent keeps the
    // rejected result.
    AAX::Exception::ResultError error (result);
    mLastError = result;
    mCurrent = AAX_SUCCESS;
    // Example: with only AAX_SUCCESS accepted, assigning AAX_ERROR_NULL_OBJECT traces and then
    // throws a ResultError whose text begins "AAX_ERROR_NULL_OBJECT (".
    AAX::HostTrace (AAX_eTracePriority_Notice, "AAX_CheckedResult - throwing %s", error.FullText().c_str());
    throw error;
}
