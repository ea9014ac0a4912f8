/*
 * Declares the plug-in's processor, which serves the host as an AudioProcessor and the editor as a
 * ProcessorView. The constructor creates the parameters, hands them to the framework and keeps
 * references to them. prepareToPlay prepares the engine and sizes the double buffer before blocks
 * arrive. Single-precision blocks are copied through that buffer into the double-precision path,
 * which writes the level that the editor reads.
 */
#pragma once

#include <JuceHeader.h>

#include "ProcessorView.h"

#include <atomic>
#include <memory>

class DynamicsEngine;

/** The plug-in's audio object: two stereo buses, five parameters, the engine run per sample,
    the level value for the editor and the saved settings.
*/
class QuorvelAudioProcessor : public juce::AudioProcessor
    , public ProcessorView
{
public:
    QuorvelAudioProcessor();
    // Defined where DynamicsEngine is complete, so that the unique_ptr can delete it.
    ~QuorvelAudioProcessor() override;

    //==============================================================================
    const PluginParameters& getPluginParameters() const noexcept override;
    double getMeterLevel() const noexcept override;
    bool isDecibelReadout() const noexcept override;
    void flipReadoutMode() noexcept override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    void processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midiMessages) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    // Both bypass overloads leave the buffer untouched, so the audio passes through as it came.
    void processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midiMessages) override;

    bool supportsDoublePrecisionProcessing() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    // Returns early when the guard rejects the data. A missing value, or one that is not a number,
    // keeps the parameter's current value.
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

private:
    const PluginParameters parameters;
    // Stored after each run of up to 64 samples, so it can trail the audio by at most one run.
    std::atomic<double> meterLevel { 0.0 };
    std::atomic<bool> isDecibel { false };
    std::unique_ptr<DynamicsEngine> engine;

    // Kept between blocks so that single-precision blocks up to the prepared size allocate nothing.
    juce::AudioBuffer<double> doublePrecisionBuffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorvelAudioProcessor)
};
