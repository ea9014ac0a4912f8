#include "QuorvelAudioProcessor.h"

#include "DynamicsEngine.h"
#include "FiniteParameters.h"
#include "QuorvelAudioProcessorEditor.h"
#include "StateReaderGuard.h"

#include <new>

static_assert (std::atomic<double>::is_always_lock_free, "the level value must be lock-free");
static_assert (std::atomic<bool>::is_always_lock_free, "the read-out flag must be lock-free");

namespace
{
// Saved projects carry this root tag: it stays, whatever it looks like.
const char* const stateTag = "MYPLUGINSETTINGS";

SwitchParameter& addSwitch (juce::AudioProcessor& processor, const char* identifier, const char* name, bool defaultValue)
{
    auto* parameter = new SwitchParameter (juce::ParameterID { identifier, 0 }, name, defaultValue);
    processor.addParameter (parameter);
    return *parameter;
}

ContinuousParameter& addContinuous (juce::AudioProcessor& processor, const char* identifier, const char* name, float defaultValue)
{
    auto* parameter = new ContinuousParameter (juce::ParameterID { identifier, 0 }, name, defaultValue);
    processor.addParameter (parameter);
    return *parameter;
}
} // namespace

//==============================================================================
QuorvelAudioProcessor::QuorvelAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    // Saved projects and hosts' automation know the parameters by these identifiers, and hosts
    // by this order: they stay.
    , parameters { addSwitch (*this, "dbEnable", "Enable", true),
                   addContinuous (*this, "dbMain", "Level", 0.0f),
                   addContinuous (*this, "dbWarmth", "Warmth", 0.0f),
                   addContinuous (*this, "dbOutput", "Output", 0.995f),
                   addSwitch (*this, "dbMonitor", "Monitor", false) }
    , engine (std::make_unique<DynamicsEngine>())
{
}

QuorvelAudioProcessor::~QuorvelAudioProcessor() = default;

//==============================================================================
const PluginParameters& QuorvelAudioProcessor::getPluginParameters() const noexcept
{
    return parameters;
}

double QuorvelAudioProcessor::getMeterLevel() const noexcept
{
    return meterLevel.load();
}

bool QuorvelAudioProcessor::isDecibelReadout() const noexcept
{
    return isDecibel.load();
}

void QuorvelAudioProcessor::flipReadoutMode() noexcept
{
    isDecibel = ! isDecibel.load();
}

//==============================================================================
const juce::String QuorvelAudioProcessor::getName() const
{
    return JucePlugin_Name;
}

void QuorvelAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Nothing is reset: the engine carries on through a prepare. Its windows for a new rate are
    // made here rather than on the first sample at that rate; hosts never prepare while a block
    // is being processed, and process only after this returns, which is all the handover needs.
    engine->prepare (sampleRate);

    const int channels = juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels());
    const int samples = juce::jmax (0, maximumExpectedSamplesPerBlock);

    if (channels == doublePrecisionBuffer.getNumChannels() && samples == doublePrecisionBuffer.getNumSamples())
        return;

    // A host may announce blocks larger than memory allows. The buffer is made aside, so that a
    // failure leaves the old one whole (a failed resize in place would not); blocks larger than
    // it then size it on their own, as they did before any prepare.
    try
    {
        juce::AudioBuffer<double> sized (channels, samples);
        doublePrecisionBuffer = std::move (sized);
    }
    catch (const std::bad_alloc&)
    {
    }
}

void QuorvelAudioProcessor::releaseResources()
{
}

void QuorvelAudioProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    if (! parameters.enable.get())
        return;

    const int numSamples = buffer.getNumSamples();
    const int numInputs = getTotalNumInputChannels();
    const int numOutputs = getTotalNumOutputChannels();
    const int numBufferChannels = buffer.getNumChannels();

    for (int channel = numInputs; channel < numOutputs && channel < numBufferChannels; ++channel)
        buffer.clear (channel, 0, numSamples);

    const double sampleRate = getSampleRate();
    double* left = numBufferChannels > 0 ? buffer.getWritePointer (0) : nullptr;
    double* right = nullptr;

    if (numInputs >= 2 && numOutputs >= 2 && numBufferChannels >= 2)
        right = buffer.getWritePointer (1);

    const bool mono = numOutputs < 2;

    if (mono)
        right = left;

    if (! parameters.enable.get() || left == nullptr || right == nullptr || numSamples == 0)
        return;

    // Every sample's parameters are read for it, a run of samples ahead of the engine, which
    // works through the run together.
    constexpr int runLength = 64;
    DynamicsEngine::Settings settings[runLength];

    for (int start = 0; start < numSamples; start += runLength)
    {
        const int count = juce::jmin (runLength, numSamples - start);

        for (int i = 0; i < count; ++i)
        {
            auto& s = settings[i];
            s.sampleRate = sampleRate;
            s.main = parameters.main.get();
            s.warmth = parameters.warmth.get();
            s.output = parameters.output.get();
            s.monitor = parameters.monitor.get();
            s.mono = mono;
        }

        engine->process (left + start, right + start, left + start, right + start, settings, count);
        meterLevel.store (engine->getLevel(), std::memory_order_relaxed);
    }
}

void QuorvelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    doublePrecisionBuffer.makeCopyOf (buffer, true);
    processBlock (doublePrecisionBuffer, midiMessages);
    buffer.makeCopyOf (doublePrecisionBuffer, true);
}

void QuorvelAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
}

void QuorvelAudioProcessor::processBlockBypassed (juce::AudioBuffer<double>&, juce::MidiBuffer&)
{
}

bool QuorvelAudioProcessor::supportsDoublePrecisionProcessing() const
{
    return true;
}

double QuorvelAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool QuorvelAudioProcessor::acceptsMidi() const
{
    return false;
}

bool QuorvelAudioProcessor::producesMidi() const
{
    return false;
}

bool QuorvelAudioProcessor::isMidiEffect() const
{
    return false;
}

juce::AudioProcessorEditor* QuorvelAudioProcessor::createEditor()
{
    return new QuorvelAudioProcessorEditor (*this, *this, getOnlineUpdateChecker());
}

bool QuorvelAudioProcessor::hasEditor() const
{
    return true;
}

int QuorvelAudioProcessor::getNumPrograms()
{
    return 1;
}

int QuorvelAudioProcessor::getCurrentProgram()
{
    return 0;
}

void QuorvelAudioProcessor::setCurrentProgram (int)
{
}

const juce::String QuorvelAudioProcessor::getProgramName (int)
{
    return {};
}

void QuorvelAudioProcessor::changeProgramName (int, const juce::String&)
{
}

//==============================================================================
void QuorvelAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement xml (stateTag);
    xml.setAttribute (parameters.enable.paramID, parameters.enable.get() ? 1 : 0);
    xml.setAttribute (parameters.main.paramID, (double) parameters.main.get());
    xml.setAttribute (parameters.warmth.paramID, (double) parameters.warmth.get());
    xml.setAttribute (parameters.output.paramID, (double) parameters.output.get());
    xml.setAttribute (parameters.monitor.paramID, parameters.monitor.get() ? 1 : 0);
    xml.setAttribute ("isDecibel", isDecibel.load() ? 1 : 0);
    copyXmlToBinary (xml, destData);
}

void QuorvelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (! StateReaderGuard::admits (data, sizeInBytes))
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    // Older hosts may have changed the letter case of the tag; the content is still ours.
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (stateTag))
        return;

    // A missing value, or one that is not a number, restores the current one; the others are
    // clamped before the host hears of them.
    const auto restore = [&xml] (juce::AudioProcessorParameterWithID& parameter, double current)
    {
        const double stored = xml->hasAttribute (parameter.paramID) ? readNumber (xml->getStringAttribute (parameter.paramID)) : current;
        parameter.setValueNotifyingHost ((float) (std::isnan (stored) ? current : juce::jlimit (0.0, 1.0, stored)));
    };

    restore (parameters.enable, parameters.enable.get() ? 1.0 : 0.0);
    restore (parameters.main, parameters.main.get());
    restore (parameters.warmth, parameters.warmth.get());
    restore (parameters.output, parameters.output.get());
    restore (parameters.monitor, parameters.monitor.get() ? 1.0 : 0.0);
    isDecibel = xml->getBoolAttribute ("isDecibel");
}

//==============================================================================
bool QuorvelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuorvelAudioProcessor();
}
