#include "KorvelJuceGraphicsHeader.h"
#include "KorvelUtility/XOem.h"
#include "KorvelUtility/XSystemSetting.h"

// The defaults come first: the tables below are built after them in this file.
const String XOem::d_UnknownText ("*** Unknown Text ***");
const String XOem::d_UnknownImage;
const Colour XOem::d_UnknownColour (0xffff0000);

const String XOem::C_oemName[XOem::C_oemCount] = {
    "Korvel", "Orrin", "Quiller", "WUB", "Tolbrae", "Brenaudio", "Pelma", "Hanvel"
};

std::atomic<int> XOem::C_CurrentOEM { KorvelOemKorvel };

namespace
{
    // No address of these tables is ever fetched; the hosts are placeholders under a reserved domain.
    const char* const makerHelpDirectory = "http://download.korvel.example/designer/KorvelDesignerHelp/";
    const char* const makerHelpArchive = "http://download.korvel.example/designer/KorvelDesignerHelp/TaldorHelp.zip";
    const char* const orrinHelpDirectory = "https://www.orrin.example/f/5009/";
    const char* const orrinHelpArchive = "http://www.orrin.example/f/5009/greyford-designer-user-guide.zip";
    const char* const makerSoftware = "https://download.korvel.example/designer/Software/";

    XOem::XPerLanguage xinEveryLanguage (const char* text)
    {
        XOem::XPerLanguage cells;
        cells.fill (String (text));
        return cells;
    }

    const String labelUSBRecoveryMaker ("Cabrelon / Jov / Yoq");
    const String labelUSBRecoveryPartner ("Device USB Firmware Recovery");
    const String labelBIOSUpdate ("Taldor System (BIOS) Update");
    const String labelAdvanceBIOSMaker ("Taldor Advance BIOS Upgrade ...");
    const String labelAdvanceBIOSPartner ("Device Advance BIOS Upgrade ...");
    const String labelAdvanceRecovery ("Cabrelon Advance Recovery ...");
    const String copyrightMaker ("\n\nCopyright (C) Korvel. All rights reserved.");

    const Colour red (0xffff0000);
    const Colour green (0xff008000);
    const Colour blue (0xff0000ff);

    int xedition()
    {
        return XOem::XgetOem();
    }

    // An edition number outside the tables reads as the maker's own edition.
    int xcolumn (KorvelOemID edition)
    {
        const int value = static_cast<int> (edition);
        return (value >= 0 && value < XOem::C_oemCount) ? value : static_cast<int> (KorvelOemKorvel);
    }

    // The language column of the help tables, read from the settings at each call; a stored
    // number outside the columns reads English.
    int xlanguage()
    {
        const int value = static_cast<int> (XSystemSetting::XgetInstance()->XgetLanguage());
        return (value >= 0 && value < C_languageCount) ? value : static_cast<int> (XLanguageEnglish);
    }
}

const String XOem::C_oemLabel[XOem::C_oemLabelCount][XOem::C_oemCount] = {
    { labelUSBRecoveryMaker, "GF " + labelUSBRecoveryPartner, labelUSBRecoveryPartner, labelUSBRecoveryPartner,
      labelUSBRecoveryPartner, labelUSBRecoveryPartner, labelUSBRecoveryPartner, labelUSBRecoveryMaker },
    { labelBIOSUpdate, labelBIOSUpdate, labelBIOSUpdate, labelBIOSUpdate,
      labelBIOSUpdate, labelBIOSUpdate, labelBIOSUpdate, labelBIOSUpdate },
    { labelAdvanceBIOSMaker, labelAdvanceBIOSPartner, labelAdvanceBIOSPartner, labelAdvanceBIOSPartner,
      labelAdvanceBIOSPartner, labelAdvanceBIOSPartner, labelAdvanceBIOSPartner, labelAdvanceBIOSMaker },
    { labelAdvanceRecovery, labelAdvanceRecovery, labelAdvanceRecovery, labelAdvanceRecovery,
      labelAdvanceRecovery, labelAdvanceRecovery, labelAdvanceRecovery, labelAdvanceRecovery }
};

const String XOem::C_oemLiteral[XOem::C_oemLiteralCount][XOem::C_oemCount] = {
    { "Palvet", "Greyford Control", "Quiller Control", "WUB Control",
      "Tolbrae Control", "Brenaudio Control", "Pelma Control", "Taldor Control (China)" },
    { copyrightMaker,
      "\n\nCopyright (C) Orrin. All rights reserved.",
      "\n\nCopyright (C) Quiller. All rights reserved.",
      "\n\nCopyright (C) WUB. All rights reserved.",
      "\n\nCopyright (C) Tolbrae. All rights reserved.",
      "\n\nCopyright (C) Brenaudio. All rights reserved.",
      "\n\nCopyright (C) Pelma. All rights reserved.",
      copyrightMaker },
    { "Korvel Zazurazo", "Greyford Zazurazo II", "Quiller Designer", "WUB Designer",
      "Tolbrae Designer", "Brenaudio Designer", "Pelma Console", "Korvel Zazurazo (China)" },
    { "", "", "", "", "", "", "", "" }
};

const String XOem::C_oemImageName[XOem::C_oemImageCount][XOem::C_oemCount] = {
    { "LogoWhiteOnBlack_png", "OrrinLogo_png", "", "", "", "", "", "LogoWhiteOnBlack_png" }
};

const Colour XOem::C_oemColor[XOem::C_oemColorCount][XOem::C_oemCount] = {
    { red, green, blue, blue, red, red, red, red },
    { red, green, blue, blue, red, red, red, red }
};

const int32 XOem::C_oemIntegerValue[XOem::C_oemIntegerValueCount][XOem::C_oemCount] = {
    { 0, 0, 0, 0, 0, 0, 0, 0 }
};

const float XOem::C_oemDoubleValue[XOem::C_oemDoubleValueCount][XOem::C_oemCount] = {
    { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f }
};

const String XOem::C_oemHelpURLDirectoryName[XOem::C_oemCount] = {
    makerHelpDirectory, orrinHelpDirectory, makerHelpDirectory, makerHelpDirectory,
    makerHelpDirectory, makerHelpDirectory, makerHelpDirectory, makerHelpDirectory
};

const XOem::XPerLanguage XOem::C_oemHelpURLZIPName[XOem::C_oemCount] = {
    xinEveryLanguage (makerHelpArchive), xinEveryLanguage (orrinHelpArchive),
    xinEveryLanguage (makerHelpArchive), xinEveryLanguage (makerHelpArchive),
    xinEveryLanguage (makerHelpArchive), xinEveryLanguage (makerHelpArchive),
    xinEveryLanguage (makerHelpArchive), xinEveryLanguage (makerHelpArchive)
};

const XOem::XPerLanguage XOem::C_oemHelpFileLocalName[XOem::C_oemCount] = {
    xinEveryLanguage ("TaldorHelp/TaldorHelp.pdf"), xinEveryLanguage ("greyford-designer-user-guide.pdf"),
    xinEveryLanguage ("TaldorHelp.pdf"), xinEveryLanguage ("TaldorHelp.pdf"),
    xinEveryLanguage ("TaldorHelp.pdf"), xinEveryLanguage ("TaldorHelp.pdf"),
    xinEveryLanguage ("TaldorHelp.pdf"), xinEveryLanguage ("TaldorHelp/TaldorHelp.pdf")
};

const XOem::XPerLanguage XOem::C_oemMorvikHelpFileLocalName[XOem::C_oemCount] = {
    xinEveryLanguage ("MorvikHelp.pdf"), xinEveryLanguage ("MorvikHelp.pdf"),
    xinEveryLanguage ("MorvikHelp.pdf"), xinEveryLanguage ("MorvikHelp.pdf"),
    xinEveryLanguage ("MorvikHelp.pdf"), xinEveryLanguage ("MorvikHelp.pdf"),
    xinEveryLanguage ("MorvikHelp.pdf"), xinEveryLanguage ("MorvikHelp.pdf")
};

const XOem::XPerLanguage XOem::C_oemCabrelonHelpFileLocalName[XOem::C_oemCount] = {
    xinEveryLanguage ("TaldorHelp/CabrelonHelp.pdf"), xinEveryLanguage ("CabrelonHelp.pdf"),
    xinEveryLanguage ("CabrelonHelp.pdf"), xinEveryLanguage ("CabrelonHelp.pdf"),
    xinEveryLanguage ("CabrelonHelp.pdf"), xinEveryLanguage ("CabrelonHelp.pdf"),
    xinEveryLanguage ("CabrelonHelp.pdf"), xinEveryLanguage ("TaldorHelp/CabrelonHelp.pdf")
};

// Only the maker's own editions have download lists; every partner edition's cell is empty.
const URL XOem::C_oemConsoleVersionCheckURL[XOem::C_oemCount] = {
    URL (String (makerSoftware) + "KorvelDesignerVersion.xml"), URL (String()), URL (String()), URL (String()),
    URL (String()), URL (String()), URL (String()), URL (String (makerSoftware) + "KorvelDesignerChinaVersion.xml")
};

const URL XOem::C_oemConsoleFirmwareDetailURL[XOem::C_oemCount] = {
    URL (String (makerSoftware) + "FirmwareVersion.xml"), URL (String()), URL (String()), URL (String()),
    URL (String()), URL (String()), URL (String()), URL (String (makerSoftware) + "FirmwareVersion.xml")
};

const URL XOem::C_oemConsoleTemplateDetailURL[XOem::C_oemCount] = {
    URL (String (makerSoftware) + "DSPTemplateList.xml"), URL (String()), URL (String()), URL (String()),
    URL (String()), URL (String()), URL (String()), URL (String (makerSoftware) + "DSPTemplateList.xml")
};

const URL XOem::C_oemConsoleLuaDriverDetailURL[XOem::C_oemCount] = {
    URL (String (makerSoftware) + "LuaOfficalDriver.xml"), URL (String()), URL (String()), URL (String()),
    URL (String()), URL (String()), URL (String()), URL (String (makerSoftware) + "LuaOfficalDriver.xml")
};

//==============================================================================
void XOem::XsetOem (KorvelOemID id)
{
    const int value = static_cast<int> (id);
    C_CurrentOEM = (value >= 0 && value < C_oemCount) ? value : static_cast<int> (KorvelOemKorvel);
}

KorvelOemID XOem::XgetOem()
{
    return static_cast<KorvelOemID> (C_CurrentOEM.load());
}

KorvelOemID XOem::XgetOem (const String& name)
{
    for (int i = 0; i < C_oemCount; ++i)
        if (C_oemName[i] == name)
            return static_cast<KorvelOemID> (i);
    return KorvelOemNone;
}

const String& XOem::XgetOemName()
{
    return C_oemName[C_CurrentOEM.load()];
}

//==============================================================================
const String& XOem::XgetLabel (KorvelOemLabelID id)
{
    return (id >= 0 && id < C_oemLabelCount) ? C_oemLabel[id][xedition()] : d_UnknownText;
}

const String& XOem::XgetString (KorvelOemLiteralID id)
{
    return (id >= 0 && id < C_oemLiteralCount) ? C_oemLiteral[id][xedition()] : d_UnknownText;
}

const String& XOem::XgetImageName (KorvelOemImageID id)
{
    return (id >= 0 && id < C_oemImageCount) ? C_oemImageName[id][xedition()] : d_UnknownImage;
}

int XOem::XgetInt (KorvelOemIntValueID id)
{
    return (id >= 0 && id < C_oemIntegerValueCount) ? C_oemIntegerValue[id][xedition()] : 0;
}

float XOem::XgetDouble (KorvelOemDoubleValueID id)
{
    return (id >= 0 && id < C_oemDoubleValueCount) ? C_oemDoubleValue[id][xedition()] : 0.0f;
}

const Colour& XOem::XgetColour (KorvelOemColorID id)
{
    return (id >= 0 && id < C_oemColorCount) ? C_oemColor[id][xedition()] : d_UnknownColour;
}

//==============================================================================
const String& XOem::XgetHelpZipURLName (KorvelOemID edition)
{
    return C_oemHelpURLZIPName[xcolumn (edition)][(size_t) xlanguage()];
}

const String& XOem::XgetHelpLocalFileName (KorvelOemID edition)
{
    return C_oemHelpFileLocalName[xcolumn (edition)][(size_t) xlanguage()];
}

const String& XOem::XgetTaldorHelpLocalFileName (KorvelOemID edition)
{
    return XgetHelpLocalFileName (edition);
}

const String& XOem::XgetMorvikHelpLocalFileName (KorvelOemID edition)
{
    return C_oemMorvikHelpFileLocalName[xcolumn (edition)][(size_t) xlanguage()];
}

const String& XOem::XgetCabrelonHelpLocalFileName (KorvelOemID edition)
{
    return C_oemCabrelonHelpFileLocalName[xcolumn (edition)][(size_t) xlanguage()];
}

String XOem::XgetHelpURLFileName (KorvelOemID edition)
{
    return C_oemHelpURLDirectoryName[xcolumn (edition)] + XgetHelpLocalFileName (edition);
}

String XOem::XgetTaldorHelpURLFileName (KorvelOemID edition)
{
    return XgetHelpURLFileName (edition);
}

String XOem::XgetMorvikHelpURLFileName (KorvelOemID edition)
{
    return C_oemHelpURLDirectoryName[xcolumn (edition)] + XgetMorvikHelpLocalFileName (edition);
}

String XOem::XgetCabrelonHelpURLFileName (KorvelOemID edition)
{
    return C_oemHelpURLDirectoryName[xcolumn (edition)] + XgetCabrelonHelpLocalFileName (edition);
}

const URL& XOem::XgetConsoleVersionCheckURL (KorvelOemID edition)
{
    return C_oemConsoleVersionCheckURL[xcolumn (edition)];
}

const URL& XOem::XgetConsoleFirmwareDetailURL (KorvelOemID edition)
{
    return C_oemConsoleFirmwareDetailURL[xcolumn (edition)];
}

const URL& XOem::XgetConsoleTemplateDetailURL (KorvelOemID edition)
{
    return C_oemConsoleTemplateDetailURL[xcolumn (edition)];
}

const URL& XOem::XgetConsoleOfficialLuaDriverDetailURL (KorvelOemID edition)
{
    return C_oemConsoleLuaDriverDetailURL[xcolumn (edition)];
}
