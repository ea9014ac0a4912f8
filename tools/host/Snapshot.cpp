// The console host's snapshot command: opens a built plug-in's editor the way a host does, with
// audio flowing through the plug-in, and writes pictures of it, so that the editor can be looked
// at without a host.

#include "Command.h"
#include "MessageLoop.h"
#include "PluginHost.h"
#include "ScreenAccess.h"

#if JUCE_LINUX
    #include "WindowManagerAtoms.h"
#endif

#include <atomic>
#include <functional>
#include <iostream>
#include <thread>

using MessageLoop::runMessageLoop;

namespace
{
// The same text serves as the command's line in the usage listing and as the reply when snapshot
// is called with no words.
constexpr const char* usage =
    "  snapshot                  [--set Name=value]... [--signal amplitude] step...: opens the editor\n"
    "                            on the display, plays a test signal (default peak 0.5) and runs\n"
    "                            the steps in order: --wait ms, --click x,y (editor coordinates),\n"
    "                            --capture file.png (the editor), --capture-screen file.png (the screen),\n"
    "                            --capture-top-window file.png (the window opened last, such as the About box)\n";

// Reports on standard error and gives the exit code 1, so callers can write return fail (...).
int fail (const juce::String& message)
{
    std::cerr << "quorvel_host snapshot: " << message << std::endl;
    return 1;
}

/** Plays a test signal through the plug-in in real time, as a host's audio thread would: two
    tones whose level swells and fades, so that the level history has something to show. */
class AudioThread
{
public:
    // Prepares the plug-in before the thread starts, so processBlock never runs on an unprepared
    // instance.
    AudioThread (juce::AudioPluginInstance& instanceToUse, double amplitudeToUse)
        : instance (instanceToUse)
        , amplitude (amplitudeToUse)
    {
        PluginHost::prepare (instance, sampleRate, blockSize);
        thread = std::thread ([this]
                              { run(); });
    }

    // Clears the flag and joins the thread before releasing resources, so releaseResources never
    // overlaps a block that is still being processed.
    ~AudioThread()
    {
        running = false;
        thread.join();
        instance.releaseResources();
    }

private:
    void run()
    {
        // The buffer is reused for every block and fully refilled before each processBlock call,
        // so whatever the plug-in wrote into it last time does no harm.
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        const double twoPi = juce::MathConstants<double>::twoPi;
        juce::int64 position = 0;
        // Blocks are paced against an absolute schedule. Each one moves the deadline on by 1e6 *
        // 480 / 48000 = 10000 microseconds, so time spent processing does not add up into drift.
        auto next = std::chrono::steady_clock::now();

        while (running)
        {
            for (int i = 0; i < blockSize; ++i, ++position)
            {
                const double t = (double) position / sampleRate;
                // Swell runs from 0.1 to 1.0 over a 2.5-second cycle. The tone weights 0.7 and 0.3
                // add up to 1, so the peak never goes beyond amplitude, which is 0.5 by default.
                const double swell = 0.55 + 0.45 * std::sin (twoPi * 0.4 * t);
                const double x = amplitude * swell * (0.7 * std::sin (twoPi * 90.0 * t) + 0.3 * std::sin (twoPi * 660.0 * t));

                for (int channel = 0; channel < 2; ++channel)
                    buffer.setSample (channel, i, (float) x);
            }

            instance.processBlock (buffer, midi);
            next += std::chrono::microseconds ((juce::int64) (1.0e6 * blockSize / sampleRate));
            std::this_thread::sleep_until (next);
        }
    }

    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 480;

    juce::AudioPluginInstance& instance;
    const double amplitude;
    // Atomic because the main thread clears it while the audio thread reads it.
    std::atomic<bool> running { true };
    std::thread thread;
};

bool writePng (const ScreenAccess::Pixels& pixels, const juce::File& file)
{
    // An RGB image keeps no alpha, so the opaque top byte of each pixel is dropped.
    juce::Image image (juce::Image::RGB, pixels.width, pixels.height, false);

    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            image.setPixelAt (x, y, juce::Colour (pixels.argb[(size_t) y * (size_t) pixels.width + (size_t) x]));

    file.getParentDirectory().createDirectory();
    // The old file is deleted first because a FileOutputStream opened on an existing file appends
    // to it.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

/** What the steps work on: the open editor on the screen. */
struct Session
{
    juce::AudioProcessorEditor& editor;

    // Adds the editor's top-left corner on screen. With the editor at 20,20 on screen, the point
    // 10,5 becomes 30,25.
    juce::Point<int> toScreen (juce::Point<int> inEditor) const
    {
        return editor.getScreenPosition() + inEditor;
    }
};

using Step = std::function<bool (Session&, juce::String& error)>;

Step makeStep (const juce::String& option, const juce::String& argument)
{
    if (option == "--wait")
    {
        // The wait runs the message loop instead of sleeping, so the editor keeps repainting and
        // its timers keep firing.
        const int milliseconds = argument.getIntValue();
        return [milliseconds] (Session&, juce::String&)
        {
            runMessageLoop (milliseconds);
            return true;
        };
    }

    if (option == "--click")
    {
        // With no comma, x takes the whole argument and y becomes 0, so "40" gives the point 40,0.
        const juce::Point<int> point (argument.upToFirstOccurrenceOf (",", false, false).getIntValue(),
                                      argument.fromFirstOccurrenceOf (",", false, false).getIntValue());
        return [point] (Session& session, juce::String&)
        {
            const auto onScreen = session.toScreen (point);
            ScreenAccess::movePointer (onScreen.x, onScreen.y);
            // Each pause lets the editor take in the previous event before the next one arrives.
            runMessageLoop (50);
            ScreenAccess::pressButton (true);
            runMessageLoop (50);
            ScreenAccess::pressButton (false);
            runMessageLoop (50);
            return true;
        };
    }

    if (option == "--capture" || option == "--capture-screen" || option == "--capture-top-window")
    {
        // A relative name is resolved against the working directory when the step is made, not
        // when it runs.
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (argument);
        return [option, file] (Session& session, juce::String& error)
        {
            // The plain --capture option keeps this area, which is the editor's own bounds on
            // screen.
            auto area = session.editor.getScreenBounds();

            if (option == "--capture-screen")
            {
                int width = 0, height = 0;
                ScreenAccess::getSize (width, height);
                area = { 0, 0, width, height };
            }
            else if (option == "--capture-top-window")
            {
                int x = 0, y = 0, width = 0, height = 0;

                if (! ScreenAccess::getTopWindowArea (x, y, width, height))
                {
                    error = "no window shows";
                    return false;
                }

                area = { x, y, width, height };
            }

            ScreenAccess::Pixels pixels;

            // A failed grab and a failed write are reported with the same message.
            if (! ScreenAccess::grab (area.getX(), area.getY(), area.getWidth(), area.getHeight(), pixels) || ! writePng (pixels, file))
            {
                error = "cannot write " + file.getFullPathName();
                return false;
            }

            std::cout << "wrote " << file.getFullPathName() << " (" << area.getWidth() << " x " << area.getHeight() << ")" << std::endl;
            return true;
        };
    }

    // An empty function tells the caller that the option is unknown.
    return {};
}

// Before the framework connects to the display, which may be a bare one.
void prepareDisplay()
{
#if JUCE_LINUX
    nameWindowManagerAtoms();
#endif
}

// Opens the editor with audio flowing and runs the steps given, in order.
int run (const Arguments& args)
{
    const auto& words = args.words;

    if (words.isEmpty())
        return fail (juce::String ("usage: quorvel_host snapshot <plug-in file> [options]\n") + usage);

    juce::StringArray settings;
    double amplitude = 0.5;
    std::vector<Step> steps;

    // Options always come in pairs, so a word without a value after it ends the run.
    for (int i = 0; i < words.size(); ++i)
    {
        if (i + 1 >= words.size())
            return fail ("missing value after " + words[i]);

        const auto& option = words[i];
        const auto& argument = words[++i];

        if (option == "--set")
            settings.add (argument);
        else if (option == "--signal")
            amplitude = argument.getDoubleValue();
        else if (auto step = makeStep (option, argument))
            steps.push_back (std::move (step));
        else
            return fail ("unknown option " + option);
    }

    if (! ScreenAccess::open())
        return fail ("no display to open the editor on");

    juce::String error;
    // Loads at the same rate and block size that the audio thread prepares with.
    auto instance = PluginHost::load (args.plugin, 48000.0, 480, error);

    if (instance == nullptr)
        return fail (error);

    if (! PluginHost::applySettings (*instance, settings, error))
        return fail (error);

    bool ok = true;

    {
        // The audio starts before the editor is made and is joined only when this block ends,
        // after the editor is gone. That way the editor always sees live audio, and no block is
        // still running when the instance is reset.
        AudioThread audio (*instance, amplitude);
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());

        // Returning here still stops the audio thread, because its destructor runs as the block is
        // left.
        if (editor == nullptr)
            return fail ("the plug-in has no editor");

        editor->setTopLeftPosition (20, 20);
        // Style flags of 0 request no title bar or border from the framework.
        editor->addToDesktop (0);
        editor->setVisible (true);
        // Gives the window time to appear and paint before the first step runs.
        runMessageLoop (100);

        Session session { *editor };

        // The steps stop at the first failure, and the error it set is what the run reports at the
        // end.
        for (auto& step : steps)
            if (! (ok = step (session, error)))
                break;

        // The plug-in is told about the editor before the editor is destroyed, and the message
        // loop then runs so pending work on the window can finish.
        instance->editorBeingDeleted (editor.get());
        editor.reset();
        runMessageLoop (50);
    }

    // The instance goes before the display connection is closed.
    instance.reset();
    ScreenAccess::close();
    return ok ? 0 : fail (error);
}
} // namespace

const Command Commands::snapshot { "snapshot", usage, run, true, prepareDisplay };
