// The editor's whole picture at fixed moments and values, pixel for pixel against committed images.
//
// QUORVEL_UPDATE_GOLDEN_IMAGES=1 writes what the editor draws now over the committed images instead.
// A picture that differs leaves a contact sheet (expected, actual, difference) in the build folder.

#include "EditorTestSupport.h"

#include <cstdlib>
#include <functional>

using namespace editor_test;

namespace
{
constexpr juce::int64 start = 1700000000000; // an ordinary wall-clock moment

const juce::File goldenFolder (QUORVEL_GOLDEN_IMAGE_DIR);
const juce::File differenceFolder (QUORVEL_GOLDEN_DIFFERENCE_DIR);

bool regenerating()
{
    const auto* value = std::getenv ("QUORVEL_UPDATE_GOLDEN_IMAGES");
    return value != nullptr && juce::String (value) == "1";
}

juce::AudioProcessorParameter& parameterOf (juce::AudioProcessor& processor, const juce::String& id)
{
    for (auto* parameter : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter); withId != nullptr && withId->paramID == id)
            return *parameter;

    throw std::runtime_error ("no parameter " + id.toStdString());
}

/** An editor on the desktop with a clock of the test's own, its timer stopped so that only the
    test ticks it, and a level history made of a few blocks of a tone played through the processor. */
struct Stage
{
    Stage()
    {
        fakeNow = start;
        editor = std::make_unique<QuorvelAudioProcessorEditor> (processor, processor, updates, readFakeClock);
        editor->stopTimer();
        editor->setTopLeftPosition (40, 40);
        editor->addToDesktop (0);
        editor->setVisible (true);

        processor.setRateAndBufferSizeDetails (44100.0, 512);
        processor.prepareToPlay (44100.0, 512);

        for (const float amplitude : { 0.2f, 0.9f, 0.4f, 0.7f, 0.1f, 0.6f })
            play (amplitude);
    }

    ~Stage()
    {
        editor.reset();
        processor.releaseResources();
    }

    /** One block of a tone, then one tick of the editor's timer. */
    void play (float amplitude)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, amplitude * (float) std::sin (0.0625 * (double) (phase + i)));

        phase += buffer.getNumSamples();
        processor.processBlock (buffer, midi);
        editor->timerCallback();
    }

    void set (const juce::String& id, float value)
    {
        parameterOf (processor, id).setValueNotifyingHost (value);
        editor->timerCallback();
    }

    juce::Image renderAt (juce::int64 elapsed)
    {
        fakeNow = start + elapsed;
        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        editor->paintEntireComponent (g, true);
        return image;
    }

    QuorvelAudioProcessor processor;
    FakeUpdateChecker updates;
    std::unique_ptr<QuorvelAudioProcessorEditor> editor;
    int phase = 0;
};

/** One picture: what is set before painting, and the moments (after the start) at which it is
    painted in turn; the last paint is the picture. */
struct Scene
{
    const char* name;
    std::function<void (Stage&)> setUp;
    std::vector<juce::int64> paints { 0 };
};

std::function<void (Stage&)> setting (const char* id, float value)
{
    return [id, value] (Stage& stage)
    { stage.set (id, value); };
}

const Scene scenes[] = {
    { "default", [] (Stage&) {} },
    { "decibel", [] (Stage& stage)
      {
          Mouse mouse (*stage.editor);
          mouse.click ({ 110.0f, 32.0f });
          stage.editor->timerCallback();
      } },
    { "monitor-on", setting ("dbMonitor", 1.0f) },
    { "enable-off", setting ("dbEnable", 0.0f) },
    { "fader-0.05", setting ("dbMain", 0.05f) },
    { "fader-0.45", setting ("dbMain", 0.45f) },
    { "fader-1", setting ("dbMain", 1.0f) },
    { "warmth-0.125", setting ("dbWarmth", 0.125f) },
    { "warmth-0.5", setting ("dbWarmth", 0.5f) },
    { "warmth-1", setting ("dbWarmth", 1.0f) },
    { "output-0", setting ("dbOutput", 0.0f) },
    { "output-0.3", setting ("dbOutput", 0.3f) },
    { "output-0.62", setting ("dbOutput", 0.62f) },
    { "output-1", setting ("dbOutput", 1.0f) },
    { "new-version", [] (Stage& stage)
      {
          stage.updates.answer (true);
          stage.editor->timerCallback();
      } },
    // The sky: the first paint rolls no streak and shows the first, third and fourth bands; a
    // paint 2 s later rolls nothing again (a roll then would show other bands); 12.345 s later
    // both dice roll again; 20.015 s after the start they bring a streak 98 pixels above the top,
    // which crosses the window and leaves it on the left.
    { "sky-2000ms", [] (Stage&) {}, { 0, 2000 } },
    { "sky-12345ms", [] (Stage&) {}, { 0, 12345 } },
    { "sky-streak-crossing", [] (Stage&) {}, { 0, 20015, 20715 } },
    { "sky-streak-leaving", [] (Stage&) {}, { 0, 20015, 21200 } },
};

juce::Image differenceOf (const juce::Image& expected, const juce::Image& actual, int& differing)
{
    juce::Image result (juce::Image::ARGB, actual.getWidth(), actual.getHeight(), true, juce::SoftwareImageType());
    differing = 0;

    for (int y = 0; y < actual.getHeight(); ++y)
    {
        for (int x = 0; x < actual.getWidth(); ++x)
        {
            const auto a = actual.getPixelAt (x, y);
            const bool inside = x < expected.getWidth() && y < expected.getHeight();
            const auto e = inside ? expected.getPixelAt (x, y) : juce::Colours::transparentBlack;

            if (a.getARGB() == e.getARGB())
            {
                result.setPixelAt (x, y, a.withMultipliedBrightness (0.25f));
                continue;
            }

            ++differing;
            result.setPixelAt (x, y, juce::Colours::magenta);
        }
    }

    return result;
}

juce::File writeContactSheet (const juce::String& name, const juce::Image& expected, const juce::Image& actual, const juce::Image& difference)
{
    const int w = actual.getWidth();
    juce::Image sheet (juce::Image::ARGB, w * 3 + 20, juce::jmax (expected.getHeight(), actual.getHeight()), true, juce::SoftwareImageType());
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colours::white);
        g.drawImageAt (expected, 0, 0);
        g.drawImageAt (actual, w + 10, 0);
        g.drawImageAt (difference, 2 * (w + 10), 0);
    }

    differenceFolder.createDirectory();
    const auto file = differenceFolder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (sheet, out);
    return file;
}
} // namespace

//==============================================================================
class EditorGolden : public ::testing::TestWithParam<Scene>
{
};

TEST_P (EditorGolden, PictureIsTheCommittedImage)
{
    const auto& scene = GetParam();
    Stage stage;
    scene.setUp (stage);

    juce::Image actual;

    for (const auto elapsed : scene.paints)
        actual = stage.renderAt (elapsed);

    const auto file = goldenFolder.getChildFile (juce::String (scene.name) + ".png");

    if (regenerating())
    {
        goldenFolder.createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (actual, out)) << file.getFullPathName();
        return;
    }

    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName() << " is missing: run the editor tests with QUORVEL_UPDATE_GOLDEN_IMAGES=1";
    const auto expected = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (expected.isValid()) << file.getFullPathName();

    int differing = 0;
    const auto difference = differenceOf (expected, actual, differing);
    const bool sameSize = expected.getBounds() == actual.getBounds();

    const auto sheetName = juce::String (scene.name);

    if (differing == 0 && sameSize)
    {
        differenceFolder.getChildFile (sheetName + ".png").deleteFile();
        return;
    }

    const auto sheet = writeContactSheet (sheetName, expected, actual, difference);
    ADD_FAILURE() << differing << " pixels differ from " << file.getFullPathName()
                  << "\nexpected, actual and difference side by side: " << sheet.getFullPathName();
}

INSTANTIATE_TEST_SUITE_P (Scenes, EditorGolden, ::testing::ValuesIn (scenes),
                          [] (const ::testing::TestParamInfo<Scene>& scene)
                          {
                              return juce::String (scene.param.name).replaceCharacters ("-.", "__").toStdString();
                          });
