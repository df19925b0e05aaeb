#include "KorvelUtility/XOem.h"
#include "KorvelUtility/XSystemSetting.h"
#include <gtest/gtest.h>
#include <type_traits>

namespace
{
    // Only an enumeration with a fixed underlying type takes an int by list-initialisation; in
    // one without it, a number from a file outside its few values is undefined behaviour.
    template <typename Enum, typename = void>
    struct XhasFixedUnderlyingType : std::false_type {};
    template <typename Enum>
    struct XhasFixedUnderlyingType<Enum, std::void_t<decltype (Enum { 1000 })>> : std::true_type {};
}

TEST (XOem, CurrentEditionAndOutOfRangeIds)
{
    static_assert (XhasFixedUnderlyingType<KorvelOemID>::value, "editions are read from files as any int");

    XOem::XsetOem (KorvelOemHanvel);
    EXPECT_EQ (XOem::XgetOem(), KorvelOemHanvel);
    EXPECT_EQ (XOem::XgetOemName(), "Hanvel");

    for (int id : { 8, 9, 1000, -1 })
    {
        XOem::XsetOem (KorvelOemHanvel);
        XOem::XsetOem (static_cast<KorvelOemID> (id));
        EXPECT_EQ (XOem::XgetOem(), KorvelOemKorvel) << id;
    }
}

TEST (XOem, NameLookupIsExact)
{
    EXPECT_EQ (XOem::XgetOem (String ("WUB")), KorvelOemWUB);
    EXPECT_EQ (XOem::XgetOem (String ("Korvel")), KorvelOemKorvel);
    for (const char* name : { "wub", "Korvel ", "" })
        EXPECT_EQ (XOem::XgetOem (String (name)), KorvelOemNone) << name;
}

namespace
{
    // Every test leaves the maker's own edition current.
    class XOemTables : public ::testing::Test
    {
    protected:
        void TearDown() override { XOem::XsetOem (KorvelOemKorvel); }
    };

    const Colour red (0xffff0000), green (0xff008000), blue (0xff0000ff);
}

TEST_F (XOemTables, MakerEditionValuesAndDefaultsForUnknownIds)
{
    XOem::XsetOem (KorvelOemKorvel);

    EXPECT_EQ (XOem::XgetLabel (KorvelOemLabelUSBRecovery), "Cabrelon / Jov / Yoq");
    EXPECT_EQ (XOem::XgetLabel (KorvelOemLabelBIOSUpdate), "Taldor System (BIOS) Update");
    EXPECT_EQ (XOem::XgetLabel (KorvelOemLabelAdvanceRecovery), "Cabrelon Advance Recovery ...");
    EXPECT_EQ (XOem::XgetString (KorvelOemLiteralControllerName), "Palvet");
    EXPECT_TRUE (XOem::XgetString (KorvelOemLiteralCopyright).startsWith ("\n\n"));
    EXPECT_EQ (XOem::XgetString (KorvelOemLiteralCopyright).substring (2).indexOfChar ('\n'), -1);
    EXPECT_EQ (XOem::XgetString (KorvelOemLiteralDesignerName), "Korvel Zazurazo");
    EXPECT_EQ (XOem::XgetString (KorvelOemLiteralEmpty), "");
    EXPECT_EQ (XOem::XgetImageName (KorvelOemImageLogo), "LogoWhiteOnBlack_png");
    EXPECT_EQ (XOem::XgetColour (KorvelOemColorPrimary), red);

    for (int id : { 4, 5, 1000, -1 })
    {
        EXPECT_EQ (XOem::XgetLabel (static_cast<KorvelOemLabelID> (id)), "*** Unknown Text ***") << id;
        EXPECT_EQ (XOem::XgetString (static_cast<KorvelOemLiteralID> (id)), "*** Unknown Text ***") << id;
    }
    for (int id : { 1, 2, -1 })
    {
        EXPECT_EQ (XOem::XgetImageName (static_cast<KorvelOemImageID> (id)), "") << id;
        EXPECT_EQ (XOem::XgetInt (static_cast<KorvelOemIntValueID> (id)), 0) << id;
        EXPECT_EQ (XOem::XgetDouble (static_cast<KorvelOemDoubleValueID> (id)), 0.0f) << id;
    }
    EXPECT_EQ (XOem::XgetColour (static_cast<KorvelOemColorID> (2)), red);
    EXPECT_EQ (XOem::XgetColour (static_cast<KorvelOemColorID> (2)).getARGB(), 0xffff0000u);
    EXPECT_EQ (XOem::XgetInt (KorvelOemIntValueReserved), 0);
    EXPECT_EQ (XOem::XgetDouble (KorvelOemDoubleValueReserved), 0.0f);
}

TEST_F (XOemTables, ValuesFollowTheCurrentEdition)
{
    const struct
    {
        KorvelOemID edition;
        const char* usbRecovery;
        const char* advanceBIOS;
        const char* controllerName;
        const char* logo;
        Colour colour;
    } rows[] = {
        { KorvelOemKorvel, "Cabrelon / Jov / Yoq", "Taldor Advance BIOS Upgrade ...", "Palvet", "LogoWhiteOnBlack_png", red },
        { KorvelOemOrrin, "GF Device USB Firmware Recovery", "Device Advance BIOS Upgrade ...", "Greyford Control", "OrrinLogo_png", green },
        { KorvelOemQuiller, "Device USB Firmware Recovery", "Device Advance BIOS Upgrade ...", "Quiller Control", "", blue },
        { KorvelOemWUB, "Device USB Firmware Recovery", "Device Advance BIOS Upgrade ...", "WUB Control", "", blue },
        { KorvelOemTolbrae, "Device USB Firmware Recovery", "Device Advance BIOS Upgrade ...", "Tolbrae Control", "", red },
        { KorvelOemBrenaudio, "Device USB Firmware Recovery", "Device Advance BIOS Upgrade ...", "Brenaudio Control", "", red },
        { KorvelOemPelma, "Device USB Firmware Recovery", "Device Advance BIOS Upgrade ...", "Pelma Control", "", red },
        { KorvelOemHanvel, "Cabrelon / Jov / Yoq", "Taldor Advance BIOS Upgrade ...", "Taldor Control (China)", "LogoWhiteOnBlack_png", red },
    };

    for (const auto& row : rows)
    {
        XOem::XsetOem (row.edition);
        EXPECT_EQ (XOem::XgetLabel (KorvelOemLabelUSBRecovery), row.usbRecovery) << row.edition;
        EXPECT_EQ (XOem::XgetLabel (KorvelOemLabelBIOSUpdate), "Taldor System (BIOS) Update") << row.edition;
        EXPECT_EQ (XOem::XgetLabel (KorvelOemLabelAdvanceBIOSUpgrade), row.advanceBIOS) << row.edition;
        EXPECT_EQ (XOem::XgetLabel (KorvelOemLabelAdvanceRecovery), "Cabrelon Advance Recovery ...") << row.edition;
        EXPECT_EQ (XOem::XgetString (KorvelOemLiteralControllerName), row.controllerName) << row.edition;
        EXPECT_TRUE (XOem::XgetString (KorvelOemLiteralCopyright).startsWith ("\n\nCopyright")) << row.edition;
        EXPECT_TRUE (XOem::XgetString (KorvelOemLiteralDesignerName).isNotEmpty()) << row.edition;
        EXPECT_EQ (XOem::XgetString (KorvelOemLiteralEmpty), "") << row.edition;
        EXPECT_EQ (XOem::XgetImageName (KorvelOemImageLogo), row.logo) << row.edition;
        EXPECT_EQ (XOem::XgetColour (KorvelOemColorPrimary), row.colour) << row.edition;
        EXPECT_EQ (XOem::XgetColour (KorvelOemColorSecondary), row.colour) << row.edition;
        EXPECT_EQ (XOem::XgetInt (KorvelOemIntValueReserved), 0) << row.edition;
    }

    XOem::XsetOem (KorvelOemPelma);
    EXPECT_EQ (XOem::XgetString (KorvelOemLiteralDesignerName), "Pelma Console");
    EXPECT_TRUE (XOem::XgetString (KorvelOemLiteralCopyright).contains ("Pelma"));
    XOem::XsetOem (KorvelOemOrrin);
    EXPECT_EQ (XOem::XgetString (KorvelOemLiteralDesignerName), "Greyford Zazurazo II");
    EXPECT_EQ (XOem::XgetColour (KorvelOemColorPrimary).getARGB(), 0xff008000u);
    XOem::XsetOem (KorvelOemHanvel);
    EXPECT_EQ (XOem::XgetString (KorvelOemLiteralDesignerName), "Korvel Zazurazo (China)");
}

TEST_F (XOemTables, HelpDocumentsOfAnEdition)
{
    // The help operations take the edition as an argument, not the current one.
    XOem::XsetOem (KorvelOemWUB);

    const String makerDirectory = XOem::C_oemHelpURLDirectoryName[KorvelOemKorvel];
    const String orrinDirectory = XOem::C_oemHelpURLDirectoryName[KorvelOemOrrin];
    EXPECT_TRUE (makerDirectory.startsWith ("http://"));
    EXPECT_TRUE (makerDirectory.endsWith ("/designer/KorvelDesignerHelp/"));
    EXPECT_TRUE (orrinDirectory.startsWith ("https://"));
    EXPECT_TRUE (orrinDirectory.endsWith ("/f/5009/"));

    EXPECT_EQ (XOem::XgetHelpURLFileName (KorvelOemOrrin), orrinDirectory + "greyford-designer-user-guide.pdf");
    EXPECT_EQ (XOem::XgetTaldorHelpURLFileName (KorvelOemOrrin), orrinDirectory + "greyford-designer-user-guide.pdf");
    EXPECT_EQ (XOem::XgetCabrelonHelpURLFileName (KorvelOemKorvel), makerDirectory + "TaldorHelp/CabrelonHelp.pdf");
    EXPECT_EQ (XOem::XgetMorvikHelpURLFileName (KorvelOemPelma), makerDirectory + "MorvikHelp.pdf");
    EXPECT_EQ (XOem::XgetHelpZipURLName (KorvelOemKorvel), makerDirectory + "TaldorHelp.zip");
    EXPECT_EQ (XOem::XgetHelpZipURLName (KorvelOemOrrin),
               "http://" + URL (orrinDirectory).getDomain() + "/f/5009/greyford-designer-user-guide.zip");

    const struct { KorvelOemID edition; const char* taldor; const char* cabrelon; } rows[] = {
        { KorvelOemKorvel, "TaldorHelp/TaldorHelp.pdf", "TaldorHelp/CabrelonHelp.pdf" },
        { KorvelOemOrrin, "greyford-designer-user-guide.pdf", "CabrelonHelp.pdf" },
        { KorvelOemQuiller, "TaldorHelp.pdf", "CabrelonHelp.pdf" },
        { KorvelOemPelma, "TaldorHelp.pdf", "CabrelonHelp.pdf" },
        { KorvelOemHanvel, "TaldorHelp/TaldorHelp.pdf", "TaldorHelp/CabrelonHelp.pdf" },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (XOem::XgetHelpLocalFileName (row.edition), row.taldor) << row.edition;
        EXPECT_EQ (XOem::XgetTaldorHelpLocalFileName (row.edition), row.taldor) << row.edition;
        EXPECT_EQ (XOem::XgetCabrelonHelpLocalFileName (row.edition), row.cabrelon) << row.edition;
        EXPECT_EQ (XOem::XgetMorvikHelpLocalFileName (row.edition), "MorvikHelp.pdf") << row.edition;
        if (row.edition != KorvelOemOrrin)
            EXPECT_EQ (XOem::C_oemHelpURLDirectoryName[row.edition], makerDirectory) << row.edition;
    }

    // All seven language cells of an edition hold the same text.
    for (int edition = 0; edition < XOem::C_oemCount; ++edition)
        for (int language = 1; language < C_languageCount; ++language)
        {
            EXPECT_EQ (XOem::C_oemHelpFileLocalName[edition][(size_t) language], XOem::C_oemHelpFileLocalName[edition][0]);
            EXPECT_EQ (XOem::C_oemHelpURLZIPName[edition][(size_t) language], XOem::C_oemHelpURLZIPName[edition][0]);
        }

    // An edition outside the tables reads as the maker's own.
    EXPECT_EQ (XOem::XgetHelpURLFileName (KorvelOemNone), XOem::XgetHelpURLFileName (KorvelOemKorvel));
    EXPECT_EQ (XOem::XgetCabrelonHelpLocalFileName (static_cast<KorvelOemID> (-3)), "TaldorHelp/CabrelonHelp.pdf");
}

TEST_F (XOemTables, DownloadListsExistOnlyForTheMakerEditions)
{
    const struct { const URL& (*get) (KorvelOemID); const char* path0; const char* path7; } lists[] = {
        { XOem::XgetConsoleVersionCheckURL, "designer/Software/KorvelDesignerVersion.xml", "designer/Software/KorvelDesignerChinaVersion.xml" },
        { XOem::XgetConsoleFirmwareDetailURL, "designer/Software/FirmwareVersion.xml", "designer/Software/FirmwareVersion.xml" },
        { XOem::XgetConsoleTemplateDetailURL, "designer/Software/DSPTemplateList.xml", "designer/Software/DSPTemplateList.xml" },
        { XOem::XgetConsoleOfficialLuaDriverDetailURL, "designer/Software/LuaOfficalDriver.xml", "designer/Software/LuaOfficalDriver.xml" },
    };

    for (const auto& list : lists)
    {
        const URL& maker = list.get (KorvelOemKorvel);
        const URL& china = list.get (KorvelOemHanvel);
        EXPECT_EQ (maker.getScheme(), "https");
        EXPECT_EQ (maker.getSubPath(), list.path0);
        EXPECT_EQ (china.getScheme(), "https");
        EXPECT_EQ (china.getSubPath(), list.path7);
        // The hosts are placeholders that can never reach a real server.
        EXPECT_TRUE (maker.getDomain().endsWith (".example")) << maker.toString (false);

        for (int edition = KorvelOemOrrin; edition <= KorvelOemPelma; ++edition)
            EXPECT_TRUE (list.get (static_cast<KorvelOemID> (edition)).isEmpty()) << edition;
    }
    EXPECT_TRUE (XOem::XgetConsoleFirmwareDetailURL (KorvelOemWUB).isEmpty());
    EXPECT_TRUE (URL (XOem::C_oemHelpURLDirectoryName[KorvelOemOrrin]).getDomain().endsWith (".example"));
}

TEST_F (XOemTables, HelpDocumentsDoNotChangeWithTheLanguageSetting)
{
    auto* settings = XSystemSetting::XgetInstance();
    const int saved = settings->LANGUAGE;

    settings->LANGUAGE = XLanguageEnglish;
    const String url = XOem::XgetHelpURLFileName (KorvelOemOrrin);
    const String cabrelon = XOem::XgetCabrelonHelpURLFileName (KorvelOemKorvel);
    const String archive = XOem::XgetHelpZipURLName (KorvelOemHanvel);

    // Every language, and a stored number that is no language, reads the same cells.
    for (int language : { 1, 2, 3, 4, 5, 6, 7, -1, 1000 })
    {
        settings->LANGUAGE = language;
        EXPECT_EQ (XOem::XgetHelpURLFileName (KorvelOemOrrin), url) << language;
        EXPECT_EQ (XOem::XgetCabrelonHelpURLFileName (KorvelOemKorvel), cabrelon) << language;
        EXPECT_EQ (XOem::XgetHelpZipURLName (KorvelOemHanvel), archive) << language;
    }

    settings->LANGUAGE = saved;
}
