/*
 * Loads a plug-in through the framework's VST3 or VST2 hosting, chosen by the file's extension,
 * and gives the host commands parameter settings, bus layout, preparation, block processing and
 * the plug-in's raw state. State and one-output processing reach past the framework's instance
 * through its extensions visitor: FormatAccess records the VST3 client or VST2 AEffect it is
 * shown, then runs a lambda while that pointer is set. For VST3 the state is the "Comp" chunk of
 * the preset the client gives, with the wrapper's trailer cut off. To set it, a new preset is
 * built around the state, with the class ID copied from the current preset. For VST2 both state
 * calls go straight to the effect's dispatcher.
 */
#include "PluginHost.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <cstdlib>
#include <new>

namespace PluginHost
{
namespace
{
bool isVst3 (const juce::File& file)
{
    return file.hasFileExtension ("vst3");
}

// The framework's Windows VST3 hosting loads the library inside a bundle, not the bundle folder.
juce::File loadableFile (const juce::File& file)
{
#if JUCE_WINDOWS
    // On Windows a bundle folder such as "Q.vst3" becomes "Q.vst3/Contents/x86_64-win/Q.vst3". A
    // file, or any path on other platforms, is passed on unchanged.
    if (isVst3 (file) && file.isDirectory())
        return file.getChildFile ("Contents/x86_64-win").getChildFile (file.getFileName());
#endif
    return file;
}

// Every file without the "vst3" extension goes to the VST2 format, whatever it is.
std::unique_ptr<juce::AudioPluginFormat> makeFormat (const juce::File& file)
{
    if (isVst3 (file))
        return std::make_unique<juce::VST3PluginFormat>();

    return std::make_unique<juce::VSTPluginFormat>();
}

// A VST3 preset file: the header, then the chunks, then a list of (id, offset, size) entries.
constexpr int presetHeaderSize = 48;
// The class ID follows the 4-byte "VST3" tag and a 4-byte version, and runs 32 bytes. That puts
// the 8-byte list offset at byte 40, and the header ends at 48.
constexpr int presetClassIdOffset = 8;
constexpr int presetClassIdSize = 32;

// Reads 8 little-endian bytes at offset; callers check that they lie inside the block before
// calling.
juce::int64 readInt64 (const juce::MemoryBlock& block, size_t offset)
{
    return (juce::int64) juce::ByteOrder::littleEndianInt64 (static_cast<const char*> (block.getData()) + offset);
}

// Follows the list offset at byte 40 to a "List" tag and an entry count, then scans 20-byte
// entries (4-byte id, 8-byte offset, 8-byte size) for id, and copies the first match into chunk. A
// short block, a wrong tag, any bound past the end, or no match returns false and leaves chunk
// untouched.
bool findPresetChunk (const juce::MemoryBlock& preset, const char* id, juce::MemoryBlock& chunk)
{
    if (preset.getSize() < (size_t) presetHeaderSize || std::memcmp (preset.getData(), "VST3", 4) != 0)
        return false;

    const auto listOffset = readInt64 (preset, 40);

    // The list must begin after the header and leave room for its tag and its 4-byte count.
    if (listOffset < presetHeaderSize || (size_t) listOffset + 8 > preset.getSize())
        return false;

    const auto* data = static_cast<const char*> (preset.getData());

    if (std::memcmp (data + listOffset, "List", 4) != 0)
        return false;

    const auto count = (int) juce::ByteOrder::littleEndianInt (data + listOffset + 4);

    for (int i = 0; i < count; ++i)
    {
        // Example: with the list at byte 100, entry 0 starts at 108 and entry 1 at 128.
        const auto entry = (size_t) listOffset + 8 + (size_t) i * 20;

        if (entry + 20 > preset.getSize())
            return false;

        if (std::memcmp (data + entry, id, 4) == 0)
        {
            const auto offset = readInt64 (preset, entry + 4);
            const auto size = readInt64 (preset, entry + 12);

            // A negative offset or size, or a chunk that runs past the end of the preset, rejects
            // the whole preset.
            if (offset < 0 || size < 0 || (size_t) (offset + size) > preset.getSize())
                return false;

            chunk.replaceAll (data + offset, (size_t) size);
            return true;
        }
    }

    return false;
}

// Builds a preset holding one chunk, with classIdSource supplying bytes 8 to 39, so that block
// must be at least 40 bytes long. Example: a 10-byte state is written at 48, the list at 58, and
// the single entry says "Comp", offset 48, size 10.
juce::MemoryBlock makePreset (const juce::MemoryBlock& classIdSource, const juce::MemoryBlock& componentState)
{
    juce::MemoryOutputStream out;
    out.write ("VST3", 4);
    out.writeInt (1);
    out.write (static_cast<const char*> (classIdSource.getData()) + presetClassIdOffset, presetClassIdSize);
    // The list follows the state directly, so its offset is the header size plus the state's size.
    out.writeInt64 (presetHeaderSize + (juce::int64) componentState.getSize());
    out.write (componentState.getData(), componentState.getSize());
    out.write ("List", 4);
    out.writeInt (1);
    out.write ("Comp", 4);
    out.writeInt64 (presetHeaderSize);
    out.writeInt64 ((juce::int64) componentState.getSize());
    return out.getMemoryBlock();
}

// getExtensions calls the visit method that matches the instance's format. Each visit stores its
// pointer and then calls run, so the lambda finds exactly one of vst3 or effect set. For any other
// format no visit happens, run never runs, and the callers' results keep their defaults.
struct FormatAccess : public juce::ExtensionsVisitor
{
    void visitVST3Client (const VST3Client& client) override
    {
        vst3 = &client;
        run();
    }

    void visitVSTClient (const VSTClient& client) override
    {
        effect = client.getAEffectPtr();
        run();
    }

    // Must be set before getExtensions; a visit calls it unconditionally.
    std::function<void()> run;
    const VST3Client* vst3 = nullptr;
    AEffect* effect = nullptr;
};

// The framework's VST3 wrapper ends the component state with its own private trailer.
void stripWrapperTrailer (juce::MemoryBlock& state)
{
    // The trailer is read from the end of the state: the 15-byte magic, the 8-byte private size
    // just before it, and 16 bytes of fields plus the private data in front. Example: a private
    // size of 20 cuts 51 bytes off the end.
    static const char magic[] = "JUCEPrivateData";
    const auto magicLength = sizeof (magic) - 1;

    // A state too short to hold the magic and its fields, or one that does not end with the magic,
    // is left whole.
    if (state.getSize() < magicLength + 16)
        return;

    const auto* data = static_cast<const char*> (state.getData());
    const auto end = state.getSize();

    if (std::memcmp (data + end - magicLength, magic, magicLength) != 0)
        return;

    const auto privateSize = (size_t) juce::ByteOrder::littleEndianInt64 (data + end - magicLength - 8);
    const auto trailerSize = privateSize + magicLength + 16;

    // A private size larger than the state leaves the state whole instead of shrinking it below
    // zero.
    if (trailerSize <= end)
        state.setSize (end - trailerSize);
}
} // namespace

// The file is scanned by the format chosen from its extension, and the first type found is
// instantiated. If creation fails, the format's call fills in error.
std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& file, double sampleRate, int blockSize, juce::String& error)
{
    auto format = makeFormat (file);
    juce::OwnedArray<juce::PluginDescription> types;
    format->findAllTypesForFile (types, loadableFile (file).getFullPathName());

    if (types.isEmpty())
    {
        error = "no plug-in found in " + file.getFullPathName();
        return nullptr;
    }

    return format->createInstanceFromDescription (*types.getFirst(), sampleRate, blockSize, error);
}

// Same rule as the format choice: only the "vst3" extension means VST3.
juce::String formatName (const juce::File& file)
{
    return isVst3 (file) ? "VST3" : "VST";
}

// Compares full names of up to 256 characters. Where two parameters share a name, the first one in
// the instance's order wins.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (256) == name)
            return parameter;

    return nullptr;
}

// Each setting is split at its first "=", so "Mix=0.3" sets Mix to 0.3. Settings before an unknown
// name have already been applied when false comes back.
bool applySettings (juce::AudioPluginInstance& instance, const juce::StringArray& settings, juce::String& error)
{
    for (const auto& setting : settings)
    {
        const auto name = setting.upToFirstOccurrenceOf ("=", false, false);
        auto* parameter = findParameter (instance, name);

        if (parameter == nullptr)
        {
            error = "no parameter named " + name;
            return false;
        }

        parameter->setValueNotifyingHost (setting.fromFirstOccurrenceOf ("=", false, false).getFloatValue());
    }

    return true;
}

// Only bus 0 on each side changes, and both sides get the same set, e.g. stereo for 2. A plug-in
// with no input or no output bus is refused before it is asked.
bool setMainChannels (juce::AudioPluginInstance& instance, int numChannels)
{
    auto layout = instance.getBusesLayout();

    if (numChannels < 1 || layout.inputBuses.isEmpty() || layout.outputBuses.isEmpty())
        return false;

    const auto channels = juce::AudioChannelSet::canonicalChannelSet (numChannels);
    layout.inputBuses.getReference (0) = channels;
    layout.outputBuses.getReference (0) = channels;
    return instance.setBusesLayout (layout);
}

// Declares two channels in and two out whatever the current layout, then prepares.
void prepare (juce::AudioPluginInstance& instance, double sampleRate, int preparedBlock)
{
    instance.setPlayConfigDetails (2, 2, sampleRate, preparedBlock);
    instance.prepareToPlay (sampleRate, preparedBlock);
}

bool prepareWithin (juce::AudioPluginInstance& instance, double sampleRate, int preparedBlock, int largestBlock, juce::String& error)
{
    // Per channel and sample: the framework's VST2 hosting keeps float and double buffers and
    // one for the outputs, its VST3 and VST2 wrappers inside the plug-in keep their own in both
    // precisions, the processor its double buffer, and the host its blocks of the file: some 60
    // bytes. The reservation goes back at once; it only tells whether the memory is there.
    constexpr size_t bytesPerChannelAndSample = 64;
    // At least two channels, and at least one sample, enter the estimate. Example: stereo with a
    // largest block of 4096 gives 2 × 4096 × 64 = 524288 bytes.
    const auto numChannels = (size_t) juce::jmax (2, instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());
    const auto bytes = numChannels * (size_t) juce::jmax (1, preparedBlock, largestBlock) * bytesPerChannelAndSample;
    void* volatile reservation = std::malloc (bytes);
    const bool available = reservation != nullptr;
    std::free (reservation);

    if (available)
    {
        try
        {
            // A bad_alloc thrown while preparing ends in the same error as a failed reservation.
            instance.prepareToPlay (sampleRate, preparedBlock);
            return true;
        }
        catch (const std::bad_alloc&)
        {
        }
    }

    error = "cannot allocate what processing in blocks of " + juce::String (juce::jmax (preparedBlock, largestBlock)) + " samples takes (" + juce::String ((double) bytes / (1024.0 * 1024.0), 0) + " MB); choose a smaller block";
    return false;
}

// An empty block comes back when neither extension is offered, when the preset has no "Comp"
// chunk, or when the VST2 chunk is null or empty.
juce::MemoryBlock getPluginState (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock state;
    FormatAccess access;
    access.run = [&]
    {
        if (access.vst3 != nullptr)
        {
            if (findPresetChunk (access.vst3->getPreset(), "Comp", state))
                stripWrapperTrailer (state);
        }
        else if (access.effect != nullptr)
        {
            void* chunk = nullptr;
            const auto size = access.effect->dispatcher (access.effect, effGetChunk, 0, 0, &chunk, 0.0f);

            // The chunk stays the plug-in's; it is copied into state at once.
            if (chunk != nullptr && size > 0)
                state.replaceAll (chunk, (size_t) size);
        }
    };
    instance.getExtensions (access);
    return state;
}

// VST3 reports setPreset's own result. The VST2 branch reports true once it has called the
// plug-in, since the dispatcher's return is not read.
bool setPluginState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state)
{
    bool done = false;
    FormatAccess access;
    access.run = [&]
    {
        if (access.vst3 != nullptr)
        {
            done = access.vst3->setPreset (makePreset (access.vst3->getPreset(), state));
        }
        else if (access.effect != nullptr)
        {
            // The dispatcher takes a non-const pointer, so it is given a copy and never the
            // caller's block.
            auto copy = state;
            access.effect->dispatcher (access.effect, effSetChunk, 0, (VstIntPtr) copy.getSize(), copy.getData(), 0.0f);
            done = true;
        }
    };
    instance.getExtensions (access);
    return done;
}

// Each block wraps the signal's own memory at start, so the plug-in processes in place. The last
// block is shorter: 1000 samples in blocks of 512 run as 512 and 488. The same empty MIDI buffer
// goes with every block.
template <typename Sample>
void process (juce::AudioPluginInstance& instance, juce::AudioBuffer<Sample>& signal, int blockSize, bool bypassed)
{
    juce::MidiBuffer midi;
    const int total = signal.getNumSamples();

    for (int start = 0; start < total; start += blockSize)
    {
        const int length = juce::jmin (blockSize, total - start);
        juce::AudioBuffer<Sample> block (signal.getArrayOfWritePointers(), signal.getNumChannels(), start, length);

        if (bypassed)
            instance.processBlockBypassed (block, midi);
        else
            instance.processBlock (block, midi);
    }
}

// Only a VST2 instance and a two-channel signal get through; anything else returns false without
// touching the signal. A zero-length signal runs no block but still returns true, which lets a
// caller ask whether the call is possible.
bool processIntoOneOutput (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& signal, int blockSize)
{
    bool done = false;
    FormatAccess access;
    access.run = [&]
    {
        if (access.effect == nullptr || signal.getNumChannels() != 2)
            return;

        // One buffer of blockSize samples serves every block, since no block is longer than
        // blockSize.
        std::vector<float> shared ((size_t) blockSize);

        for (int start = 0; start < signal.getNumSamples(); start += blockSize)
        {
            const int length = juce::jmin (blockSize, signal.getNumSamples() - start);
            float* inputs[] = { signal.getWritePointer (0, start), signal.getWritePointer (1, start) };
            float* outputs[] = { shared.data(), shared.data() };
            access.effect->processReplacing (access.effect, inputs, outputs, length);

            // Whatever the plug-in left in the shared buffer is copied into both channels of the
            // signal.
            for (int channel = 0; channel < 2; ++channel)
                signal.copyFrom (channel, start, shared.data(), length);
        }

        done = true;
    };
    instance.getExtensions (access);
    return done;
}

// The template is defined only in this file, so float and double are instantiated here for callers
// in other files.
template void process<float> (juce::AudioPluginInstance&, juce::AudioBuffer<float>&, int, bool);
template void process<double> (juce::AudioPluginInstance&, juce::AudioBuffer<double>&, int, bool);
} // namespace PluginHost
