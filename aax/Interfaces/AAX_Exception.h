#pragma once

#include "AAX_Errors.h"

#include <initializer_list>
#include <set>
#include <string>

#if defined(__GNUC__) && ! defined(_WIN32)
    #define AAX_PRINTF_FORMAT(formatIndex, firstArgument) __attribute__ ((format (printf, formatIndex, firstArgument)))
#else
    #define AAX_PRINTF_FORMAT(formatIndex, firstArgument)
#endif

namespace AAX
{
/** The result's name; "plug-in defined error" for the codes left to plug-ins (-21000 to -20600),
    "<unknown error code>" for everything else.
*/
const char* ResultCodeName (AAX_Result code) noexcept;
/** The code as decimal text. */
std::string ResultCodeNumber (AAX_Result code);
/** The name, " (", the number, ")". */
std::string DescribeResult (AAX_Result code);

/** Sends printf-style text to the host's trace at the given level, cut to 511 characters. Without
    host services it returns 0 and formats nothing; -20051 when the text cannot be formatted.
    Allocates nothing.
*/
AAX_Result HostTrace (int32_t level, const char* format, ...) AAX_PRINTF_FORMAT (2, 3);

namespace Exception
{
/** what, then " func:" and the function when given, then " line:" and the line when given. */
std::string ComposeExceptionText (const std::string& what, const std::string& function, const std::string& line);

/** The library's base exception. Not derived from std::exception, so that standard-library
    handlers do not take it for theirs.
*/
class Any
{
public:
    explicit Any (std::string what, std::string function = {}, std::string line = {});
    Any (const Any&) = default;
    Any& operator= (const Any&) = default;
    /** The moved-from exception keeps empty texts. */
    Any (Any&& other) noexcept;
    Any& operator= (Any&& other) noexcept;
    virtual ~Any();

    const std::string& What() const noexcept
    {
        return mWhat;
    }
    const std::string& Function() const noexcept
    {
        return mFunction;
    }
    const std::string& Line() const noexcept
    {
        return mLine;
    }
    /** What catchers report: composed once at construction. */
    const std::string& FullText() const noexcept
    {
        return mFullText;
    }

private:
    std::string mWhat, mFunction, mLine, mFullText;
};

/** An unaccepted result code, raised inside the library and turned back into the code at its
    entry points.
*/
class ResultError : public Any
{
public:
    explicit ResultError (AAX_Result code);

    AAX_Result Result() const noexcept
    {
        return mResult;
    }

private:
    AAX_Result mResult;
};
} // namespace Exception
} // namespace AAX

/** Turns an unaccepted result into an exception: a notice trace, then AAX::Exception::ResultError.
    Afterwards Result() is AAX_SUCCESS and LastError() keeps the code.
*/
class AAX_CheckedResult
{
public:
    explicit AAX_CheckedResult (std::initializer_list<AAX_Result> accepted = { AAX_SUCCESS }, AAX_Result first = AAX_SUCCESS);

    /** Puts a result in: throws when it is not one of the accepted results. */
    AAX_CheckedResult& operator= (AAX_Result result);

    AAX_Result Result() const noexcept
    {
        return mCurrent;
    }
    AAX_Result LastError() const noexcept
    {
        return mLastError;
    }

private:
    void ResultCheck (AAX_Result result);

    AAX_Result mCurrent = AAX_SUCCESS;
    AAX_Result mLastError = AAX_SUCCESS;
    std::set<AAX_Result> mAccepted;
};
