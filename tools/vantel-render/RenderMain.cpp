// vantel-render: renders a stereo signal through the installed (or a given) plug-in binary, loaded
// through JUCE's hosting code as a host loads it, and prints what a user checks first: reported
// latency, sample peak, true peak and integrated loudness of the input and the output. The output
// is written latency-compensated (aligned with the input), as a host with delay compensation
// plays it. Loudness and true peak come from libebur128, a meter this project did not write.
#include "tools/common/PluginLoader.h"
#include "tools/common/ProgrammeSignal.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#if VANTEL_HAVE_EBUR128
 #include <ebur128.h>
#endif

#include <cmath>
#include <cstdio>
#include <iostream>

namespace
{
using vantel::host::PluginFormatKind;

// Command-line settings; run uses these defaults when a flag is absent.
struct Options
{
    PluginFormatKind format = PluginFormatKind::vst3;
    juce::File plugin;                 // empty: the user's install folder
    juce::String lv2Uri = VANTEL_LV2_URI;
    juce::String preset = "Default";
    juce::File input;                  // empty: the generated programme signal
    // Every path on the command line resolves against the working directory at startup.
    juce::File output { juce::File::getCurrentWorkingDirectory().getChildFile ("vantel-out.wav") };
    juce::File inputCopy;              // where the generated input is written, when set
    // Used only for the generated signal, because a read file brings its own rate.
    double sampleRate = 48000.0;
    double seconds = 8.0;
    // Frames per processBlock call; the last block of a render may be shorter.
    int blockSize = 512;
    juce::StringArray settings;        // "Parameter Name=value text"
};

void printUsage()
{
    std::cout <<
        "usage: vantel-render [--format vst3|lv2] [--plugin <bundle>] [--preset <name>]\n"
        "                     [--in <file.wav> | --seconds <s>] [--write-input <file.wav>]\n"
        "                     [--out <file.wav>] [--rate <Hz>] [--block <frames>]\n"
        "                     [--set \"<Parameter Name>=<value text>\"]...\n"
        "Without --plugin the bundle installed in ~/.vst3 or ~/.lv2 is used.\n";
}

// Fills o from the arguments. Returns false only for --help or -h, and throws std::runtime_error
// on an unknown flag, a missing value, a bad format or out-of-range numbers. A repeated flag
// overwrites the earlier value, except --set, which accumulates.
bool parseArguments (int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        // Consumes the following argument and moves i past it, so the loop does not read that
        // value as a flag.
        auto next = [&]() -> juce::String {
            if (i + 1 >= argc)
                throw std::runtime_error (("missing value after " + arg).toStdString());
            return argv[++i];
        };
        // Relative paths resolve against the working directory; absolute ones are taken as given.
        auto file = [&]() { return juce::File::getCurrentWorkingDirectory().getChildFile (next()); };
        if (arg == "--format")
        {
            const auto f = next().toLowerCase();
            if (f != "vst3" && f != "lv2")
                throw std::runtime_error ("format must be vst3 or lv2");
            o.format = f == "vst3" ? PluginFormatKind::vst3 : PluginFormatKind::lv2;
        }
        else if (arg == "--plugin") o.plugin = file();
        else if (arg == "--preset") o.preset = next();
        else if (arg == "--in") o.input = file();
        else if (arg == "--write-input") o.inputCopy = file();
        else if (arg == "--out") o.output = file();
        else if (arg == "--rate") o.sampleRate = next().getDoubleValue();
        else if (arg == "--seconds") o.seconds = next().getDoubleValue();
        else if (arg == "--block") o.blockSize = next().getIntValue();
        else if (arg == "--set") o.settings.add (next());
        else if (arg == "--help" || arg == "-h") return false;
        else throw std::runtime_error (("unknown argument " + arg).toStdString());
    }
    // Non-numeric text parses to 0 through getDoubleValue and getIntValue, so it fails here as
    // well. The rate has a floor of 8000 Hz, not just zero.
    if (o.sampleRate < 8000.0 || o.blockSize < 1 || o.seconds <= 0.0)
        throw std::runtime_error ("rate, block and seconds must be positive");
    // The default is chosen after the loop, so --format decides between the VST3 and LV2 folders
    // wherever it appears.
    if (o.plugin == juce::File())
    {
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        o.plugin = o.format == PluginFormatKind::vst3 ? home.getChildFile (".vst3/QVZ Vantel.vst3")
                                                       : home.getChildFile (".lv2/QVZ Vantel.lv2");
    }
    return true;
}

/** Level figures of one stereo signal. */
struct Levels
{
    // -HUGE_VAL stands for silence in dB. NaN marks a figure that was not measured, which dbText
    // prints as n/a.
    double samplePeakDb = -HUGE_VAL;
    double truePeakDb = std::nan ("");
    double integratedLufs = std::nan ("");
    // measure clears this when any sample is NaN or infinite.
    bool finite = true;
};

double toDb (double linear)
{
    // Zero maps to -inf instead of a log error; for example, 0.5 gives about -6.02 dB.
    return linear > 0.0 ? 20.0 * std::log10 (linear) : -HUGE_VAL;
}

Levels measure (const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    Levels l;
    float peak = 0.0f;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float v = buffer.getSample (c, i);
            // Non-finite samples are flagged and left out of the peak, so that a single NaN does
            // not hide the level of the rest.
            if (! std::isfinite (v))
                l.finite = false;
            else
                peak = std::max (peak, std::abs (v));
        }
    l.samplePeakDb = toDb (peak);
#if VANTEL_HAVE_EBUR128
    const auto channels = static_cast<unsigned> (buffer.getNumChannels());
    // Asks only for integrated loudness and true peak. A null state leaves both figures at NaN.
    ebur128_state* st = ebur128_init (channels, static_cast<unsigned long> (sampleRate),
                                      EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    if (st != nullptr)
    {
        // libebur128 takes interleaved frames: sample i of channel c lands at i * channels + c, so
        // in stereo frame 3 of the right channel goes to index 7.
        std::vector<float> interleaved (static_cast<size_t> (buffer.getNumSamples()) * channels);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            for (unsigned c = 0; c < channels; ++c)
                interleaved[static_cast<size_t> (i) * channels + c] = buffer.getSample (static_cast<int> (c), i);
        ebur128_add_frames_float (st, interleaved.data(), static_cast<size_t> (buffer.getNumSamples()));
        double loudness = 0.0, truePeak = 0.0, maxTruePeak = 0.0;
        if (ebur128_loudness_global (st, &loudness) == EBUR128_SUCCESS)
            l.integratedLufs = loudness;
        // Keeps the highest linear true peak over the channels. If every channel fails, it stays 0
        // and prints as -inf.
        for (unsigned c = 0; c < channels; ++c)
            if (ebur128_true_peak (st, c, &truePeak) == EBUR128_SUCCESS)
                maxTruePeak = std::max (maxTruePeak, truePeak);
        l.truePeakDb = toDb (maxTruePeak);
        // Frees the state and sets st to null.
        ebur128_destroy (&st);
    }
#else
    juce::ignoreUnused (sampleRate);
#endif
    return l;
}

// NaN prints as n/a, an infinite value prints as -inf, and anything else gets two decimals, for
// example "-6.02 dBFS".
juce::String dbText (double v, const char* unit)
{
    if (std::isnan (v))
        return "n/a";
    if (! std::isfinite (v))
        return juce::String ("-inf ") + unit;
    return juce::String (v, 2) + " " + unit;
}

// Reads any format that registerBasicFormats knows into a two-channel buffer, taking the first two
// channels of wider files. Returns false when the file cannot be opened or holds no samples.
bool readWav (const juce::File& file, juce::AudioBuffer<float>& buffer, double& rate)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr || reader->numChannels < 1 || reader->lengthInSamples <= 0)
        return false;
    buffer.setSize (2, static_cast<int> (reader->lengthInSamples));
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    // A mono file gets its left channel copied to the right, so the stereo render sees the same
    // signal on both sides.
    if (reader->numChannels == 1)
        buffer.copyFrom (1, 0, buffer, 0, 0, buffer.getNumSamples());
    // The file's rate replaces --rate for the rest of the run.
    rate = reader->sampleRate;
    return true;
}

// Writes a 32-bit float WAV. An existing file is deleted first because JUCE's createOutputStream
// appends to an existing file, which would leave old bytes in place.
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double rate)
{
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat wav;
    constexpr int floatBits = 32;  // IEEE float: overs above full scale stay visible
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), rate, static_cast<unsigned> (buffer.getNumChannels()), floatBits, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release();  // the writer owns it now
    return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

// Splits at the first "=", so the value may itself contain "=". Text without "=" becomes a name
// with empty value text. The value is parsed by the parameter's own getValueForText, so it is
// written as the plug-in displays it. Returns false only when no parameter has that name.
bool applySetting (juce::AudioProcessor& plugin, const juce::String& setting)
{
    const auto name = setting.upToFirstOccurrenceOf ("=", false, false).trim();
    const auto text = setting.fromFirstOccurrenceOf ("=", false, false).trim();
    auto* p = vantel::host::findParameter (plugin, name);
    if (p == nullptr)
        return false;
    p->setValueNotifyingHost (p->getValueForText (text));
    return true;
}

// Returns 0 on success, 1 when the output holds non-finite samples, and 2 on any input, load,
// layout, preset, setting or file error. The steps run in order: input, load, preset, settings,
// settle, render, write, then measure and print.
int run (const Options& o)
{
    juce::AudioBuffer<float> input;
    double rate = o.sampleRate;
    // An --in file takes precedence over --seconds.
    if (o.input != juce::File())
    {
        if (! readWav (o.input, input, rate))
        {
            std::cerr << "cannot read " << o.input.getFullPathName() << "\n";
            return 2;
        }
    }
    else
    {
        input = vantel::host::makeProgrammeSignal (rate, o.seconds);
    }

    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();
    juce::String error;
    auto plugin = vantel::host::loadPlugin (formats, o.format, o.plugin, o.lv2Uri, rate, o.blockSize, error);
    if (plugin == nullptr)
    {
        std::cerr << "cannot load the plug-in: " << error << "\n";
        return 2;
    }
    if (! vantel::host::prepareInstance (*plugin, 2, rate, o.blockSize))
    {
        std::cerr << "the plug-in refuses a stereo layout\n";
        return 2;
    }
    // A negative value means no preset has that name.
    const int program = vantel::host::findProgram (*plugin, o.preset);
    if (program < 0)
    {
        std::cerr << "no preset named \"" << o.preset << "\"\n";
        return 2;
    }
    // The preset goes in before the --set settings, so those settings override its values.
    plugin->setCurrentProgram (program);
    for (const auto& s : o.settings)
        if (! applySetting (*plugin, s))
        {
            std::cerr << "no parameter for \"" << s << "\"\n";
            return 2;
        }
    // Settings reach the plug-in with the next block (LV2) and a quality change may change the
    // latency, which a VST3 host learns through its message thread and takes at the next
    // preparation: run a silent block, let the messages through and prepare again.
    juce::AudioBuffer<float> silence (2, o.blockSize);
    juce::MidiBuffer midi;
    silence.clear();
    plugin->processBlock (silence, midi);
    // Lets queued messages run for up to 50 ms.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    plugin->releaseResources();
    // Preparing again makes the plug-in report the latency of its final settings.
    plugin->prepareToPlay (rate, o.blockSize);
    silence.clear();
    plugin->processBlock (silence, midi);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    // Read only after the second block and dispatch, once the latency for the final settings is in
    // place.
    const int latency = plugin->getLatencySamples();

    // Render the input followed by `latency` frames of silence, then drop the first `latency`
    // frames of the output, so the written file lines up with the input.
    const int frames = input.getNumSamples();
    // Example: 48000 input frames with latency 64 give a total of 48064, which is 94 blocks of
    // 512, the last one 448 frames.
    const int total = frames + latency;
    juce::AudioBuffer<float> rendered (2, total);
    juce::AudioBuffer<float> block (2, o.blockSize);
    for (int pos = 0; pos < total; pos += o.blockSize)
    {
        const int n = std::min (o.blockSize, total - pos);
        // Shrinks only the last block. The true avoids reallocating, and the clear below zeroes
        // whatever the input does not fill.
        block.setSize (2, n, false, false, true);
        block.clear();
        // Past the end of the input the block stays silent, which feeds the plug-in its latency
        // frames of silence. The block that straddles the end gets only the remaining input
        // frames.
        for (int c = 0; c < 2; ++c)
            if (pos < frames)
                block.copyFrom (c, 0, input, c, pos, std::min (n, frames - pos));
        plugin->processBlock (block, midi);
        for (int c = 0; c < 2; ++c)
            rendered.copyFrom (c, pos, block, c, 0, n);
    }
    plugin->releaseResources();
    // Skips the first latency frames of the render. With a latency of 0 this is a plain copy.
    juce::AudioBuffer<float> output (2, frames);
    for (int c = 0; c < 2; ++c)
        output.copyFrom (c, 0, rendered, c, latency, frames);

    // The generated or read input is written only when asked, at the rate used for the render.
    if (o.inputCopy != juce::File() && ! writeWav (o.inputCopy, input, rate))
    {
        std::cerr << "cannot write " << o.inputCopy.getFullPathName() << "\n";
        return 2;
    }
    if (! writeWav (o.output, output, rate))
    {
        std::cerr << "cannot write " << o.output.getFullPathName() << "\n";
        return 2;
    }

    // Both signals are measured at the render rate after the files are written.
    const Levels in = measure (input, rate);
    const Levels out = measure (output, rate);
    std::printf ("plug-in          %s (%s) from %s\n", plugin->getName().toRawUTF8(),
                 vantel::host::formatName (o.format).toRawUTF8(), o.plugin.getFullPathName().toRawUTF8());
    std::printf ("preset           %s\n", o.preset.toRawUTF8());
    for (const auto& s : o.settings)
        std::printf ("setting          %s\n", s.toRawUTF8());
    std::printf ("signal           %.2f s, %.0f Hz, stereo, blocks of %d frames\n",
                 frames / rate, rate, o.blockSize);
    std::printf ("latency          %d samples (%.2f ms), compensated in the output file\n",
                 latency, 1000.0 * latency / rate);
    std::printf ("                 %-16s %-16s\n", "input", "output");
    std::printf ("sample peak      %-16s %-16s\n", dbText (in.samplePeakDb, "dBFS").toRawUTF8(),
                 dbText (out.samplePeakDb, "dBFS").toRawUTF8());
    std::printf ("true peak        %-16s %-16s\n", dbText (in.truePeakDb, "dBTP").toRawUTF8(),
                 dbText (out.truePeakDb, "dBTP").toRawUTF8());
    std::printf ("integrated       %-16s %-16s\n", dbText (in.integratedLufs, "LUFS").toRawUTF8(),
                 dbText (out.integratedLufs, "LUFS").toRawUTF8());
    std::printf ("output           %s\n", o.output.getFullPathName().toRawUTF8());
    // Only non-finite output fails the run. The files are already written, so the bad output can
    // be inspected.
    if (! out.finite)
    {
        std::printf ("FAIL: the output holds NaN or infinite samples\n");
        return 1;
    }
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    // JUCE stays initialised for the whole run, because hosting the plug-in and message dispatch
    // need it.
    juce::ScopedJuceInitialiser_GUI juce;
    Options options;
    try
    {
        // --help prints the usage and exits with 0.
        if (! parseArguments (argc, argv, options))
        {
            printUsage();
            return 0;
        }
        return run (options);
    }
    catch (const std::exception& e)
    {
        // Parse errors and errors thrown while loading or rendering print the usage and return 2.
        std::cerr << "vantel-render: " << e.what() << "\n";
        printUsage();
        return 2;
    }
}
