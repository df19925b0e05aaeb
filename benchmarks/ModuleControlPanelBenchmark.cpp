#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelContainer/XExpandableControlPanelContainer.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlDisplay.h"
#include "KorvelPresentation/KorvelDisplayPanel/XComponentSelectionPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XControlPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XEditorPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XObjectPropertyPanel.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XMessageBoxResponder.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

/*  Opening the control panel of a 16-channel gain module of a schematic shown in an editor panel,
    until the panel's first paint, against the same page made without a panel: a page container
    loaded from the same layout, expanded with the same figures, its display made, built and
    painted at the same size (the baseline, measured alternately in the same run). Goal: at most
    1.3 times the baseline. Panels and pages are deleted outside the timing. */
namespace
{
    constexpr KorvelObjectID C_modulePanelGainID = 5;              // GAIN___0
    constexpr KorvelObjectID C_modulePanelSchematicID = 130005;
    constexpr KorvelObjectID C_modulePanelSchematicEditorID = 220001;
    constexpr KorvelObjectID C_modulePanelPageID = 130021;
    constexpr int C_modulePanelChannels = 16;
    constexpr unsigned short C_modulePanelComponentID = 9;

    double xmodulePanelSecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    // Answers every box at once and counts them: a request that fails shows one.
    class XModulePanelBoxes : public XMessageBoxResponder
    {
    public:
        bool XrespondToMessageBox (KorvelMessageBoxKind, const String&) override
        {
            ++count;
            return true;
        }
        bool XrespondToStringInput (const String&, const String&, String&, bool) override    { ++count; return false; }

        int count = 0;
    };

    struct XModulePanelBench
    {
        XModulePanelBench()
        {
            level = XLogger::C_CurrentLogLevel.load();
            XLogger::C_CurrentLogLevel = XLogLevelNone;
            XGUIConstant::XinitializeConstant();
            XMessageBox::XsetResponder (&boxes);
            // The program's tables in the designer's mode (its own tables empty, as the tests load them).
            if (! XCardTest::xloadLibrariesQuietly (nullptr))
                throw std::runtime_error ("the definition tables did not load");

            schematic.reset (XBaseObject::XcreateObject (C_modulePanelSchematicID, nullptr, nullptr));
            auto* container = dynamic_cast<XSchematicContainer*> (schematic.get());
            if (container == nullptr)
                throw std::runtime_error ("no schematic made");
            container->XsetContainerSize (1000, 800);

            auto* made = XBaseObject::XcreateObject (C_modulePanelGainID, schematic.get(), nullptr);
            module = dynamic_cast<XDSPModuleComponent*> (made);
            if (module == nullptr)
                throw std::runtime_error ("no gain module made");
            module->XsetName ("Gain 16");
            module->XsetComponentPosition (100, 100);
            module->XsetComponentSize (100, 130);
            module->XsetNumberOfInputConnection (C_modulePanelChannels);
            module->XsetNumberOfOutputConnection (C_modulePanelChannels);
            container->XaddChild (made);

            auto* editorObject = XBaseObject::XcreateObject (C_modulePanelSchematicEditorID, nullptr, schematic.get());
            editor = dynamic_cast<XBaseEditor*> (editorObject);
            if (editor == nullptr)
                throw std::runtime_error ("no schematic editor made");
            panel = std::make_unique<XEditorPanel> (nullptr, KorvelTitleBarStandard);
            panel->setBounds (0, 0, 1200, 900);
            panel->XsetEditor (editor);
        }

        ~XModulePanelBench()
        {
            panel.reset();
            XComponentSelectionPanel::XclearInstance();
            XObjectPropertyPanel::XclearInstance();
            XBaseEditor::XcleanupEditorSystem();
            schematic.reset();
            XCardTest::xunloadLibraries();
            XMessageBox::XsetResponder (nullptr);
            XLogger::C_CurrentLogLevel = level;
        }

        // The request as the editor sends it, until the new panel has painted once.
        int xopenPanel()
        {
            panel->XeditDSPParameterRequest (C_modulePanelComponentID, module);
            auto* opened = panel->XgetChildControlPanel (C_modulePanelComponentID);
            if (opened == nullptr)
                return 0;
            const Image shot = opened->createComponentSnapshot (opened->getLocalBounds());
            return shot.getWidth();
        }

        void xclosePanel()
        {
            panel->XdeleteChildControlPanel (C_modulePanelComponentID);
        }

        // The same page without a panel: loaded, expanded alike, its display built and painted at
        // the size the panel shows it.
        int xopenBare()
        {
            bare.reset (XBaseObject::XcreateObject (C_modulePanelPageID, nullptr, nullptr));
            auto* page = dynamic_cast<XExpandableControlPanelContainer*> (bare.get());
            if (page == nullptr || ! page->XloadContainerXMLFromResource ("Korvel_GAIN___0_xml"))
                return 0;
            Array<XCompilableComponent*> modules { module };
            Array<const String*> inputs, outputs;
            module->XgetInputPointLabelList (0, inputs);
            module->XgetOutputPointLabelList (0, outputs);
            page->XexpandMultiChannelControlElements (module->XgetNumberOfInputConnection(), module->XgetNumberOfOutputConnection(),
                                                      module->XgetNumberOfFrequencyBand(), module->XgetModuleChannelOffset(),
                                                      inputs, outputs, module->XgetPhysicalInputConnection(),
                                                      module->XgetPhysicalOutputConnection(), modules);
            bareDisplay.reset (dynamic_cast<XControlDisplay*> (page->XcreateControlDisplay (dynamic_cast<XBaseObject*> (editor))));
            if (bareDisplay == nullptr)
                return 0;
            bareDisplay->XinstantiateContainerGUIComponent();
            int width = 0, height = 0;
            bareDisplay->XupdateGUIPanelSizeFromContainer (width, height);
            controls = bareDisplay->getNumChildComponents();
            const Image shot = bareDisplay->createComponentSnapshot (bareDisplay->getLocalBounds());
            return shot.getWidth();
        }

        void xcloseBare()
        {
            bareDisplay.reset();
            bare.reset();
        }

        int level = 0;
        XModulePanelBoxes boxes;
        std::unique_ptr<XBaseObject> schematic;
        XDSPModuleComponent* module = nullptr;
        XBaseEditor* editor = nullptr;
        std::unique_ptr<XEditorPanel> panel;
        std::unique_ptr<XBaseObject> bare;
        std::unique_ptr<XControlDisplay> bareDisplay;
        int controls = 0;
    };
}

// "baseline_ratio" is the time of the request until the panel's first paint over the bare page's
// (goal: at most 1.3); "controls" counts the views the page shows.
static void BM_OpenModuleControlPanel (benchmark::State& state)
{
    XModulePanelBench bench;
    double panels = 0, baseline = 0;
    int painted = 0;
    for (auto _ : state)
    {
        panels += xmodulePanelSecondsOf ([&] { painted = bench.xopenPanel(); });
        state.PauseTiming();
        bench.xclosePanel();
        baseline += xmodulePanelSecondsOf ([&] { bench.xopenBare(); });
        bench.xcloseBare();
        state.ResumeTiming();
    }
    state.counters["painted_width"] = painted;
    state.counters["controls"] = bench.controls;
    state.counters["boxes"] = bench.boxes.count;
    state.counters["baseline_ratio"] = baseline > 0 ? panels / baseline : 0.0;
}
BENCHMARK (BM_OpenModuleControlPanel)->Unit (benchmark::kMillisecond);
