/*
 * Builds the editor's five parameter controls plus its logo, notice and display-mode buttons,
 * gives each its own style object, and binds the controls to the plug-in's parameters. A 50 ms
 * timer then pulls parameter values, readouts and the meter level from the view and repaints. The
 * update check sets newVersionAvailable; the timer turns that flag into the notice button's
 * visibility, and a click on the logo or notice reads it to choose between the notice and the
 * About box. Destruction tears down in dependency order: first the bindings, then each control's
 * style link, then the controls, then the styles.
 */
#include "QuorvelAudioProcessorEditor.h"

#include "DisplayLanguage.h"
#include "EmbeddedImage.h"

namespace
{
// Neither the button's size nor its image scaling is driven by the image. Every state uses the
// same image at full opacity with no overlay, and the alpha threshold of 0 makes every point
// inside the bounds clickable.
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

void makeSwitch (juce::ToggleButton& button, const SwitchParameter& parameter, const char* identifier,
                 juce::Component& parent, juce::LookAndFeel& style)
{
    button.setName (parameter.name);
    button.setComponentID (identifier);
    parent.addAndMakeVisible (button);
    // The switch starts on until the first timer tick refreshes it from its parameter.
    button.setToggleState (true, juce::dontSendNotification);
    button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // The style must outlive the control; the destructor detaches it first.
    button.setLookAndFeel (&style);
}

// What the fader and the knobs share. Nothing here reaches a listener (the new range keeps the
// value where it is, unannounced).
void makeSlider (juce::Slider& slider, juce::Slider::SliderStyle sliderStyle, const ContinuousParameter& parameter,
                 const char* identifier, juce::Component& parent, juce::LookAndFeel& style)
{
    slider.setName (parameter.name);
    slider.setComponentID (identifier);
    parent.addAndMakeVisible (slider);
    slider.setSliderStyle (sliderStyle);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // Values step by 0.001, giving 1001 positions from 0 to 1.
    slider.setRange (0.0, 1.0, 0.001);
    slider.setSliderSnapsToMousePosition (false);
    // A drag of 800 pixels sweeps the whole range.
    slider.setMouseDragSensitivity (800);
    slider.setLookAndFeel (&style);
}

void makeKnob (juce::Slider& slider, const ContinuousParameter& parameter, const char* identifier,
               juce::Component& parent, double doubleClickValue, juce::LookAndFeel& style)
{
    makeSlider (slider, juce::Slider::RotaryHorizontalVerticalDrag, parameter, identifier, parent, style);
    // A double-click or an alt-click returns the knob to doubleClickValue: 0 for warmth and 1 for
    // output.
    slider.setDoubleClickReturnValue (true, doubleClickValue, juce::ModifierKeys::altModifier);
}

// A switch or continuous parameter that is not one of the five has no control: it gets a warning.
// Other kinds of parameter are passed over.
void warnAboutParametersWithoutControl (const juce::AudioProcessor& owner, const PluginParameters& bound)
{
    // Parameters are matched by address, so only these exact objects count as controlled.
    const juce::AudioProcessorParameter* const controlled[] = { &bound.enable, &bound.main, &bound.warmth, &bound.output, &bound.monitor };

    for (auto* parameter : owner.getParameters())
    {
        if (std::find (std::begin (controlled), std::end (controlled), parameter) != std::end (controlled))
            continue;

        juce::String identifier;

        if (auto* toggle = dynamic_cast<juce::AudioParameterBool*> (parameter))
            identifier = toggle->paramID;
        else if (auto* continuous = dynamic_cast<juce::AudioParameterFloat*> (parameter))
            identifier = continuous->paramID;
        else if (auto* ownSwitch = dynamic_cast<SwitchParameter*> (parameter))
            identifier = ownSwitch->paramID;
        else if (auto* ownContinuous = dynamic_cast<ContinuousParameter*> (parameter))
            identifier = ownContinuous->paramID;
        else
            continue;

        // One asynchronous box opens for each unmatched parameter, so the constructor goes on
        // without waiting.
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "ParamError",
                                                "paramID : " + identifier, {});
    }
}
} // namespace

//==============================================================================
QuorvelAudioProcessorEditor::QuorvelAudioProcessorEditor (juce::AudioProcessor& owner, ProcessorView& processorView,
                                                          UpdateChecker& updateChecker, Clock clockToUse)
    : AudioProcessorEditor (owner)
    , view (processorView)
    , clock (clockToUse)
    , sky (clock())
{
    // This changes the process-wide default look-and-feel, not just this editor's styles.
    applyDisplayLanguageTypeface (juce::LookAndFeel::getDefaultLookAndFeel(), getDisplayLanguage());

    mainSliderStyle = std::make_unique<CustomLookAndFeel>();
    mainSliderStyle->setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xffff0000));
    mainSliderStyle->setColour (juce::Slider::thumbColourId, juce::Colour (0xfff2f2f2));
    mainSliderStyle->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00ffffff));
    mainSliderStyle->setColour (juce::Slider::trackColourId, juce::Colour (0xff000000));
    mainSliderStyle->setColour (juce::TextButton::buttonColourId, juce::Colour (0xffffffff));
    mainSliderStyle->setColour (juce::TextButton::textColourOffId, juce::Colour (0xffff0000));
    // The "on" colours are the "off" colours swapped: a red background with white text.
    mainSliderStyle->setColour (juce::TextButton::buttonOnColourId, mainSliderStyle->findColour (juce::TextButton::textColourOffId));
    mainSliderStyle->setColour (juce::TextButton::textColourOnId, mainSliderStyle->findColour (juce::TextButton::buttonColourId));

    const auto& parameters = view.getPluginParameters();

    logoButton.setComponentID ("logo");
    addAndMakeVisible (logoButton);
    logoButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    logoButton.setToggleState (true, juce::dontSendNotification);
    logoButton.addListener (this);

    noticeButton.setComponentID ("notice");
    addAndMakeVisible (noticeButton);
    noticeButtonStyle = std::make_unique<CustomLookAndFeel_NoticationBtn>();
    noticeButton.setLookAndFeel (noticeButtonStyle.get());
    noticeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    noticeButton.setToggleState (true, juce::dontSendNotification);
    noticeButton.addListener (this);
    noticeButton.setVisible (false);
    // The logo image gives the notice button its clickable state only; its style draws the red
    // mark instead.
    makeInvisibleClickArea (noticeButton, QUORVEL_IMAGE (logo));

    enableButton = std::make_unique<juce::ToggleButton>();
    enableButtonStyle = std::make_unique<SwitchStyle> (QUORVEL_IMAGE (enableToggle), SwitchStyle::OnFrame::lower);
    makeSwitch (*enableButton, parameters.enable, "enable", *this, *enableButtonStyle);

    mainSlider = std::make_unique<juce::Slider>();
    makeSlider (*mainSlider, juce::Slider::LinearVertical, parameters.main, "level", *this, *mainSliderStyle);

    warmthSlider = std::make_unique<juce::Slider>();
    warmthSliderStyle = std::make_unique<CustomLookAndFeel_RotarySliderRed>();
    makeKnob (*warmthSlider, parameters.warmth, "warmth", *this, 0.0, *warmthSliderStyle);

    outputSlider = std::make_unique<juce::Slider>();
    outputSliderStyle = std::make_unique<CustomLookAndFeel_RotarySliderGreen>();
    makeKnob (*outputSlider, parameters.output, "output", *this, 1.0, *outputSliderStyle);

    monitorButton = std::make_unique<juce::ToggleButton>();
    monitorButtonStyle = std::make_unique<SwitchStyle> (QUORVEL_IMAGE (monitorToggle), SwitchStyle::OnFrame::upper);
    makeSwitch (*monitorButton, parameters.monitor, "monitor", *this, *monitorButtonStyle);

    // Bindings are created after their controls, because each one attaches itself as a listener at
    // construction.
    enableBinding = std::make_unique<SwitchBinding> (*enableButton, parameters.enable);
    mainBinding = std::make_unique<SliderBinding> (*mainSlider, parameters.main);
    warmthBinding = std::make_unique<SliderBinding> (*warmthSlider, parameters.warmth);
    outputBinding = std::make_unique<SliderBinding> (*outputSlider, parameters.output);
    monitorBinding = std::make_unique<SwitchBinding> (*monitorButton, parameters.monitor);

    warnAboutParametersWithoutControl (owner, parameters);

    displayModeButton.setComponentID ("displayMode");
    addAndMakeVisible (displayModeButton);
    displayModeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    displayModeButton.addListener (this);
    // The one-pixel image makes this button clickable over the bounds set in resized.
    makeInvisibleClickArea (displayModeButton, QUORVEL_IMAGE (pixel));

    // The framework may paint before the first tick: show the parameters' numbers from the start.
    updateReadouts();

    // The size is set after every control exists, because resizing lays them out.
    setSize (350, 600);
    // 50 ms gives 20 ticks per second.
    startTimer (50);
    // The check writes newVersionAvailable, and the timer reads it.
    updateChecker.startCheck (newVersionAvailable);
}

QuorvelAudioProcessorEditor::~QuorvelAudioProcessorEditor()
{
    // The bindings let go of their controls before the controls go.
    enableBinding.reset();
    mainBinding.reset();
    warmthBinding.reset();
    outputBinding.reset();
    monitorBinding.reset();

    // The notice button is detached from its style before that style is destroyed below.
    noticeButton.setLookAndFeel (nullptr);

    // All five controls must still exist here, since each pointer is dereferenced.
    for (juce::Component* control : { static_cast<juce::Component*> (enableButton.get()),
                                      static_cast<juce::Component*> (monitorButton.get()),
                                      static_cast<juce::Component*> (mainSlider.get()),
                                      static_cast<juce::Component*> (warmthSlider.get()),
                                      static_cast<juce::Component*> (outputSlider.get()) })
        control->setLookAndFeel (nullptr);

    enableButton.reset();
    mainSlider.reset();
    warmthSlider.reset();
    outputSlider.reset();
    monitorButton.reset();

    // The styles go last, once no control refers to them.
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

    // Each switch is half its image's height, since the image stacks two frames.
    enableButton->setBounds (12, 10, enableImage.getWidth(), enableImage.getHeight() / 2);
    monitorButton->setBounds (323, 512, monitorImage.getWidth(), monitorImage.getHeight() / 2);
    logoButton.setBounds (180, 2, logoImage.getWidth(), logoImage.getHeight());
    // The fader is as wide as its thumb image and 380 pixels tall.
    mainSlider->setBounds (9, 88, faderImage.getWidth(), 380);
    warmthSlider->setBounds (14, 439, 94, 94);
    outputSlider->setBounds (243, 439, 94, 94);

    displayModeButton.setBounds (69, 12, 82, 41);
    noticeButton.setBounds (320, 6, 24, 24);
}

//==============================================================================
void QuorvelAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    // The logo and the notice lead to the same choice between notice and About box.
    if (button == &logoButton || button == &noticeButton)
    {
        showAboutOrNotice();
        return;
    }

    // The new readout mode shows at the next tick's updateReadouts.
    if (button == &displayModeButton)
        view.flipReadoutMode();
}

//==============================================================================
void QuorvelAudioProcessorEditor::showAboutOrNotice()
{
    const auto texts = AboutTexts::forDisplayLanguage (getDisplayLanguage());

    // Without a new version, the About box opens directly.
    if (! newVersionAvailable.load())
    {
        openAboutBox (texts);
        return;
    }

    // The About box that a "No" leads to shows the texts of this opening.
    auto& notice = createNoticeWindow (noticeWindow, texts);
    // The texts are captured by value, so they remain available when the answer arrives after this
    // call returns.
    showWindowModally (notice, makeOwnerGuardedCallback (*this, [texts] (QuorvelAudioProcessorEditor& editor, int result)
                                                         { editor.handleNoticeResult (result, texts); }));
}

void QuorvelAudioProcessorEditor::handleNoticeResult (int result, const AboutTexts& texts)
{
    // The answered window is hidden before its result is acted on.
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
    // The About window is kept in aboutWindow and hidden by onAboutClosed once it is answered.
    auto& about = createAboutWindow (aboutWindow, texts);
    showWindowModally (about, makeOwnerGuardedCallback (*this, [] (QuorvelAudioProcessorEditor& editor, int result)
                                                        { editor.onAboutClosed (result); }));
}

//==============================================================================
void QuorvelAudioProcessorEditor::updateReadouts()
{
    const auto& parameters = view.getPluginParameters();
    // The readouts receive the three continuous values and the decibel mode on every call.
    readouts.update (parameters.main.get(), parameters.warmth.get(), parameters.output.get(), view.isDecibelReadout());
}

void QuorvelAudioProcessorEditor::timerCallback()
{
    // Refreshing every tick makes host automation appear in the controls within 50 ms.
    enableBinding->refresh();
    mainBinding->refresh();
    warmthBinding->refresh();
    outputBinding->refresh();
    monitorBinding->refresh();
    // Readouts keep updating even while the editor is hidden.
    updateReadouts();

    // A hidden editor skips the notice visibility, the meter history and the repaint.
    if (! isShowing())
        return;

    noticeButton.setVisible (newVersionAvailable.load());
    // Each tick shifts the history by one, so its 20 levels cover one second of showing time.
    levelHistory.push (view.getMeterLevel());
    repaint();
}
