#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelContainer/XUndoableContainer.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XSchematicViewTestSupport.h"
#include "KorvelUtility/XLogger.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

/*  Pasting 200 copied gain modules into the DSP schematic they were copied from, through the
    editor (fresh objects made and cloned, component IDs given, links rebuilt, one undo group,
    views made), against adding 200 clones made beforehand to the same shown schematic with
    XaddChild, which makes the same views (the baseline, measured alternately in the same run;
    goal: at most 1.5 times). Each round takes the added modules out again outside the timing. */
namespace EditorPasteBenchmark
{
    constexpr int C_pasteModules = 200;
    constexpr int C_pasteColumns = 20;
    constexpr KorvelObjectID C_pasteSchematicID = 130005;
    constexpr KorvelObjectID C_pasteGainID = 5;

    double xpasteSecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    // The schematic editor of the view tests, which can start every paste as the first after a copy.
    class XPasteEditor : public XSchematicViewTest::XSchematicTestEditor
    {
    public:
        using XSchematicTestEditor::XSchematicTestEditor;
        static void xrewindPasteOffset() noexcept    { C_nextPasteOffset = 1; }
    };

    struct XPasteBench
    {
        XPasteBench()
        {
            level = XLogger::C_CurrentLogLevel.load();
            XLogger::C_CurrentLogLevel = XLogLevelNone;
            XGUIConstant::XinitializeConstant();
            XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeController);

            schematic.reset (XBaseObject::XcreateObject (C_pasteSchematicID, nullptr, nullptr));
            container = dynamic_cast<XUndoableContainer*> (schematic.get());
            if (container == nullptr)
                throw std::runtime_error ("no schematic made");
            container->XsetContainerSize (C_pasteColumns * 120 + 200, (C_pasteModules / C_pasteColumns) * 120 + 200);

            for (int m = 0; m < C_pasteModules; ++m)
            {
                auto* made = XBaseObject::XcreateObject (C_pasteGainID, schematic.get(), nullptr);
                auto* module = dynamic_cast<XDSPModuleComponent*> (made);
                if (module == nullptr)
                {
                    delete made;
                    continue;
                }
                module->XsetComponentPosition (20 + (m % C_pasteColumns) * 120, 20 + (m / C_pasteColumns) * 120);
                container->XaddChild (made);
                originals.add (made);
            }
            container->XclearUndoBuffer();

            editor = std::make_unique<XPasteEditor> (container);
            editor->setBounds (0, 0, container->XgetContainerWidth(), container->XgetContainerHeight());
            editor->XinstantiateContainerGUIComponent();

            editor->XguiStartSelectRequestHandler();
            for (auto* module : originals)
                if (auto* view = editor->XgetChildComponent (module->XgetComponentID()))
                    editor->XguiComponentMultipleSelectRequestHandler (view);
            editor->XguiEndSelectRequestHandler();
            selected = editor->XgetNumberOfSelectedComponents();
            editor->XcopySelectedDataModelComponents();

            // Where a paste puts the copies: the clones of the baseline go there too.
            xpaste();
            for (auto* object : xadded())
                if (auto* sizable = dynamic_cast<XSizableComponent*> (object))
                {
                    int x = 0, y = 0, w = 0, h = 0;
                    sizable->XgetComponentDimension (x, y, w, h);
                    pastedPlaces.add ({ x, y });
                }
            pastedPerRound = pastedPlaces.size();
            xreset();
        }

        ~XPasteBench()
        {
            xreset();
            clones.clear();
            editor.reset();
            XBaseEditor::XcleanupEditorSystem();
            schematic.reset();
            XLogger::C_CurrentLogLevel = level;
        }

        void xpaste()
        {
            XPasteEditor::xrewindPasteOffset();
            editor->XpasteSelectedDataModelComponents();
        }

        // The modules made by the copy before, outside the timing, placed where a paste puts them.
        void xprepareClones()
        {
            clones.clear();
            for (int i = 0; i < originals.size() && i < pastedPlaces.size(); ++i)
            {
                auto* made = XBaseObject::XcreateObject (C_pasteGainID, schematic.get(), nullptr);
                auto* component = dynamic_cast<XSizableComponent*> (made);
                if (component == nullptr)
                {
                    delete made;
                    continue;
                }
                if (auto* original = dynamic_cast<XSizableComponent*> (originals[i]))
                    original->XobjectClone (component, true);
                if (auto* connectivity = dynamic_cast<XConnectivityComponent*> (component))
                    connectivity->XdisconnectComponent();
                component->XsetComponentID (0);
                component->XsetComponentPosition (pastedPlaces[i].x, pastedPlaces[i].y);
                clones.add (made);
            }
        }

        void xaddClones()
        {
            for (auto* clone : clones)
                container->XaddChild (clone);
            clones.clearQuick (false);
        }

        Array<XBaseObject*> xadded() const
        {
            Array<XBaseObject*> added;
            for (auto* child : container->XgetAllChildrenArray())
                if (! originals.contains (child))
                    added.add (child);
            return added;
        }

        // Takes every added module out again (deleted) and empties the undo stack.
        void xreset()
        {
            editor->XclearAllComponentSelection();
            container->XclearUndoBuffer();
            container->XdisableUndo();
            for (auto* object : xadded())
                container->XremoveChild (object);
            container->XenableUndo();
        }

        int level = 0;
        std::unique_ptr<XBaseObject> schematic;
        XUndoableContainer* container = nullptr;
        Array<XBaseObject*> originals;
        std::unique_ptr<XPasteEditor> editor;
        Array<Point<int>> pastedPlaces;
        OwnedArray<XBaseObject> clones;
        int selected = 0;
        int pastedPerRound = 0;
    };
}

// Adding 200 clones made beforehand to the shown schematic: the baseline.
static void BM_AddTwoHundredClonesToShownSchematic (benchmark::State& state)
{
    EditorPasteBenchmark::XPasteBench bench;
    for (auto _ : state)
    {
        state.PauseTiming();
        bench.xprepareClones();
        state.ResumeTiming();
        bench.xaddClones();
        state.PauseTiming();
        bench.xreset();
        state.ResumeTiming();
    }
    state.counters["modules"] = (double) bench.pastedPlaces.size();
}
BENCHMARK (BM_AddTwoHundredClonesToShownSchematic)->Unit (benchmark::kMillisecond);

// Pasting 200 copied gain modules through the editor as one undo group. "baseline_ratio" is its
// time over adding 200 clones made beforehand with XaddChild, measured alternately in the same
// run (goal: at most 1.5); "pasted" counts the modules a paste adds, "undo_steps" the steps one
// paste leaves (1).
static void BM_PasteTwoHundredModules (benchmark::State& state)
{
    EditorPasteBenchmark::XPasteBench bench;
    double pasting = 0, baseline = 0;
    int undoSteps = 0, pastedViews = 0, addedViews = 0;
    for (auto _ : state)
    {
        pasting += EditorPasteBenchmark::xpasteSecondsOf ([&] { bench.xpaste(); });
        state.PauseTiming();
        undoSteps = bench.container->XgetUndoStepCount();
        pastedViews = bench.editor->getNumChildComponents();
        bench.xreset();
        bench.xprepareClones();
        baseline += EditorPasteBenchmark::xpasteSecondsOf ([&] { bench.xaddClones(); });
        addedViews = bench.editor->getNumChildComponents();
        bench.xreset();
        state.ResumeTiming();
    }
    state.counters["selected"] = (double) bench.selected;
    state.counters["pasted"] = (double) bench.pastedPerRound;
    state.counters["undo_steps"] = (double) undoSteps;
    state.counters["views_pasted"] = (double) pastedViews;
    state.counters["views_added"] = (double) addedViews;
    state.counters["baseline_ratio"] = baseline > 0 ? pasting / baseline : 0.0;
}
BENCHMARK (BM_PasteTwoHundredModules)->Unit (benchmark::kMillisecond);
