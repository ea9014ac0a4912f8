#include "QuorvelAudioProcessorEditor.h"

#include "DisplayLanguage.h"
#include "EmbeddedImage.h"

namespace
{
void makeInvisibleClickArea (juce::ImageButton& button, const juce::Image& image)
{
    // The framework's image button draws only while its image is valid; the picture itself
    // comes from the editor's paint or from the button's style.
    button.setImages (false, false, false,
                      image, 1.0f, juce::Colour(),
                      image, 1.0f, juce::Colour(),
                      image, 1.0f, juce::Colour(),
                      0.0f);
}

void makeSwitch (juce::ToggleButton& button, const juce::String& name, juce::Component& parent,
                 juce::Button::Listener& listener, juce::LookAndFeel& style)
{
    button.setName (name);
    parent.addAndMakeVisible (button);
    button.setToggleState (true, juce::dontSendNotification);
    button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    button.addListener (&listener);
    button.setLookAndFeel (&style);
}

// What the fader and the knobs share. Nothing here reaches the listener (the new range keeps
// the value where it is, unannounced), so the order of the calls makes no difference.
void makeSlider (juce::Slider& slider, juce::Slider::SliderStyle sliderStyle, const juce::String& name,
                 juce::Component& parent, juce::Slider::Listener& listener, juce::LookAndFeel& style)
{
    slider.setName (name);
    parent.addAndMakeVisible (slider);
    slider.setSliderStyle (sliderStyle);
    slider.addListener (&listener);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setRange (0.0, 1.0, 0.001);
    slider.setSliderSnapsToMousePosition (false);
    slider.setMouseDragSensitivity (800);
    slider.setLookAndFeel (&style);
}

void makeKnob (juce::Slider& slider, const juce::String& name, juce::Component& parent,
               juce::Slider::Listener& listener, double doubleClickValue, juce::LookAndFeel& style)
{
    makeSlider (slider, juce::Slider::RotaryHorizontalVerticalDrag, name, parent, listener, style);
    slider.setDoubleClickReturnValue (true, doubleClickValue, juce::ModifierKeys::altModifier);
}

void warnUnknownParameter (const juce::String& identifier)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "ParamError",
                                            "paramID : " + identifier, {});
}

template <typename Parameter>
Parameter* findParameterByName (const juce::AudioProcessor& processor, const juce::String& name)
{
    // The first parameter of that name decides, whatever its kind.
    for (auto* parameter : processor.getParameters())
        if (parameter->getName (100) == name)
            return dynamic_cast<Parameter*> (parameter);

    return nullptr;
}
} // namespace

//==============================================================================
QuorvelAudioProcessorEditor::QuorvelAudioProcessorEditor (QuorvelAudioProcessor& p, Clock clockToUse)
    : AudioProcessorEditor (p)
    , audioProcessor (p)
    , clock (clockToUse)
    , sky (clock())
{
    applyDisplayLanguageTypeface (juce::LookAndFeel::getDefaultLookAndFeel(), getDisplayLanguage());

    mainSliderStyle = std::make_unique<CustomLookAndFeel>();
    mainSliderStyle->setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xffff0000));
    mainSliderStyle->setColour (juce::Slider::thumbColourId, juce::Colour (0xfff2f2f2));
    mainSliderStyle->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00ffffff));
    mainSliderStyle->setColour (juce::Slider::trackColourId, juce::Colour (0xff000000));
    mainSliderStyle->setColour (juce::TextButton::buttonColourId, juce::Colour (0xffffffff));
    mainSliderStyle->setColour (juce::TextButton::textColourOffId, juce::Colour (0xffff0000));
    mainSliderStyle->setColour (juce::TextButton::buttonOnColourId, mainSliderStyle->findColour (juce::TextButton::textColourOffId));
    mainSliderStyle->setColour (juce::TextButton::textColourOnId, mainSliderStyle->findColour (juce::TextButton::buttonColourId));

    const auto parameters = audioProcessor.getParameters();

    addAndMakeVisible (logoButton);
    logoButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    logoButton.setToggleState (true, juce::dontSendNotification);
    logoButton.addListener (this);

    addAndMakeVisible (noticeButton);
    noticeButtonStyle = std::make_unique<CustomLookAndFeel_NoticationBtn>();
    noticeButton.setLookAndFeel (noticeButtonStyle.get());
    noticeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    noticeButton.setToggleState (true, juce::dontSendNotification);
    noticeButton.addListener (this);
    noticeButton.setVisible (false);
    makeInvisibleClickArea (noticeButton, QUORVEL_IMAGE (logo));

    for (int i = 0; i < parameters.size(); ++i)
    {
        auto* parameter = parameters[i];

        if (auto* toggle = dynamic_cast<juce::AudioParameterBool*> (parameter))
        {
            if (toggle->paramID == "dbEnable")
            {
                enableButton = std::make_unique<juce::ToggleButton>();
                enableButtonStyle = std::make_unique<SwitchStyle> (QUORVEL_IMAGE (enableToggle), SwitchStyle::OnFrame::lower);
                makeSwitch (*enableButton, toggle->name, *this, *this, *enableButtonStyle);
            }
            else if (toggle->paramID == "dbMonitor")
            {
                monitorButton = std::make_unique<juce::ToggleButton>();
                monitorButtonStyle = std::make_unique<SwitchStyle> (QUORVEL_IMAGE (monitorToggle), SwitchStyle::OnFrame::upper);
                makeSwitch (*monitorButton, toggle->name, *this, *this, *monitorButtonStyle);
            }
            else
            {
                warnUnknownParameter (toggle->paramID);
            }
        }

        if (auto* continuous = dynamic_cast<juce::AudioParameterFloat*> (parameter))
        {
            if (continuous->paramID == "dbMain")
            {
                mainSlider = std::make_unique<juce::Slider>();
                makeSlider (*mainSlider, juce::Slider::LinearVertical, continuous->name, *this, *this, *mainSliderStyle);
            }
            else if (continuous->paramID == "dbWarmth")
            {
                warmthSlider = std::make_unique<juce::Slider>();
                warmthSliderStyle = std::make_unique<CustomLookAndFeel_RotarySliderRed>();
                makeKnob (*warmthSlider, continuous->name, *this, *this, 0.0, *warmthSliderStyle);
            }
            else if (continuous->paramID == "dbOutput")
            {
                outputSlider = std::make_unique<juce::Slider>();
                outputSliderStyle = std::make_unique<CustomLookAndFeel_RotarySliderGreen>();
                makeKnob (*outputSlider, continuous->name, *this, *this, 1.0, *outputSliderStyle);
            }
            else
            {
                warnUnknownParameter (continuous->paramID);
            }
        }
    }

    addAndMakeVisible (displayModeButton);
    displayModeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    displayModeButton.addListener (this);
    makeInvisibleClickArea (displayModeButton, QUORVEL_IMAGE (pixel));

    // The framework may paint before the first tick: show the parameters' numbers from the start.
    updateReadouts (audioProcessor.mainParam->get(), audioProcessor.warmthParam->get(), audioProcessor.outputParam->get());

    setSize (350, 600);
    startTimer (50);
    startUpdateCheck (newVersionAvailable);
}

QuorvelAudioProcessorEditor::~QuorvelAudioProcessorEditor()
{
    noticeButton.setLookAndFeel (nullptr);

    for (juce::Component* control : { static_cast<juce::Component*> (enableButton.get()),
                                      static_cast<juce::Component*> (monitorButton.get()),
                                      static_cast<juce::Component*> (mainSlider.get()),
                                      static_cast<juce::Component*> (warmthSlider.get()),
                                      static_cast<juce::Component*> (outputSlider.get()) })
        if (control != nullptr)
            control->setLookAndFeel (nullptr);

    enableButton.reset();
    mainSlider.reset();
    warmthSlider.reset();
    outputSlider.reset();
    monitorButton.reset();

    mainSliderStyle.reset();
    noticeButtonStyle.reset();
    enableButtonStyle.reset();
    monitorButtonStyle.reset();
    warmthSliderStyle.reset();
    outputSliderStyle.reset();
}

//==============================================================================
void QuorvelAudioProcessorEditor::resized()
{
    const auto enableImage = QUORVEL_IMAGE (enableToggle);
    const auto monitorImage = QUORVEL_IMAGE (monitorToggle);
    const auto logoImage = QUORVEL_IMAGE (logo);
    const auto faderImage = QUORVEL_IMAGE (fader);

    if (enableButton != nullptr)
        enableButton->setBounds (12, 10, enableImage.getWidth(), enableImage.getHeight() / 2);

    if (monitorButton != nullptr)
        monitorButton->setBounds (323, 512, monitorImage.getWidth(), monitorImage.getHeight() / 2);

    logoButton.setBounds (180, 2, logoImage.getWidth(), logoImage.getHeight());

    if (mainSlider != nullptr)
        mainSlider->setBounds (9, 88, faderImage.getWidth(), 380);

    if (warmthSlider != nullptr)
        warmthSlider->setBounds (14, 439, 94, 94);

    if (outputSlider != nullptr)
        outputSlider->setBounds (243, 439, 94, 94);

    displayModeButton.setBounds (69, 12, 82, 41);
    noticeButton.setBounds (320, 6, 24, 24);
}

//==============================================================================
juce::AudioParameterFloat* QuorvelAudioProcessorEditor::findFloatParameter (const juce::Component* control) const
{
    return findParameterByName<juce::AudioParameterFloat> (audioProcessor, control->getName());
}

juce::AudioParameterBool* QuorvelAudioProcessorEditor::findBoolParameter (const juce::Component* control) const
{
    return findParameterByName<juce::AudioParameterBool> (audioProcessor, control->getName());
}

void QuorvelAudioProcessorEditor::sliderDragStarted (juce::Slider* slider)
{
    if (auto* parameter = findFloatParameter (slider))
        parameter->beginChangeGesture();
}

void QuorvelAudioProcessorEditor::sliderDragEnded (juce::Slider* slider)
{
    if (auto* parameter = findFloatParameter (slider))
        parameter->endChangeGesture();
}

void QuorvelAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    auto* parameter = findFloatParameter (slider);

    if (parameter == nullptr)
        return;

    if (slider == mainSlider.get() || slider == warmthSlider.get() || slider == outputSlider.get())
        parameter->setValueNotifyingHost (parameter->range.convertTo0to1 ((float) slider->getValue()));
}

void QuorvelAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button == &logoButton || button == &noticeButton)
    {
        showAboutOrNotice();
        return;
    }

    if (button == &displayModeButton)
    {
        audioProcessor.isDecibel = ! audioProcessor.isDecibel;
        return;
    }

    auto* parameter = findBoolParameter (button);

    if (parameter == nullptr)
        return;

    if (button == enableButton.get() || button == monitorButton.get())
    {
        const bool state = button->getToggleState();
        parameter->beginChangeGesture();
        *parameter = state;
        parameter->endChangeGesture();
    }
}

//==============================================================================
void QuorvelAudioProcessorEditor::showAboutOrNotice()
{
    const auto texts = AboutTexts::forDisplayLanguage (getDisplayLanguage());

    if (! newVersionAvailable.load())
    {
        openAboutBox (texts);
        return;
    }

    // The About box that a "No" leads to shows the texts of this opening.
    auto& notice = createNoticeWindow (noticeWindow, texts);
    showWindowModally (notice, makeOwnerGuardedCallback (*this, [texts] (QuorvelAudioProcessorEditor& editor, int result)
                                                         { editor.handleNoticeResult (result, texts); }));
}

void QuorvelAudioProcessorEditor::handleNoticeResult (int result, const AboutTexts& texts)
{
    hideAnsweredWindow (noticeWindow.get(), result);

    // Whether a browser could be started is not examined: nothing would be shown either way.
    if (result == openWebPageResult)
        getMakerHomePage().launchInDefaultBrowser();
    else
        openAboutBox (texts);
}

void QuorvelAudioProcessorEditor::onAboutClosed (int result)
{
    hideAnsweredWindow (aboutWindow.get(), result);
}

void QuorvelAudioProcessorEditor::openAboutBox (const AboutTexts& texts)
{
    auto& about = createAboutWindow (aboutWindow, texts);
    showWindowModally (about, makeOwnerGuardedCallback (*this, [] (QuorvelAudioProcessorEditor& editor, int result)
                                                        { editor.onAboutClosed (result); }));
}

//==============================================================================
void QuorvelAudioProcessorEditor::updateReadouts (float main, float warmth, float output)
{
    readouts.update (main, warmth, output, audioProcessor.isDecibel);
}

void QuorvelAudioProcessorEditor::timerCallback()
{
    const float main = audioProcessor.mainParam->get();
    const float warmth = audioProcessor.warmthParam->get();
    const float output = audioProcessor.outputParam->get();

    if (enableButton != nullptr)
        enableButton->setToggleState (audioProcessor.enableParam->get(), juce::dontSendNotification);

    if (mainSlider != nullptr)
        mainSlider->setValue (main, juce::dontSendNotification);

    if (warmthSlider != nullptr)
        warmthSlider->setValue (warmth, juce::dontSendNotification);

    if (outputSlider != nullptr)
        outputSlider->setValue (output, juce::dontSendNotification);

    updateReadouts (main, warmth, output);

    if (monitorButton != nullptr)
        monitorButton->setToggleState (audioProcessor.monitorParam->get(), juce::dontSendNotification);

    if (! isShowing())
        return;

    noticeButton.setVisible (newVersionAvailable.load());
    levelHistory.push (audioProcessor.meterLevel.load());
    repaint();
}
