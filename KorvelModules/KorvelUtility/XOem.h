#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelUtility/XLanguage.h"
#include <array>

// The edition the system runs as. 0 is the maker's own edition; 8 means "no edition". The type
// is fixed, so that any number cast from a file is a value of it (and is then checked).
enum KorvelOemID : int
{
    KorvelOemKorvel = 0,
    KorvelOemOrrin = 1,
    KorvelOemQuiller = 2,
    KorvelOemWUB = 3,
    KorvelOemTolbrae = 4,
    KorvelOemBrenaudio = 5,
    KorvelOemPelma = 6,
    KorvelOemHanvel = 7,
    KorvelOemNone = 8
};

// Row IDs of the per-edition tables. Any int may be passed; IDs outside a table give its default.
enum KorvelOemLabelID : int
{
    KorvelOemLabelUSBRecovery = 0,
    KorvelOemLabelBIOSUpdate = 1,
    KorvelOemLabelAdvanceBIOSUpgrade = 2,
    KorvelOemLabelAdvanceRecovery = 3
};

enum KorvelOemLiteralID : int
{
    KorvelOemLiteralControllerName = 0,
    KorvelOemLiteralCopyright = 1,
    KorvelOemLiteralDesignerName = 2,
    KorvelOemLiteralEmpty = 3
};

enum KorvelOemImageID : int
{
    KorvelOemImageLogo = 0
};

enum KorvelOemColorID : int
{
    KorvelOemColorPrimary = 0,
    KorvelOemColorSecondary = 1
};

enum KorvelOemIntValueID : int
{
    KorvelOemIntValueReserved = 0
};

enum KorvelOemDoubleValueID : int
{
    KorvelOemDoubleValueReserved = 0
};

// The current edition, the names of all editions and the constant tables of what differs
// between editions. Static members only.
class XOem
{
public:
    XOem() = delete;

    //==============================================================================
    // The current edition
    static void XsetOem (KorvelOemID id);
    static KorvelOemID XgetOem();
    static KorvelOemID XgetOem (const String& name);
    static const String& XgetOemName();

    static constexpr int C_oemCount = 8;
    static const String C_oemName[C_oemCount];

    //==============================================================================
    // Values of the current edition; an ID outside the table gives the default shown.
    static const String& XgetLabel (KorvelOemLabelID id);         // d_UnknownText
    static const String& XgetString (KorvelOemLiteralID id);      // d_UnknownText
    static const String& XgetImageName (KorvelOemImageID id);     // d_UnknownImage
    static int XgetInt (KorvelOemIntValueID id);                  // 0
    static float XgetDouble (KorvelOemDoubleValueID id);          // 0.0
    static const Colour& XgetColour (KorvelOemColorID id);        // d_UnknownColour

    //==============================================================================
    // Help documents and download lists of a given edition, in the settings' language.
    // An edition outside 0 to 7 reads as edition 0.
    static const String& XgetHelpZipURLName (KorvelOemID edition);
    static const String& XgetHelpLocalFileName (KorvelOemID edition);
    static const String& XgetTaldorHelpLocalFileName (KorvelOemID edition);
    static const String& XgetMorvikHelpLocalFileName (KorvelOemID edition);
    static const String& XgetCabrelonHelpLocalFileName (KorvelOemID edition);
    static String XgetHelpURLFileName (KorvelOemID edition);
    static String XgetTaldorHelpURLFileName (KorvelOemID edition);
    static String XgetMorvikHelpURLFileName (KorvelOemID edition);
    static String XgetCabrelonHelpURLFileName (KorvelOemID edition);

    static const URL& XgetConsoleVersionCheckURL (KorvelOemID edition);
    static const URL& XgetConsoleFirmwareDetailURL (KorvelOemID edition);
    static const URL& XgetConsoleTemplateDetailURL (KorvelOemID edition);
    static const URL& XgetConsoleOfficialLuaDriverDetailURL (KorvelOemID edition);

    //==============================================================================
    // The tables: by row ID, then edition; or by edition, then language.
    static constexpr int C_oemLabelCount = 4;
    static constexpr int C_oemLiteralCount = 4;
    static constexpr int C_oemImageCount = 1;
    static constexpr int C_oemColorCount = 2;
    static constexpr int C_oemIntegerValueCount = 1;
    static constexpr int C_oemDoubleValueCount = 1;

    using XPerLanguage = std::array<String, C_languageCount>;

    static const String C_oemLabel[C_oemLabelCount][C_oemCount];
    static const String C_oemLiteral[C_oemLiteralCount][C_oemCount];
    static const String C_oemImageName[C_oemImageCount][C_oemCount];
    static const Colour C_oemColor[C_oemColorCount][C_oemCount];
    static const int32 C_oemIntegerValue[C_oemIntegerValueCount][C_oemCount];
    static const float C_oemDoubleValue[C_oemDoubleValueCount][C_oemCount];

    static const XPerLanguage C_oemHelpURLZIPName[C_oemCount];
    static const String C_oemHelpURLDirectoryName[C_oemCount];
    static const XPerLanguage C_oemHelpFileLocalName[C_oemCount];
    static const XPerLanguage C_oemMorvikHelpFileLocalName[C_oemCount];
    static const XPerLanguage C_oemCabrelonHelpFileLocalName[C_oemCount];

    static const URL C_oemConsoleVersionCheckURL[C_oemCount];
    static const URL C_oemConsoleFirmwareDetailURL[C_oemCount];
    static const URL C_oemConsoleTemplateDetailURL[C_oemCount];
    static const URL C_oemConsoleLuaDriverDetailURL[C_oemCount];

    static const String d_UnknownText;    // "*** Unknown Text ***"
    static const String d_UnknownImage;   // empty
    static const Colour d_UnknownColour;  // opaque red

private:
    // Written once on the message thread at start-up, read from every thread afterwards.
    static std::atomic<int> C_CurrentOEM;

    JUCE_LEAK_DETECTOR (XOem)
};
