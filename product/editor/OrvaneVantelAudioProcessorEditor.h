#pragma once

#include "gui/editor/OrvaneEditor.h"
#include "gui/lookandfeel/LookAndFeelBlue.h"
#include "gui/lookandfeel/LookAndFeelCustom.h"
#include "gui/lookandfeel/LookAndFeelGold.h"
#include "gui/lookandfeel/LookAndFeelNakedButton.h"
#include "gui/lookandfeel/LookAndFeelSmallSlider.h"
#include "gui/lookandfeel/LookAndFeelTextNakedSlider.h"
#include "gui/lookandfeel/LookAndFeelTextSlider.h"
#include "product/editor/ClipperControls.h"
#include "product/editor/CompressorControls.h"
#include "product/editor/GainReductionControls.h"
#include "product/editor/HfLimiterControls.h"
#include "product/editor/MeterSectionControls.h"
#include "product/editor/OutputControls.h"
#include "product/editor/PanelWidgets.h"
#include "product/editor/PeakLimiterControls.h"
#include "product/editor/ToolbarRowControls.h"

#include <array>
#include <vector>

class OrvaneVantelAudioProcessor;
class Parameter;

/**
    The limiter's editor: the framework editor with the product's six panels (compressor, peak
    limiter, HF limiter, clipper, meter section, output section), every control bound to its
    parameter, the meters fed from the processor's data interface, and three controls in the
    toolbar row. Panels are indexed by module id.
*/
class OrvaneVantelAudioProcessorEditor : public OrvaneEditor,
                                         public MeterBackground::Listener,
                                         public GRMeter::Listener
{
public:
    /** Module ids, which are also the panel indices. */
    enum ModuleId
    {
        compressorModule = 0,
        peakLimiterModule = 1,
        hfLimiterModule = 2,
        clipperModule = 3,
        meterModule = 4,
        outputModule = 5,
        numModules = 6
    };

    /** The number of gain-reduction groups: the four dynamics modules and the output. */
    static constexpr int numGainGroups = GainReductionControls::numGainGroups;

    explicit OrvaneVantelAudioProcessorEditor (OrvaneVantelAudioProcessor& processor);
    ~OrvaneVantelAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void tick() override;

    void sliderDragEnded (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    void setScale (float newScale) override;
    void applyScale() override;

    /** Dims the controls that have no effect now (module off, bypass, mono input, ...). */
    void refreshProcessingState() override;

    /** The toolbar's help regions, then one per control the user can see now, module by module,
        with the grab strip of every shown dynamics module. */
    void registerHelpRegions (DynamicHelpOverlay& overlay) override;
    /** The help document of the product's controls, as embedded. */
    juce::String getProductHelpDocument() const override;

    void meterModeChanged (MeterBackground* background) override;
    void meterAltClicked (MeterBackground* background) override;
    void grMeterOverloaded (GRMeter* meter) override;

    /** The editor's size for the current scale and the shown panels. */
    juce::Rectangle<int> computeEditorSize() const override;
    /** From the "Modules" button to the help button: where the product's toolbar row lies. */
    int productToolbarWidth() const override;

    /** The mouse position in screen coordinates for the meters' hit tests; tests replace it. */
    std::function<juce::Point<int>()> mousePosition = []
    { return juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt(); };

    //==============================================================================================
    // Module drag and drop

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    /** The grab strip of a dynamics panel in editor coordinates: the panel's width across the
        bottom 40 pixels (at 1.0) of the editor, where a press picks the module up. */
    juce::Rectangle<int> grabStripBounds (const ModuleComponent& panel) const;

    /** Changes `moduleOrder` to the ordering newIndex. Unless Alt is held, the modules' gains and
        the HF limiter's thresholds are rewritten so that every module meets the signal at the
        level it did before; all of it is one undoable change that the host hears of. */
    void applyModuleOrder (int newIndex);

    /** The module at each of the four movable places, from the integer value of `moduleOrder`
        (a value above 23 lays out the first order). */
    std::array<int, 4> currentModuleOrder() const;

    //==============================================================================================
    // Looks
    LookAndFeelCustom customLookAndFeel;
    LookAndFeelBlue blueLookAndFeel;
    LookAndFeelGold goldLookAndFeel;
    LookAndFeelNakedButton nakedButtonLookAndFeel;
    LookAndFeelTextNakedSlider textNakedSliderLookAndFeel;
    LookAndFeelSmallSlider smallSliderLookAndFeel;
    LookAndFeelTextSlider textSliderLookAndFeel;

    // Captions, drag markers, panels, visibility band
    juce::OwnedArray<ControlLabel> controlLabels;
    DragAndDropMarkers dragAndDropMarkers;
    std::array<ModuleComponent, numModules> modulePanels;
    ModuleVisibilityOverlay moduleVisibilityOverlay;
    juce::ToggleButton compVisibleButton, peakLimVisibleButton, hfLimVisibleButton, clipperVisibleButton,
                       meterVisibleButton;

    // The panels' controls, one group a panel, then the gain-reduction groups and the toolbar row.
    CompressorControls compressor;
    PeakLimiterControls peakLimiter;
    HfLimiterControls hfLimiter;
    ClipperControls clipper;
    OutputControls outputSection;
    MeterSectionControls meterSection;
    GainReductionControls gainReduction;
    ToolbarRowControls toolbarRow;

    // Meter palette
    struct Palette
    {
        juce::Colour peak, peakDim, over, momentary, shortTerm, integrated, histogram;
    };
    const Palette palette;

    // Drag state and the refresh's frame counter
    bool isDragging = false;                       ///< from the first drag event of a press to its release
    ModuleComponent* dragSourcePanel = nullptr;    ///< the panel whose grab strip was pressed
    ModuleComponent* dragTargetPanel = nullptr;    ///< the last panel under the pointer in the drag
    juce::uint32 frameCounter = 0;

    OrvaneVantelAudioProcessor& vantelProcessor;

private:
    /** The parameter at a `VantelParamIndex`. */
    Parameter& param (int index) const;
    /** The text of each integer value of a parameter, from its minimum to its maximum. */
    juce::StringArray valueTexts (int index) const;
    /** The text of one integer value of a parameter. */
    juce::String valueText (int index, int value) const;

    // Construction steps.
    void setUpSlider (BetterSlider& slider, juce::LookAndFeel& look, const juce::String& name,
                      juce::Slider::SliderStyle style, int parameter, int rulerTicks, ModuleComponent& panel,
                      bool inTable);
    void setUpKnob (BetterSlider& slider, const juce::String& name, int parameter, ModuleComponent& panel, bool large);
    void setUpVuKnob (RotaryVUSlider& slider, const juce::String& name, int parameter, ModuleComponent& panel);
    void setUpValueSlider (BetterSlider& slider, const juce::String& name, int parameter, ModuleComponent& panel,
                           bool inTable = true);
    void setUpSelector (ComboSlider& box, const juce::String& name, int parameter, int initialIndex,
                        ModuleComponent& panel, bool inTable);
    void setUpButton (juce::Button& button, juce::LookAndFeel* look, const juce::String& name,
                      const juce::String& text, bool focus, bool togglesOnClick, juce::Component& parent,
                      int parameter);
    void setUpCaptionLabel (juce::Label& label, const juce::String& text, ModuleComponent& panel);
    void buildCompressor();
    void buildPeakLimiter();
    void buildHfLimiter();
    void buildClipper();
    void buildOutput();
    void buildMeterSection();
    void buildGainReductionGroups();
    void buildToolbarRow();
    void buildCaptions();

    // Layout.
    void layOutDynamicsPanel (int module);
    void layOutOutputPanel();
    void layOutMeterPanel();
    void layOutCaptions();
    void layOutToolbarRow();
    void loadImages();

    /** How a control shows the value of its parameter, and how its handler reads it back. */
    enum class Shown
    {
        sliderValue,    ///< the slider's position; a slider writes its parameter itself
        toggleState,    ///< a toggle button, on for a true value
        itemIndex,      ///< a selector's item at the integer value
        itemId          ///< a selector's item whose id is the integer value + 1
    };

    /** A control bound to one parameter. A second slider shows the same parameter in the
        mid-side view. A row refreshed apart is one whose display follows more than its own
        change bit; the refresh leaves it to its own code and only the handlers read it here. */
    struct ControlRow
    {
        int parameter;
        Shown shown;
        juce::Component* control;
        juce::Component* second = nullptr;
        bool refreshedApart = false;
    };

    /** Every control that shows and writes a parameter of its own, filled at construction by
        each panel's build step. */
    std::vector<ControlRow> controlRows;

    /** Adds a panel's rows to the table; refreshedApart marks them all as refreshed apart. */
    void bindRows (std::initializer_list<ControlRow> rows, bool refreshedApart = false);

    // Refresh.
    bool changed (int index) const;
    void refreshControls (bool& relayout);
    void showValue (const ControlRow& row);
    // Each panel's rows refreshed apart, as refreshControls calls them after the table.
    void refreshCompressor();
    void refreshPeakLimiter();
    void refreshHfLimiter();
    void refreshClipper();
    void refreshToolbarRow();
    void refreshOutputSection();
    void refreshMeterSection();
    void refreshGainReductionScales();
    void refreshSlider (BetterSlider& slider, int parameter);
    /** The stereo mode chooses which of a module's level sliders are shown. A module's switch and
        its mode are refreshed together; a mode change met in the same frame as a switch change is
        taken in the next frame. */
    void refreshStereoMode (int msParameter, StereoModeButton& button, int mode,
                            std::initializer_list<juce::Component*> single,
                            std::initializer_list<juce::Component*> pair);
    void setPanelShown (int module, bool shown, bool& relayout);
    void syncLabel (juce::Component& control);
    void showControl (juce::Component& control, bool visible);
    /** A dry mode shows one of its module's two dry sliders. */
    void refreshDryMixMode (int parameter, juce::Component& dryMix, juce::Component& dryWet);
    void refreshConfigurationView();
    void refreshCeilings();
    void refreshLevelMeterRange();
    void refreshLoudnessScale();
    void refreshLoudnessBox();
    void refreshGainReductionScale (int group, int parameter);
    void refreshPeakBox();
    void feedMeters();
    void syncLabelTo (ControlLabel& label);
    /** True when the mouse is over the component. */
    bool mouseIsOver (juce::Component& c) const;
    void meterFaceClicked();

    // Module drag and drop.
    /** The first visible dynamics panel (in id order) that holds the point, in its grab strip
        when inStrip is set; nullptr when there is none. */
    ModuleComponent* dynamicsPanelAt (juce::Point<int> position, bool inStrip);
    void setStripHovered (ModuleComponent& panel, bool hovered);
    void showInsertionBar (juce::Rectangle<int> bar);
    void clearDragMarkers();
    void requestMeterValues();

    /** Writes a parameter from the editor through the processor's change path. */
    void writeParameter (int index, float normalisedValue);
    void writeParameterInt (int index, int value);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneVantelAudioProcessorEditor)
};

/** Makes the product's processors create this editor and release the editors' shared fonts and
    pictures with their last instance. The plug-in calls it before it creates the first processor. */
void installVantelEditor();
