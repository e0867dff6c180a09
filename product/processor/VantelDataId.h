#pragma once

/** The values the product answers through its data interface, by id. The editor requests them
    once per refresh tick and fetches them under the callback lock. */
enum VantelDataId : int
{
    monoProcessing = 0,        ///< bool: channels "Mono", or a mono input found at preparation
    monoBus = 1,               ///< bool: the main input bus was mono at the last call
    hostBypass = 2,            ///< bool: the last processing call came bypassed from the host
    engineLowLatency = 3,      ///< bool: the engine was last prepared at "Low Latency"
    samplePeakLeft = 4,        ///< dB, held sample peak averaged over the hold window
    samplePeakRight = 5,
    samplePeakMaxLeft = 6,     ///< dB, largest sample peak since the peak reset
    samplePeakMaxRight = 7,
    truePeakLeft = 8,          ///< dB, held true peak averaged over the hold window
    truePeakRight = 9,
    truePeakMaxLeft = 10,      ///< dB, largest true peak since the peak reset
    truePeakMaxRight = 11,
    momentaryLoudness = 12,    ///< LUFS, 0.4 s
    momentaryLoudnessMax = 13,
    shortTermLoudness = 14,    ///< LUFS, 3 s
    shortTermLoudnessMax = 15,
    integratedLoudness = 16,   ///< LUFS, gated
    loudnessRange = 17,        ///< [low level LUFS, range LU]; the range negative while provisional
    gainReduction = 18,        ///< 10 values, dB: four modules' two meters, output left and right
    loudnessHistogram = 19,    ///< 91 values, each bin relative to the largest
    outputOver = 20,           ///< bool: either output limiter saw a sample above the ceiling
    moduleDetectorLevels = 21, ///< 4 values, dB: compressor, peak limiter, HF limiter, clipper
    vantelDataIdCount = 22
};

/** The control requests the product answers. */
enum VantelControlRequest : int
{
    resetPeaks = 0,     ///< clears the sample and true peaks, held values and maxima
    resetLoudness = 1   ///< restarts every loudness measurement and histogram
};
