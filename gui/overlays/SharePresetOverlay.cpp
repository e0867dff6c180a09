/*
 * Shows the share dialog for the state code held in code: a read-only code field, an optional
 * preset-name field, and buttons that copy the code or open an e-mail holding it. Editing the name
 * field calls textEditorTextChanged, which rebuilds code through StateCode::withPresetName and
 * refills the code field. The copy button writes code to the given clipboard. The e-mail button
 * hands a mailto URL to the opener passed in, and only if one was given. The layout is a fixed
 * base size multiplied by the scale, and setScale updates the looks and size together.
 */
#include "gui/overlays/SharePresetOverlay.h"

#include "gui/editor/StateCode.h"
#include "gui/editor/WebLinks.h"
#include "gui/overlays/DialogLayout.h"
#include "gui/widgets/SharedFonts.h"

namespace
{
    // The base size is in unscaled units; setSize multiplies it by the current scale.
    constexpr float width = 440.0f;
    constexpr float height = 370.0f;
}

SharePresetOverlay::SharePresetOverlay (StateClipboard& clipboardToUse, std::function<void (const juce::URL&)> urlOpener)
    : clipboard (clipboardToUse), openUrl (std::move (urlOpener))
{
    title = "SHARE PRESET";

    for (juce::Component* child : { static_cast<juce::Component*> (&copyButton), static_cast<juce::Component*> (&emailButton),
                                    static_cast<juce::Component*> (&presetNameField) })
        child->setLookAndFeel (&overlayLookAndFeel);

    // The code field uses its own look, which setScale keeps scaled separately from the shared
    // looks.
    codeField.setLookAndFeel (&codeFieldLookAndFeel);
    codeField.setMultiLine (true, true);
    codeField.setReadOnly (true);
    codeField.setSelectAllWhenFocused (true);

    DialogLayout::setUpNameField (presetNameField);
    presetNameField.setTextToShowWhenEmpty ("Preset Name (optional)", juce::Colour (0xff808080));

    copyButton.addListener (this);
    emailButton.addListener (this);
    // The name field is the only editor listened to, so edits to the read-only code field never
    // reach textEditorTextChanged.
    presetNameField.addListener (this);

    addAndMakeVisible (copyButton);
    addAndMakeVisible (emailButton);
    addAndMakeVisible (codeField);
    addAndMakeVisible (presetNameField);
    setSize (scaled (width), scaled (height));
}

SharePresetOverlay::~SharePresetOverlay()
{
    // Every look set in the constructor, the code field's included, is detached here, so no
    // control keeps a pointer to a look while the members are torn down.
    for (juce::Component* child : { static_cast<juce::Component*> (&copyButton), static_cast<juce::Component*> (&emailButton),
                                    static_cast<juce::Component*> (&presetNameField), static_cast<juce::Component*> (&codeField) })
        child->setLookAndFeel (nullptr);
}

juce::String SharePresetOverlay::buildShareCode() const
{
    return StateCode::withPresetName (code, presetNameField.getText());
}

// For product "X" the subject is "X Preset". The body wraps the code between two marker lines, and
// both subject and body are percent-encoded before they are joined into the query.
juce::URL SharePresetOverlay::buildMailUrl (const juce::String& product, const juce::String& stateCode)
{
    const auto subject = product + " Preset";
    const auto body = "This e-mail contains a " + product + " Preset. To load it, just copy and paste the code below into a "
                    + product + " instance.\n\n-------- copy code below this line --------\n\n" + stateCode
                    + "\n\n-------- copy code above this line --------\n\n\n";
    // Built as text: parsing would re-encode the query in the URL class's own way.
    return juce::URL::createWithoutParsing ("mailto:?subject=" + WebLinks::percentEncode (subject) + "&body=" + WebLinks::percentEncode (body));
}

void SharePresetOverlay::paint (juce::Graphics& g)
{
    paintFrame (g, title);
    // The text lines keep a 15-unit margin on each side.
    const int lineWidth = getWidth() - scaled (30.0f);
    const juce::Colour black (0xff000000);
    drawShadowedText (g, "Copy & paste the following code to share or recall the current plug-in state.",
                      scaled (15.0f), scaled (30.0f), lineWidth, black);
    drawShadowedText (g, "Optional: By specifying a preset name, this code will automatically try to create a user preset (when pasted).",
                      scaled (15.0f), scaled (49.0f), lineWidth, black);
}

void SharePresetOverlay::resized()
{
    WindowOverlay::resized();
    const int w = getWidth();
    const int h = getHeight();
    presetNameField.setBounds (scaled (15.0f), scaled (75.0f), w - scaled (30.0f), scaled (20.0f));
    // The two buttons split the width left over after three 15-unit gaps. At scale 1 and width 440
    // each is (440 - 45) / 2 = 197 wide, and the e-mail button starts at 15 + 197 + 15 = 227.
    const juce::Rectangle<int> copyArea (scaled (15.0f), h - scaled (41.0f), (w - scaled (45.0f)) / 2, scaled (26.0f));
    copyButton.setBounds (copyArea);
    emailButton.setBounds (copyArea.withX (copyArea.getRight() + scaled (15.0f)));
    codeField.setBounds (scaled (12.0f), scaled (104.0f), w - scaled (24.0f), scaled (215.0f));
    // setFont only affects text added later, so applyFontToAllText is needed to rescale the code
    // already shown.
    codeField.setFont (getRegularFont (13.0f * scale));
    codeField.applyFontToAllText (getRegularFont (13.0f * scale));
    codeField.setScrollBarThickness (scaled (8.0f));
}

void SharePresetOverlay::setScale (float newScale)
{
    // A relayout and repaint happen only when the scale really changes, but the looks and the size
    // are updated on every call.
    if (newScale != scale)
    {
        scale = newScale;
        resized();
        repaint();
    }

    scaleLooks (newScale);
    codeFieldLookAndFeel.scale = newScale;
    setSize (scaled (width), scaled (height));
}

void SharePresetOverlay::textEditorTextChanged (juce::TextEditor&)
{
    code = buildShareCode();
    codeField.setText (buildShareCode(), true);
}

void SharePresetOverlay::buttonClicked (juce::Button* button)
{
    if (button == &copyButton)
    {
        // The whole field is highlighted to show what was copied, while the clipboard gets code
        // itself rather than the field's text.
        codeField.setHighlightedRegion ({ 0, codeField.getTotalNumChars() });
        clipboard.copyText (code);
    }
    else if (button == &emailButton && openUrl)
    {
        openUrl (buildMailUrl (productName, code));
    }
}
