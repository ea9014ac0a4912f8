// Hands the processor's setStateInformation whatever libFuzzer makes of the seed states, then
// checks what a host relies on afterwards: every parameter a finite number from 0 to 1, and a
// block of audio that comes out finite. The sanitizers watch everything in between.
//
// It also holds the restore to the framework's own reading. Where the state reader guard admits a
// block, the framework's reader reads it here too, and the restored values must be what that
// reading means. Where the guard refuses one, the framework's reader reads it in a child process
// only, since that is where it may crash, overflow its stack or never end; if the child reads a
// document from it cleanly and within the guard's declared limits (nesting, no document type with
// an internal subset, whole UTF-8 characters), the guard refused a block it had no reason to.

#include <QuorvelAudioProcessor.h>
#include <StateReaderGuard.h>

#include <sanitizer/common_interface_defs.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
void require (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "state fuzzer: %s\n", what);
        std::abort();
    }
}

struct Fixture
{
    Fixture()
    {
        // A reader process that has died leaves its pipe without a reader: a write then fails.
        std::signal (SIGPIPE, SIG_IGN);
        processor.setPlayConfigDetails (2, 2, 44100.0, blockSize);
        processor.prepareToPlay (44100.0, blockSize);
    }

    static constexpr int blockSize = 64;
    juce::ScopedJuceInitialiser_GUI framework;
    QuorvelAudioProcessor processor;
    juce::AudioBuffer<float> block { 2, blockSize };
    juce::MidiBuffer midi;
};

//==============================================================================
// What the framework's reading of a block means for the settings.

constexpr int numParameters = 5;
const char* const identifiers[numParameters] = { "dbEnable", "dbMain", "dbWarmth", "dbOutput", "dbMonitor" };
const bool isSwitch[numParameters] = { true, false, false, false, true };

struct Settings
{
    float values[numParameters]; // as the parameters report them, 0 to 1
    bool decibel;
};

Settings settingsOf (QuorvelAudioProcessor& processor)
{
    Settings settings {};
    const auto& parameters = processor.getParameters();

    for (int i = 0; i < numParameters; ++i)
        settings.values[i] = parameters[i]->getValue();

    settings.decibel = processor.isDecibelReadout();
    return settings;
}

/** The number in an attribute's text, as the framework's getDoubleAttribute reads it. Its reader
    counts an exponent in an int, which overflows from ten digits on (leading zeros aside); such an
    exponent is beyond any double, so the number is what the reader makes of any exponent beyond
    range: infinite for a positive one, zero for a negative one. It reads an exponent only right
    after a mantissa that has a digit.
*/
double numberIn (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    bool negative = false, digits = false, point = false;

    if (*p == '-' || *p == '+')
        negative = *p++ == '-';

    for (;; ++p)
    {
        if (p.isDigit())
            digits = true;
        else if (*p == '.' && ! point)
            point = true;
        else
            break;
    }

    if (digits && (*p == 'e' || *p == 'E'))
    {
        ++p;
        bool negativeExponent = false;

        if (*p == '-' || *p == '+')
            negativeExponent = *p++ == '-';

        while (*p == '0')
            ++p;

        int exponentDigits = 0;

        while (p.isDigit())
        {
            ++p;
            ++exponentDigits;
        }

        if (exponentDigits >= 10)
        {
            const double magnitude = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
            return negative ? -magnitude : magnitude;
        }
    }

    return text.getDoubleValue();
}

/** The settings after a restore of what the framework reads from the block, from the settings
    before it: a record of ours sets each parameter from its attribute (the current value where
    it is missing or no number, clamped otherwise), as the framework's own parameters of that
    kind store it, and the read-out mode from its attribute; anything else changes nothing.
*/
Settings settingsAfterRestoring (const juce::XmlElement* xml, const Settings& before)
{
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase ("MYPLUGINSETTINGS"))
        return before;

    static juce::AudioParameterBool switchReference ("switch", "switch", false);
    static juce::AudioParameterFloat continuousReference ("continuous", "continuous", { 0.0f, 1.0f, 0.001f }, 0.0f);
    Settings after = before;

    for (int i = 0; i < numParameters; ++i)
    {
        const double current = isSwitch[i] ? (before.values[i] >= 0.5f ? 1.0 : 0.0) : before.values[i];
        const double stored = xml->hasAttribute (identifiers[i]) ? numberIn (xml->getStringAttribute (identifiers[i])) : current;
        const auto value = (float) (std::isnan (stored) ? current : juce::jlimit (0.0, 1.0, stored));

        auto& reference = isSwitch[i] ? static_cast<juce::AudioProcessorParameter&> (switchReference)
                                      : static_cast<juce::AudioProcessorParameter&> (continuousReference);
        reference.setValue (value);
        after.values[i] = reference.getValue();
    }

    after.decibel = xml->getBoolAttribute ("isDecibel");
    return after;
}

//==============================================================================
// The framework's reading of a block the guard refuses, away from this process.

/** The bytes of text the framework's reader would read, or none where it reads no XML. */
int textLengthOf (const std::uint8_t* data, int size)
{
    if (size <= 8 || juce::ByteOrder::littleEndianInt (data) != 0x21324356)
        return 0;

    return juce::jlimit (0, size - 8, (int) juce::ByteOrder::littleEndianInt (data + 4));
}

/** The guard refuses text that is not whole UTF-8 characters, which the reader steps over and
    searches through in ways that disagree; what the reader makes of those is beyond the guard's
    limits too. The framework's own check of the characters decides here, for each stretch between
    zero bytes, since a hexadecimal escape can step the reader over one.
*/
bool hasBrokenCharacters (const std::uint8_t* data, int size)
{
    const auto length = textLengthOf (data, size);
    const auto* text = reinterpret_cast<const char*> (data) + 8;

    for (int i = 0; i < length; ++i)
        if ((i == 0 || text[i - 1] == 0) && ! juce::CharPointer_UTF8::isValidString (text + i, length - i))
            return true;

    return false;
}

/** The guard refuses every document type with an internal subset, where entities are declared;
    whatever the reader makes of those is beyond the guard's limits. */
bool mayDeclareEntities (const juce::String& text)
{
    const auto doctype = text.indexOf ("<!DOCTYPE");
    return doctype >= 0 && text.indexOfChar (doctype, '[') >= 0;
}

int depthOf (const juce::XmlElement& root)
{
    int deepest = 0;
    juce::Array<std::pair<const juce::XmlElement*, int>> pending { { &root, 1 } };

    while (! pending.isEmpty())
    {
        const auto [element, depth] = pending.removeAndReturn (pending.size() - 1);
        deepest = juce::jmax (deepest, depth);

        for (auto* child : element->getChildIterator())
            if (! child->isTextElement())
                pending.add ({ child, depth + 1 });
    }

    return deepest;
}

/** The framework's reader in a child process of its own, which reads one text after another and
    answers each with one byte: 1 if it returned a document without a sanitizer report, a signal
    or a hang, and the document nests no deeper than the guard allows. It returns one whatever
    errors it met on the way, as long as the last of them is one it carries on from. Where it
    returns nothing, a restore changes nothing whether the guard admits the block or not. A child
    that dies or hangs over a text has answered no, and the next text starts another.
*/
class ReaderProcess
{
public:
    ~ReaderProcess()
    {
        stop();
    }

    bool readsWithinLimits (const std::uint8_t* text, int length)
    {
        if (child <= 0 && ! start())
            return false;

        std::uint8_t answer = 0;
        const bool answered = writeAll (&length, sizeof (length)) && writeAll (text, (size_t) length) && waitForAnswer (answer);

        if (! answered)
            stop();

        return answered && answer == 1;
    }

private:
    bool start()
    {
        int requests[2], answers[2];

        if (pipe (requests) != 0)
            return false;

        if (pipe (answers) != 0)
        {
            close (requests[0]);
            close (requests[1]);
            return false;
        }

        std::fflush (nullptr);
        child = fork();

        if (child == 0)
        {
            close (requests[1]);
            close (answers[0]);
            serve (requests[0], answers[1]);
        }

        close (requests[0]);
        close (answers[1]);
        requestPipe = requests[1];
        answerPipe = answers[0];

        if (child < 0)
            stop();

        return child > 0;
    }

    void stop()
    {
        if (requestPipe >= 0)
            close (requestPipe);

        if (answerPipe >= 0)
            close (answerPipe);

        requestPipe = answerPipe = -1;

        if (child > 0)
        {
            kill (child, SIGKILL);

            while (waitpid (child, nullptr, 0) < 0 && errno == EINTR)
            {
            }
        }

        child = -1;
    }

    bool writeAll (const void* bytes, size_t size)
    {
        for (size_t done = 0; done < size;)
        {
            const auto written = write (requestPipe, static_cast<const char*> (bytes) + done, size - done);

            if (written <= 0 && errno != EINTR)
                return false;

            done += (size_t) juce::jmax ((ssize_t) 0, written);
        }

        return true;
    }

    bool waitForAnswer (std::uint8_t& answer)
    {
        // Far longer than any reading of the largest input takes, unless it never ends.
        pollfd reply { answerPipe, POLLIN, 0 };
        int ready = 0;

        while ((ready = poll (&reply, 1, 200)) < 0 && errno == EINTR)
        {
        }

        return ready == 1 && read (answerPipe, &answer, 1) == 1;
    }

    [[noreturn]] static void serve (int requests, int answers)
    {
        // Only the answers speak: no reports, and none of libFuzzer's crash handling, which would
        // take the child's end for the fuzzer's.
        const int devNull = open ("/dev/null", O_WRONLY);
        dup2 (devNull, 1);
        dup2 (devNull, 2);
        __sanitizer_set_death_callback (nullptr);

        for (const int signalNumber : { SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE, SIGALRM, SIGUSR1, SIGUSR2 })
            std::signal (signalNumber, SIG_DFL);

        const auto readAll = [requests] (void* bytes, size_t size)
        {
            for (size_t done = 0; done < size;)
            {
                const auto got = read (requests, static_cast<char*> (bytes) + done, size - done);

                if (got <= 0)
                    return false;

                done += (size_t) got;
            }

            return true;
        };

        for (;;)
        {
            int length = 0;

            if (! readAll (&length, sizeof (length)))
                _exit (0);

            juce::HeapBlock<char> text ((size_t) length);

            if (! readAll (text.get(), (size_t) length))
                _exit (0);

            // What AudioProcessor::getXmlFromBinary does with the text.
            const auto xml = juce::parseXML (juce::String::fromUTF8 (text.get(), length));
            const std::uint8_t answer = xml != nullptr && depthOf (*xml) <= StateReaderGuard::maximumNesting ? 1 : 0;

            if (write (answers, &answer, 1) != 1)
                _exit (0);
        }
    }

    pid_t child = -1;
    int requestPipe = -1, answerPipe = -1;
};
} // namespace

// Fills every new allocation, not only its first 4 kB, and with a plain letter: the child's
// reader, stepping past the end of its text into the rest of the string's allocation, then meets
// no zero byte that ends it early, however long the text, and no byte that it steps back over
// onto the zero it came from (as it does over the usual fill, a continuation byte). It reads on
// to the allocation's end, where the sanitizer sees it.
extern "C" const char* __asan_default_options()
{
    return "max_malloc_fill_size=1048576:malloc_fill_byte=120";
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static Fixture fixture;
    auto& processor = fixture.processor;
    const auto length = (int) juce::jmin (size, (std::size_t) std::numeric_limits<int>::max());

    // From the same values each time, away from the defaults, with the processing on.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (0.6f);

    const auto before = settingsOf (processor);
    const bool admitted = StateReaderGuard::admits (data, length);

    processor.setStateInformation (data, length);
    const auto after = settingsOf (processor);

    if (admitted)
    {
        const auto expected = settingsAfterRestoring (juce::AudioProcessor::getXmlFromBinary (data, length).get(), before);

        for (int i = 0; i < numParameters; ++i)
            require (after.values[i] == expected.values[i], "a restored value that differs from the framework's reading");

        require (after.decibel == expected.decibel, "a restored read-out mode that differs from the framework's reading");
    }
    else
    {
        for (int i = 0; i < numParameters; ++i)
            require (after.values[i] == before.values[i], "a refused block that changed a value");

        const auto textLength = textLengthOf (data, length);
        const auto text = textLength > 0 ? juce::String::fromUTF8 (reinterpret_cast<const char*> (data) + 8, textLength) : juce::String();
        static ReaderProcess reader;
        require (hasBrokenCharacters (data, length) || mayDeclareEntities (text) || textLength == 0 || ! reader.readsWithinLimits (data + 8, textLength),
                 "a block refused that the framework's reader reads within the guard's limits");
    }

    for (auto* parameter : processor.getParameters())
    {
        const float value = parameter->getValue();
        require (std::isfinite (value) && value >= 0.0f && value <= 1.0f, "a parameter outside 0..1");
    }

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < Fixture::blockSize; ++i)
            fixture.block.setSample (channel, i, 0.5f * std::sin (0.05f * (float) (i + 7 * channel)));

    processor.processBlock (fixture.block, fixture.midi);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < Fixture::blockSize; ++i)
            require (std::isfinite (fixture.block.getSample (channel, i)), "a block that is not finite");

    return 0;
}
