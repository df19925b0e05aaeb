#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceCardTestSupport.h"
#include "KorvelUtility/XFileChooserBox.h"
#include "KorvelUtility/XFileChooserResponder.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

#include <functional>
#include <memory>
#include <vector>

/*  What the tests of the Taldor processor and controller cards add to the device card host: a
    processor model revised to support a CAN bus controller too (no embedded model does),
    controller units of the Palvet series in the test's registry, a scripted file chooser, and
    the settings the cards read, put back afterwards. Message thread only. */
namespace XTaldorCardTest
{
    using namespace XDeviceCardTest;

    constexpr KorvelObjectID C_processorID = 701008;         // "Taldor T8 Processor": scheduler and controller
    constexpr KorvelObjectID C_canProcessorID = 701009;      // the T12, revised to have a CAN bus controller too
    constexpr KorvelObjectID C_wallPlateID = 701023;         // the wall-plate IO kind of processor
    constexpr KorvelObjectID C_controllerID = 701012;        // a Palvet controller: series PALVET50, PALVET55, PALVET80, ...
    constexpr const char* C_unitModelSmall = "PALVET50";     // "Palvet 5\" Controller"
    constexpr const char* C_unitModelLarge = "PALVET80";     // "Palvet 8\" Controller"

    // Answers file choosers with the scripted file (File() cancels) and keeps what it was asked,
    // as "kind|title|folder|pattern".
    class XScriptedChooser : public XFileChooserResponder
    {
    public:
        File XrespondToFileChooser (KorvelFileChooserKind kind, const String& title, const File& folder,
                                    const String& pattern) override
        {
            asked.add (String ((int) kind) + "|" + title + "|" + folder.getFullPathName() + "|" + pattern);
            if (onChoose)
                onChoose();
            return answer;
        }

        File answer;
        StringArray asked;
        // Runs while the chooser is up, before the answer: what its nested loop could have done then.
        std::function<void()> onChoose;
    };

    class XTaldorCardFixture : public XDeviceCardFixture
    {
    protected:
        void SetUp() override
        {
            XDeviceCardFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            StringPairArray can;
            can.set ("CAN", "TRUE");
            ASSERT_TRUE (xreviseDeviceDefinition (C_canProcessorID, can));
            XFileChooserBox::XsetResponder (&chooser);
            savedSuperUser = XSystemSetting::XgetInstance()->SUPER_USER;
            savedBrowseFolder = XSystemSetting::XgetInstance()->lastBrowsedFolder;
            // A project rebuilds its processors' controller lists after loads.
            project->onRegenerateControllers = [this]
            {
                for (auto* child : project->XgetAllChildrenArray())
                    if (auto* processor = dynamic_cast<XTaldorDSPDevice*> (child))
                        processor->XreGenerateAssociatedControlDeviceObject();
            };
        }

        void TearDown() override
        {
            XDeviceCardFixture::TearDown();
            XFileChooserBox::XsetResponder (nullptr);
            XSystemSetting::XgetInstance()->SUPER_USER = savedSuperUser;
            XSystemSetting::XgetInstance()->lastBrowsedFolder = savedBrowseFolder;
        }

        XTaldorDSPDevice& xaddProcessor (const String& name, Rectangle<int> area = { 20, 20, 200, 300 },
                                         KorvelObjectID id = C_processorID)
        {
            return xaddDevice<XTaldorDSPDevice> (id, area, name);
        }

        XTaldorControlDevice& xaddController (const String& name, Rectangle<int> area = { 300, 20, 200, 150 })
        {
            return xaddDevice<XTaldorControlDevice> (C_controllerID, area, name);
        }

        // A Palvet unit of the model in the registry, online or not; registry order is the
        // order of `last` (the last byte of its ID and MAC).
        XPhysicalDevice& xaddUnit (const String& name, const String& model, uint8 last, bool online = true)
        {
            auto* entry = xunits().xaddPalvet (0x02504C000000ull + last, name, model, online);
            if (entry == nullptr)
                throw std::runtime_error ("the registry made no entry for " + name.toStdString());
            return *entry;
        }

        // The card of a device in the editor, of the kind asked for; the test stops without it.
        template <typename Card, typename Device>
        Card& xcardOf (Device& device)
        {
            auto* card = xcard<Card> (device);
            if (card == nullptr)
                throw std::runtime_error ("no card of the kind for " + dynamic_cast<XNamedComponent&> (device).XgetComponentName().toStdString());
            return *card;
        }

        XScriptedChooser chooser;
        bool savedSuperUser = false;
        File savedBrowseFolder;
    };
}
