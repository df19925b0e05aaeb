#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelUtility/XLanguage.h"

// The look of the controller's own full-screen screens: finger-sized text, white on black fields
// with navy and blue accents. The font is picked once, at construction, for the language of
// that moment; every font of this look names it.
class PalvetLookAndFeel : public LookAndFeel_V3
{
public:
    PalvetLookAndFeel();
    // With the given list as the installed typefaces instead of the computer's.
    explicit PalvetLookAndFeel (const StringArray& installedFontNames);

    const String& XgetCurrentFontName() const { return currentFontName; }

    // Rounded fields and buttons with the bright blue outline; mouse-over and press add nothing.
    void drawButtonBackground (Graphics&, Button&, const Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    Font getTextButtonFont (TextButton&, int buttonHeight) override;
    // A toggle is a rounded field, navy when on and black when off, with its text in the middle.
    void drawToggleButton (Graphics&, ToggleButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawTickBox (Graphics&, Component&, float x, float y, float w, float h, bool ticked, bool isEnabled,
                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawTextEditorOutline (Graphics&, int width, int height, TextEditor&) override;
    // Menu items carry no tick mark: a ticked item looks like any other.
    void drawPopupMenuItem (Graphics&, const Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                            bool isTicked, bool hasSubMenu, const String& text, const String& shortcutKeyText,
                            const Drawable* icon, const Colour* textColour) override;
    Font getPopupMenuFont() override;
    void drawComboBox (Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, ComboBox&) override;
    Font getComboBoxFont (ComboBox&) override;
    // The text keeps one box height of space on each side, for the arrow and its mirror.
    void positionComboBoxText (ComboBox&, Label&) override;
    Font getLabelFont (Label&) override;

    static constexpr uint32 C_outlineColour = 0xff0043ce;
    static constexpr uint32 C_fillColour = 0xff001141;
    static constexpr uint32 C_accentColour = 0xff002d9c;
    static constexpr uint32 C_disabledOutlineColour = 0xff303030;
    static constexpr float C_cornerSize = 10.0f;
    static constexpr float C_outlineThickness = 2.0f;

    // Candidates per language, tried left to right, as for XLookAndFeel: the macOS fonts, then the
    // Debian ones; an empty name is no candidate.
    static constexpr int C_preferredFontCount = 5;
    static const char* const C_preferredFonts[C_languageCount][C_preferredFontCount];

    static constexpr float C_fontHeight = 28.0f;

protected:
    Font xmakeFont (float height) const;

private:
    void xdrawOutline (Graphics&, int width, int height, Colour colour) const;

    String currentFontName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PalvetLookAndFeel)
};

// The touch look with labels 20 pixels high.
class PalvetSmallLabelLookAndFeel : public PalvetLookAndFeel
{
public:
    using PalvetLookAndFeel::PalvetLookAndFeel;
    Font getLabelFont (Label&) override { return xmakeFont (20.0f); }
};

// The touch look with labels 24 pixels high.
class PalvetMediumLabelLookAndFeel : public PalvetLookAndFeel
{
public:
    using PalvetLookAndFeel::PalvetLookAndFeel;
    Font getLabelFont (Label&) override { return xmakeFont (24.0f); }
};

// The touch look with labels 28 pixels high.
class PalvetLargeLabelLookAndFeel : public PalvetLookAndFeel
{
public:
    using PalvetLookAndFeel::PalvetLookAndFeel;
    Font getLabelFont (Label&) override { return xmakeFont (28.0f); }
};
