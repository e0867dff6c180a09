#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

/**
    One stored value behind an automatable control or a global setting.

    The value is kept twice, as a plain value in the parameter's own unit and as a normalised
    position 0..1. Every consumer that must learn of a change (engine, editor, host) owns one bit
    of the change-bit word and tests and clears it itself, so one write reaches all of them
    without callbacks. The kinds derived from it change the mapping and the texts.

    The message thread writes values and sets change bits while the audio thread reads values
    and clears its own bit, without a common lock: the values and the bit word are atomics and
    the bits change only by atomic read-modify-writes, so no bit set by one thread is lost when
    the other clears its own.
*/
class Parameter
{
public:
    /** Behaviour flags of the flag word. */
    enum Flags : juce::uint32
    {
        noRounding     = 0x1,    ///< roundToDecimals and roundTo return their argument
        notAutomatable = 0x4,    ///< the host object reports it as not automatable
        rateDependent  = 0x8,    ///< re-applied when the sample rate or the quality changes
        noUndo         = 0x10,   ///< changes create no undo entries
        inverted       = 0x20,   ///< the position runs from the maximum (0) to the minimum (1)
        notInPresets   = 0x100,  ///< selecting a preset leaves it unchanged
        urgent         = 0x200,  ///< applied before all others, a meta parameter for the host
        notStored      = 0x400,  ///< settings and preset writers skip it
        resetTogether  = 0x800,  ///< reset together by the product editor's reset command
        hostBypass     = 0x1000  ///< handed to the host as its bypass parameter
    };

    /** Bits of the change-bit word. */
    enum ChangeBits : juce::uint32
    {
        engineChange        = 0x1,      ///< the engine has not applied the value yet
        editorChange        = 0x2,      ///< the editor has not shown the value yet
        hostChange          = 0x4,      ///< the host has not been told yet
        allConsumers        = 0xffff,   ///< every consumer
        rangeChanged        = 0x10000,  ///< range, decimals or default redefined
        visibleRangeChanged = 0x20000,  ///< visible range redefined
        defaultChanged      = 0x40000   ///< default changed
    };

    /** Builds a parameter. The name text holds the long name and, after a "|", the short name;
        an empty id makes the whole name text the id. The special texts ("|"-separated) give the
        texts shown at the minimum, middle and maximum. */
    Parameter (const juce::String& name, const juce::String& id, const juce::String& unit,
               int decimals, const juce::String& specialTexts,
               double minimum, double maximum, double defaultValue, juce::uint32 flags);

    virtual ~Parameter() = default;

    /** The kind's class name. */
    virtual juce::String getTypeName() const;
    /** The long name: the key of the value in every file. (The names of these two accessors are
        the model's own and are kept: getName gives the stored key, getId the display name.) */
    virtual juce::String getName() const;
    /** True when the name text held a short name. */
    virtual bool hasShortName() const;
    /** The part of the name text after the first "|". */
    virtual juce::String getShortName() const;
    /** The display name, the text the host shows (see getName). */
    virtual juce::String getId() const;
    /** The unit text, possibly empty. */
    virtual juce::String getUnit() const;
    /** The flag word. */
    virtual juce::uint32 getFlags() const;

    /** The stored position, clamped to the positions of the visible range. */
    virtual float getNormalisedValue() const;
    /** Stores a position and its plain value and sets the given change bits; without force,
        a write of the values already stored does nothing. */
    virtual void setNormalisedValue (bool force, juce::uint32 changeBits, float value);
    /** The normalised size of a step of 1, 2 or 5 times a power of ten suited to the range. */
    virtual float getNiceStep (bool visible) const;
    /** Rounds to the parameter's decimals (unless flag noRounding). */
    virtual double roundToDecimals (double value) const;
    /** Rounds to the given decimals (unless flag noRounding). */
    virtual double roundTo (int decimals, double value) const;
    /** Number of steps; 0 means continuous. */
    virtual int getNumSteps() const;
    /** Redefines range, decimals and default, keeping either the plain value or the position. */
    virtual void setRangeAndDefault (int decimals, bool keepPlainValue, double minimum, double maximum, double defaultValue);
    /** Narrows the visible sub-range and sets the initial default. */
    virtual void setVisibleRange (int decimals, double visibleMinimum, double visibleMaximum, double initialDefault);
    /** Sets the range and the visible range, nothing else. */
    virtual void setRange (double minimum, double maximum);
    /** Stores a plain value (unclamped) and its position and sets every consumer's bit. */
    virtual void setPlainValue (bool force, double value);
    /** The value the editor shows as a number. */
    virtual double getDisplayValue() const;
    /** floor (display value + 0.5). */
    virtual int getIntValue() const;
    /** Plain value at or above 0.5. */
    virtual bool getBoolValue() const;
    /** The stored plain value clamped to the visible range. */
    virtual double getPlainValue() const;
    virtual bool isAtMin() const;
    virtual bool isAtMax() const;
    virtual bool isAtMinValue (double value) const;
    virtual bool isAtMaxValue (double value) const;
    virtual double getMin() const;
    virtual double getMax() const;
    virtual double getDefault() const;
    /** Sets the default from a position. */
    virtual void setDefaultNormalised (float value);
    /** Sets the default from a plain value. */
    virtual void setDefaultValue (double value);
    virtual int getIntMin() const;
    virtual int getIntMax() const;
    virtual int getIntDefault() const;
    /** The value text of the current value. */
    virtual juce::String getText() const;
    /** The value text of the current value with its unit. */
    virtual juce::String getTextWithUnit() const;
    /** Parses a value text and stores it (clamped to the range) with every consumer's bit;
        false when the text does not parse. */
    virtual bool setFromText (const juce::String& text);
    /** Position to plain value. */
    virtual double toPlain (float normalised) const;
    /** Plain value to position. */
    virtual float toNormalised (double plain) const;
    virtual juce::String getTextForNormalised (float normalised) const;
    virtual juce::String getTextForNormalisedWithUnit (float normalised) const;
    /** The value text without unit (also the file format of the value). */
    virtual juce::String valueToText (double value) const;
    /** The value text with unit. */
    virtual juce::String valueToTextWithUnit (double value) const;
    /** Parses a value text; out starts as the current plain value and keeps it on failure. */
    virtual bool textToValue (const juce::String& text, double& out) const;
    /** Parses text typed by the user (kinds may guess the unit). */
    virtual bool textToValueInteractive (const juce::String& text, double& out) const;
    virtual bool textToNormalised (const juce::String& text, float& out) const;
    virtual bool textToNormalisedInteractive (const juce::String& text, float& out) const;
    /** True when any of the bits is pending. */
    virtual bool isChangeFlagSet (juce::uint32 bits) const;
    /** Clears the bits and returns whether any of them was set. */
    virtual bool testAndClearChangeFlag (juce::uint32 bits);
    /** Sets the bits. */
    virtual void setChangeFlag (juce::uint32 bits);
    /** Fills the snap points with the displayed values of evenly spaced round steps. */
    virtual void buildDefaultSnapPoints();
    /** False for the kinds whose mapping is not linear in the plain value. */
    virtual bool isLinear() const;

    /** The default given at construction (or by setRangeAndDefault / setVisibleRange). */
    double getInitialDefault() const;
    /** Replaces the snap points from a range text (":start:end:step") or a value list. */
    void setSnapPointsFromText (const juce::String& text);
    /** The plain values a slider snaps to. */
    const juce::Array<double>& getSnapPoints() const { return snapPoints; }

    int getDecimals() const { return decimals; }
    double getVisibleMinimum() const { return visibleMinimum; }
    double getVisibleMaximum() const { return visibleMaximum; }
    /** Every token of the special-text argument (the items of a discrete parameter). */
    const juce::StringArray& getSpecialTexts() const { return specialTexts; }

    /** Most snap points a range text may produce. */
    static constexpr int maxSnapPoints = 10000;

protected:
    /** The first rules of the base value text: the special texts of the ends and the middle;
        true with the text set when one of them applies. */
    bool findSpecialText (double value, bool withMiddle, juce::String& text) const;
    /** The special text alone, when the value is at an end that has one. */
    bool findEndText (double value, juce::String& text) const;
    /** Matches the non-empty end (and optionally middle) texts, ignoring case. */
    bool matchSpecialText (const juce::String& text, bool withMiddle, double& out) const;

    /** The text with unit when no unit is shown: the plain text for an empty unit, or the
        special text alone at an end that has one; true with the text set when one applies. */
    bool findTextWithoutUnit (double value, juce::String& text) const;
    /** For typed texts: a number below the range whose thousandfold lies within the range is
        taken as given in the larger unit (seconds, kilohertz). */
    double guessThousandfold (double number) const;

    /** Step of 1, 2 or 5 times a power of ten near the range's span divided into as many units
        of the last decimal as it holds, halved until at most maxUnits; 0 when there is none. */
    static double niceStepSize (double span, int decimals, double maxUnits);

    juce::String typeName;
    juce::String longName;
    juce::String shortName;
    juce::String id;
    juce::String unit;
    double minimum = 0.0;
    double maximum = 1.0;
    double middle = 0.5;
    double defaultValue = 0.0;
    double initialDefault = 0.0;
    double visibleMinimum = 0.0;
    double visibleMaximum = 1.0;
    int decimals = 0;
    juce::StringArray specialTexts;
    juce::String minimumText;
    juce::String maximumText;
    juce::String middleText;
    juce::uint32 flags = 0;
    std::atomic<float> normalisedValue { 0.0f };
    std::atomic<juce::uint32> changeBits { 0 };
    juce::Array<double> snapPoints;
    std::atomic<double> plainValue { 0.0 };

private:
    /** Stores both values and sets the bits, unless force is false and both are unchanged. */
    void storeValues (bool force, double plain, float position, juce::uint32 bits);

    static_assert (std::atomic<double>::is_always_lock_free, "the audio thread reads values without locks");

    JUCE_DECLARE_NON_COPYABLE (Parameter)
};

/** The process-wide sentinel that every lookup outside a list returns: "invalid", range 0..1. */
Parameter& invalidParameter();
