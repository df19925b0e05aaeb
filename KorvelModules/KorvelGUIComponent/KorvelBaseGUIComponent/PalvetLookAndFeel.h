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

    const String& XgetCurrentFontName() const { return currentFontName; }

    Font getTextButtonFont (TextButton&, int buttonHeight) override;
    Font getPopupMenuFont() override;
    Font getComboBoxFont (ComboBox&) override;
    Font getLabelFont (Label&) override;

    // Candidates per language, tried left to right, as for XLookAndFeel: the macOS fonts, then the
    // Debian ones; an empty name is no candidate.
    static constexpr int C_preferredFontCount = 5;
    static const char* const C_preferredFonts[C_languageCount][C_preferredFontCount];

    static constexpr float C_fontHeight = 28.0f;

protected:
    Font xmakeFont (float height) const;

private:
    String currentFontName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PalvetLookAndFeel)
};

// The touch look with labels 20 pixels high.
class PalvetSmallLabelLookAndFeel : public PalvetLookAndFeel
{
public:
    Font getLabelFont (Label&) override { return xmakeFont (20.0f); }
};

// The touch look with labels 24 pixels high.
class PalvetMediumLabelLookAndFeel : public PalvetLookAndFeel
{
public:
    Font getLabelFont (Label&) override { return xmakeFont (24.0f); }
};

// The touch look with labels 28 pixels high.
class PalvetLargeLabelLookAndFeel : public PalvetLookAndFeel
{
public:
    Font getLabelFont (Label&) override { return xmakeFont (28.0f); }
};
