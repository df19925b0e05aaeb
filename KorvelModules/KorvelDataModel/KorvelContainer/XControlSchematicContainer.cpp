/*
 * Reads, orders, compiles and writes the control-logic blocks of a project. Loading narrows from a
 * path to a parsed file to one element, and saving runs the other way through XupdateXML.
 * Validation and compile share xpreCompileSchematic, which sequences the blocks in one table pass
 * or, failing that, step by step, with buffers from pools that live as long as the call. The
 * compile then binds device addresses, fills the netlist data, and stores the highest buffer and
 * the Lua drivers in the members that the save writes out as attributes, so those steps must keep
 * their order.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlSchematicContainer.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLIOModuleComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLSequencePass.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingComponent.h"
#include "KorvelID/XUniqueAudioIOBufferID.h"
#include "KorvelID/XUniqueLogicIOBufferID.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XPrefetch.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelUtility/XXMLUtility.h"
#include <limits>
#include <vector>

const String XControlSchematicContainer::C_allowedXMLNode[1] = { "COMPONENT" };
const String XControlSchematicContainer::C_elementTag ("CTL_SCHEMATIC");
// The tag texts begin with a space and end with an opening quote, so they can be appended straight
// after a previous attribute; the writer adds the value and C_endQuote.
const String XControlSchematicContainer::C_maxIOBufferTag (" MAX_IO_BUF=\"");
const String XControlSchematicContainer::C_installedDriversTag (" INSTALLED_DRIVERS=\"");

namespace
{
    constexpr XLiteralID C_ctlInvalidFileMessage = 2;
    constexpr XLiteralID C_ctlParameterLimitMessage = 65;
    constexpr XLiteralID C_ctlMeterLimitMessage = 66;
    constexpr XLiteralID C_ctlInternalErrorMessage = 71;
    constexpr XLiteralID C_ctlReachedMaximumMessage = 164;

    // The palette the designer shows while a control-logic schematic is edited.
    constexpr auto C_ctlComponentTreeType = (KorvelSelectionPanelTreeItems) 3;

    // How many children ahead a walk over the blocks asks for the next one.
    constexpr int C_ctlChildrenAhead = 8;

    const String C_ctlSaveLogPrefix ("XControlSchematicContainer::XsaveControlSchematicXML: ");
    const String C_ctlLoadLogPrefix ("XControlSchematicContainer::XloadControlSchematicXML: ");

    void xlogControlSchematicError (const String& text)
    {
        XLogger::Xlog (XLogLevelError, text);
    }

    /*  The buffer pools of one validation or compile, installed as the compile environment while
        it lives: the blocks take their buffers from the environment, and no early return may
        leave it pointing at pools that are gone. */
    class XControlLogicCompileEnvironment
    {
    public:
        // The environment receives the addresses of the two members. They are constructed before
        // this body runs and destroyed after the destructor's body, so the installed pointers are
        // valid from the first call to the last.
        XControlLogicCompileEnvironment()     { XCompilableComponent::XinitializeCompileEnvironment (&audio, &logic); }
        ~XControlLogicCompileEnvironment()    { XCompilableComponent::XcleanupCompileEnvironment(); }

    private:
        XUniqueTaldorAudioIOBufferID audio { 0 };
        XUniqueTaldorLogicIOBufferID logic { 0 };

        // A copy would run the cleanup a second time when it died, taking the environment away
        // from the object still in use.
        JUCE_DECLARE_NON_COPYABLE (XControlLogicCompileEnvironment)
    };
}

//==============================================================================
XControlSchematicContainer::XControlSchematicContainer()
{
    // The base gets a bare pointer to the static array, so the count below has to match the
    // array's length; a new tag needs both changed.
    allowedChildTags = C_allowedXMLNode;
    allowedChildTagCount = 1;
    logsSkippedChildElements = true;
    treeType = C_ctlComponentTreeType;
    autoExpandable = true;
}

// Defaulted here and not in the header because the unique_ptr member needs the complete
// XCTLSequencePass to delete it, and the header only forward-declares that class.
XControlSchematicContainer::~XControlSchematicContainer() = default;

// Calls the visitor on the control-logic blocks in child order. Children that have no component,
// or whose component is no such block, such as drawing elements, are passed over without a word.
template <typename Visit>
void XControlSchematicContainer::xforEachBlock (Visit&& visit)
{
    const auto& children = XgetAllChildrenArray();
    // With 10 children, turns 0 and 1 prefetch children 8 and 9 and the later turns prefetch
    // nothing; the bound keeps the unchecked access below inside the array.
    for (int i = 0; i < children.size(); ++i)
    {
        // The children lie scattered over the heap: each is asked for a few turns ahead.
        if (i + C_ctlChildrenAhead < children.size())
            XPrefetch::XprefetchObject (children.getUnchecked (i + C_ctlChildrenAhead), XPrefetch::C_lineSize);
        if (auto* component = children.getUnchecked (i)->XgetComponent())
            if (auto* block = component->XasCTLCompilableComponent())
                visit (*block);
    }
}

template <typename Visit>
void XControlSchematicContainer::xforEachIOBlock (Visit&& visit)
{
    // Narrower than xforEachBlock: it keeps just the blocks that talk to devices, which are the
    // ones able to name protocols and drivers.
    for (auto* child : XgetAllChildrenArray())
        if (auto* block = dynamic_cast<XCTLIOModuleComponent*> (child))
            visit (*block);
}

//==============================================================================
bool XControlSchematicContainer::XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType,
                                                      Array<XBaseObject*>& editors)
{
    // Set before the editor is created, so the caller finds the panel type changed even when the
    // result is false.
    panelType = KorvelEditingPanelControlSchematic;

    auto* editor = XBaseObject::XcreateObject (C_controlSchematicEditorObjectID, owner, static_cast<XBaseObject*> (this));
    if (editor == nullptr)
        return false;

    editors.add (editor);
    return true;
}

bool XControlSchematicContainer::XallowComponentPaste (unsigned int allowedContainerMask)
{
    // One shared bit is enough: a mask of 0x300 is accepted because it contains 0x100, while 0x200
    // is refused.
    return (allowedContainerMask & C_pasteBit) != 0;
}

bool XControlSchematicContainer::xacceptsChildObject (const XBaseObject& child) const
{
    return dynamic_cast<const XCTLCompilableComponent*> (&child) != nullptr || dynamic_cast<const XDrawingComponent*> (&child) != nullptr;
}

void XControlSchematicContainer::XaddChild (XBaseObject* child)
{
    // The controller that runs the logic is a Taldor processor, whatever the block was made for.
    if (auto* block = dynamic_cast<XCTLCompilableComponent*> (child))
        block->XsetDSPDeviceType (KorvelDSPTypeTaldor);

    // The base call comes last, so that by the time the block is part of the document its device
    // type has already been set.
    XDocumentContainer::XaddChild (child);
}

unsigned short XControlSchematicContainer::XgetAssociatedDeviceProjectID()
{
    return C_associatedDeviceProjectID;
}

//==============================================================================
bool XControlSchematicContainer::XloadXMLAttribute (XmlElement* element)
{
    if (! XDocumentContainer::XloadXMLAttribute (element))
        return false;

    // A file without the attribute reads as 0, the same value a new container starts with.
    maxIOBuffer = element->getIntAttribute ("MAX_IO_BUF", 0);

    // Emptied before the attribute is looked at, so loading an element without drivers leaves an
    // empty list and not the previous document's.
    installedLuaDriverIDs.clearQuick();
    const String drivers = element->getStringAttribute ("INSTALLED_DRIVERS");
    // The text splits at white space, so "12 40" gives the IDs 12 and 40, and doubled spaces yield
    // empty tokens that are skipped. Each token is read as 64 bits before the cast, which keeps
    // IDs above 2147483647 intact.
    if (drivers.isNotEmpty())
        for (const auto& token : StringArray::fromTokens (drivers, false))
            if (token.isNotEmpty())
                installedLuaDriverIDs.add ((unsigned int) token.getLargeIntValue());

    return true;
}

bool XControlSchematicContainer::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    if (! XDocumentContainer::XupdateXMLAttribute (stream, second, third))
        return false;

    if (! XXMLUtility::XappendText (stream, C_maxIOBufferTag + String (maxIOBuffer) + C_endQuote))
        return false;

    // With no drivers the attribute is left out altogether; loading treats a missing attribute as
    // an empty list, so the round trip holds.
    if (installedLuaDriverIDs.isEmpty())
        return true;

    StringArray ids;
    for (auto id : installedLuaDriverIDs)
        ids.add (String (id));

    // IDs 12 and 40 come out as INSTALLED_DRIVERS="12 40", the space-separated form that
    // XloadXMLAttribute splits again.
    return XXMLUtility::XappendText (stream, C_installedDriversTag + ids.joinIntoString (" ") + C_endQuote);
}

bool XControlSchematicContainer::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    return XDocumentContainer::XloadPropertyAttributes (list, editing, movable);
}

bool XControlSchematicContainer::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    return XDocumentContainer::XupdatePropertyAttributes (id, value);
}

bool XControlSchematicContainer::XloadXML (XmlElement* element)
{
    return XDocumentContainer::XloadXML (element);
}

bool XControlSchematicContainer::XupdateXML (FileOutputStream* stream, bool withValues, bool second, bool third)
{
    // The opening tag is left without its bracket so that attributes can still follow it. The
    // chain stops at the first failed write, leaving a half-written element in the stream; the
    // file save therefore works on a temporary file.
    return XXMLUtility::XappendText (stream, "\n<" + C_elementTag)
        && XDocumentContainer::XupdateXML (stream, withValues, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementTag + ">");
}

//==============================================================================
bool XControlSchematicContainer::XloadControlSchematicXML (const String& path)
{
    // The type query fills these three, but only its return value matters here.
    String consoleApp, appVersion;
    KorvelOemID oem {};

    // The type is checked before anything is loaded, so a wrong file cannot disturb the current
    // document. This overload warns the user in a message; the File overload it hands over to just
    // logs.
    if (XXMLUtility::XretrieverKorvelXMLType (path, consoleApp, appVersion, oem) == (int) KorvelXMLTypeSchematic)
        return XloadControlSchematicXML (File (path));

    xshowWarningMessage (XLiteral::XgetString (C_ctlInvalidFileMessage));
    return false;
}

bool XControlSchematicContainer::XloadControlSchematicXML (const File& file)
{
    if (! file.existsAsFile())
    {
        xlogControlSchematicError (C_ctlLoadLogPrefix + "Schematic file does not exists!");
        return false;
    }

    String error;
    const auto root = XXMLReader::XparseFile (file, error);
    if (root == nullptr)
    {
        xlogControlSchematicError (C_ctlLoadLogPrefix + "Cannot parse " + file.getFullPathName() + ": " + error);
        return false;
    }

    // Only direct children of the root are searched, so a root that is itself CTL_SCHEMATIC, or an
    // element nested deeper, is not found. The element belongs to the parsed tree, which is why
    // root has to stay in scope until XloadXML returns.
    auto* element = root->getChildByName (C_elementTag);
    if (element == nullptr)
    {
        xlogControlSchematicError (C_ctlLoadLogPrefix + "Schematic Node not found, Invalid XML file!");
        return false;
    }

    return XloadXML (element);
}

bool XControlSchematicContainer::XsaveControlSchematicXML (const String& path, String& hash, bool withValues)
{
    // JUCE's File expects an absolute path and would resolve a relative one against the working
    // directory, so such a path, the empty one included, is refused first. The hash is cleared
    // here because the overload that normally clears it is not reached.
    if (! File::isAbsolutePath (path))
    {
        hash = {};
        xlogControlSchematicError (C_ctlSaveLogPrefix + "Error creating temp file");
        return false;
    }

    return XsaveControlSchematicXML (File (path), hash, withValues);
}

bool XControlSchematicContainer::XsaveControlSchematicXML (const File& file, String& hash, bool withValues)
{
    // Cleared before the first check, so an early return cannot leave a digest of some earlier
    // file in the caller's string.
    hash = {};

    const File folder = file.getParentDirectory();
    // The folder is tested as well as the target, because the temporary file is created in it and
    // needs write access there.
    if (file == File() || file.isDirectory() || ! folder.isDirectory() || ! folder.hasWriteAccess())
    {
        xlogControlSchematicError (C_ctlSaveLogPrefix + "Error creating temp file");
        return false;
    }

    // The temporary file lies beside the target, so the one rename that replaces the target
    // never crosses a file system; a failure at any step leaves the target as it was.
    enum class Stage { header, body, finish } stage = Stage::header;
    // The stage is captured by reference and moved on inside the callback, so after a failure it
    // tells how far the write came. If the callback never ran it still says header; if XupdateXML
    // failed it says body; if the callback succeeded but the write as a whole did not, it says
    // finish.
    const bool written = XXMLUtility::XwriteXMLFile (file, KorvelXMLTypeSchematic, [&] (FileOutputStream& stream)
    {
        stage = Stage::body;
        if (! XupdateXML (&stream, withValues, false, false))
            return false;
        stage = Stage::finish;
        return true;
    });

    if (! written)
    {
        switch (stage)
        {
            case Stage::header: xlogControlSchematicError (C_ctlSaveLogPrefix + "Error writing header"); break;
            case Stage::body:   xlogControlSchematicError (C_ctlSaveLogPrefix + "Error writing schematic XML"); break;
            // The footer, the flush and the rename: the temporary file did not become the target.
            case Stage::finish: xlogControlSchematicError (C_ctlSaveLogPrefix + "Error copying temp file"); break;
        }
        return false;
    }

    // Done only after the file is in place: a failed save must leave the document marked as
    // modified, or the changes could be lost unnoticed.
    XpropagateChildModifiedState (false);
    // The digest is taken from the finished file on disk, so it also covers the header and footer
    // that XwriteXMLFile puts around the schematic.
    hash = XUtility::XgenerateFileHashCode (file);
    return true;
}

//==============================================================================
void XControlSchematicContainer::XclearLocallyInstalledLuaDriverID()
{
    installedLuaDriverIDs.clearQuick();
}

void XControlSchematicContainer::XaddLocallyInstalledLuaDriverID (unsigned int driverID)
{
    installedLuaDriverIDs.addIfNotAlreadyThere (driverID);
}

void XControlSchematicContainer::XgetListOfLocallyInstalledLuaDriverID (Array<KorvelObjectID>& driverIDs)
{
    for (auto id : installedLuaDriverIDs)
        driverIDs.addIfNotAlreadyThere ((KorvelObjectID) id);
}

void XControlSchematicContainer::xupdateLuaDriverInstalledList()
{
    // The drivers are gathered from the blocks into a local list first, and the stored list is
    // then emptied and refilled, so drivers that no block uses any more drop out.
    Array<KorvelObjectID> collected;
    XdetermineLuaDriverProtocol (collected);

    XclearLocallyInstalledLuaDriverID();
    for (auto id : collected)
        XaddLocallyInstalledLuaDriverID ((unsigned int) id);
}

//==============================================================================
bool XControlSchematicContainer::xcheckBlockCount (int64 counted, KorvelResultStatus& status, String& message)
{
    // The blocks count into 16 bits; the count is kept wide beside them, so a schematic of more
    // blocks than that fails here rather than counting round to few and sequencing nothing.
    if (counted <= (int64) std::numeric_limits<uint16>::max())
        return true;

    // 65535 blocks still pass; 65536 is the first count that ends here. The text is appended to
    // the message, so what earlier steps wrote stays.
    xlogControlSchematicError ("XControlSchematicContainer::xpreCompileSchematic: Too many blocks: " + String (counted));
    message << XLiteral::XgetString (C_ctlInternalErrorMessage) << "CTL0004" << "\n";
    status = KorvelResultStatusError;
    return false;
}

bool XControlSchematicContainer::xsequenceStepByStep (const Array<XCTLCompilableComponent*>& blocks,
                                                      Array<XCTLCompilableComponent*>& sequence, uint16& moduleCount,
                                                      uint16& pinCount, uint16& spare, uint16& highestBuffer, int& sequenced,
                                                      bool& buffersGiven, KorvelResultStatus& status, String& message)
{
    // A block without a definition logs and is not counted.
    // Which blocks start the hop walk is asked here too, while each block is at hand: it reads
    // only the block's own definition and points, which the walk does not change.
    int64 counted = 0;
    // Holds the blocks that are sources or have no connected input, which is where the hop walk
    // can begin.
    Array<XCTLCompilableComponent*> starts;
    for (auto* block : blocks)
    {
        const uint16 before = moduleCount;
        block->XcompileInitialization (moduleCount, pinCount);
        // The difference is cut back to 16 bits so that it survives a wrap: when the count goes
        // from 65535 to 0, 0 - 65535 becomes 1, and the wide total still rises by one. A block
        // that was not counted adds 0.
        counted += (uint16) (moduleCount - before);
        if (block->XisSource() || block->XhasNoInputConnection())
            starts.add (block);
    }

    // Must precede the use of moduleCount below: once the 16-bit count has wrapped, the level
    // tables sized from it would be too small.
    if (! xcheckBlockCount (counted, status, message))
        return false;

    // A loop of its own, so that the walk starts only when all blocks have been initialised and
    // the count has been accepted.
    for (auto* block : starts)
        block->XcompileObject();

    // Level by level, each level in child order. The blocks are filed by hop count once, in one
    // array sorted by level (a counting sort, which keeps child order within a level): asking
    // every block at every level made the sequencing grow with blocks times levels, which a long
    // chain makes quadratic. A block whose hop count is outside the levels is never sequenced.
    // Outputs run last, after everything that could change what they send: their hop count is
    // set to the last level as they are counted.
    std::vector<int> levels ((size_t) blocks.size(), 0);
    // Two more entries than there are levels: a block at the last level counts into index
    // moduleCount + 1, and index 0 stays unused by the blocks. For 3 modules the indices run from
    // 0 to 4.
    std::vector<int> levelStart ((size_t) moduleCount + 2, 0);
    for (int i = 0; i < blocks.size(); ++i)
    {
        auto* block = blocks.getUnchecked (i);
        if (block->XisOutput() && ! block->XisFeedback())
            block->XoverwriteComponentOutputHopCount (moduleCount);
        // Read after the overwrite above, so an output is filed under the last level and not under
        // the one the walk gave it.
        const int hop = block->XgetHopCount();
        if (hop >= 1 && hop <= (int) moduleCount)
        {
            // Levels start at 1, so the 0 that the vector was filled with marks a block that is
            // not filed.
            levels[(size_t) i] = hop;
            // Counted one place further on, so that the running sum below turns the counts into
            // the start of each level.
            ++levelStart[(size_t) hop + 1];
        }
    }
    // Take four blocks with hops 1, 2, 1 and 3 and a moduleCount of 4. The counts 0 0 2 1 1 0 sum
    // up to 0 0 2 3 4 4: level 1 fills places 0 and 1, level 2 place 2, level 3 place 3, and level
    // 4 is empty. The last entry is the number of filed blocks.
    for (size_t hop = 1; hop < levelStart.size(); ++hop)
        levelStart[hop] += levelStart[hop - 1];
    std::vector<XCTLCompilableComponent*> byLevel ((size_t) levelStart.back());
    {
        // A copy serves as the write positions, which move on as blocks are placed; levelStart
        // itself must stay unchanged for the loop that reads the levels.
        auto next = levelStart;
        for (int i = 0; i < blocks.size(); ++i)
            if (const int hop = levels[(size_t) i]; hop != 0)
                byLevel[(size_t) next[(size_t) hop]++] = blocks.getUnchecked (i);
    }

    sequence.ensureStorageAllocated (sequence.size() + (int) byLevel.size());
    // The walk ends early once as many blocks are sequenced as were counted. The break below
    // leaves only the inner loop, so buffersGiven is part of this condition to stop the outer one
    // too.
    for (int hop = 1; buffersGiven && hop <= (int) moduleCount && sequenced < (int) moduleCount; ++hop)
        for (int i = levelStart[(size_t) hop]; i < levelStart[(size_t) hop + 1]; ++i)
            if (! byLevel[(size_t) i]->XfillInSequenceArray (hop, sequence, sequenced, spare, highestBuffer))
            {
                buffersGiven = false;
                break;
            }

    // True even when the buffers ran out: that case travels in buffersGiven, and
    // xpreCompileSchematic reports it for both ways of sequencing.
    return true;
}

bool XControlSchematicContainer::xpreCompileSchematic (Array<XCTLCompilableComponent*>& sequence, uint16& moduleCount,
                                                       uint16& pinCount, uint16& spare, uint16& highestBuffer,
                                                       KorvelResultStatus& status, String& message)
{
    moduleCount = 0;
    pinCount = 0;

    // The blocks in child order, found once: every step below walks them, and asking each child
    // for its class at every step cost more than the steps themselves.
    Array<XCTLCompilableComponent*> blocks;
    // The number of children is an upper bound, since drawing elements are children too, so the
    // array does not have to grow while it is filled.
    blocks.ensureStorageAllocated (XgetNumberOfChild());
    xforEachBlock ([&blocks] (XCTLCompilableComponent& block) { blocks.add (&block); });

    highestBuffer = 0;
    int sequenced = 0;
    bool buffersGiven = true;

    // Blocks that all take the common steps are sequenced in one pass over flat tables, which
    // leaves them as the steps would; any other schematic has each step driven on each block.
    if (sequencePass == nullptr)
        sequencePass = std::make_unique<XCTLSequencePass>();
    auto& pass = *sequencePass;
    if (pass.Xread (blocks, moduleCount, pinCount))
    {
        // The array's own size is checked and not moduleCount, which has just 16 bits and could
        // not show the excess.
        if (! xcheckBlockCount (blocks.size(), status, message))
        {
            // The tables are written back on this failure as well, so the blocks do not keep a
            // state that differs from what the tables hold.
            pass.XwriteBack();
            return false;
        }
        pass.XwalkHops (moduleCount);
        buffersGiven = pass.Xsequence (moduleCount, sequence, sequenced, spare, highestBuffer);
        // Comes before buffersGiven is examined, so the blocks receive their results even when the
        // sequencing ran out of buffers.
        pass.XwriteBack();
    }
    else if (! xsequenceStepByStep (blocks, sequence, moduleCount, pinCount, spare, highestBuffer, sequenced, buffersGiven,
                                    status, message))
    {
        // Status and message were already filled by xcheckBlockCount, the one reason for this
        // result.
        return false;
    }

    if (! buffersGiven)
    {
        // The allocator answered its no-buffer number: blocks sharing it would read each
        // other's values, so the logic cannot run.
        xlogControlSchematicError ("XControlSchematicContainer::xpreCompileSchematic: No IO buffer left!");
        message << XLiteral::XgetString (C_ctlInternalErrorMessage) << "CTL0003" << "\n";
        status = KorvelResultStatusError;
        return false;
    }

    // Both figures must agree with the count: with 5 counted blocks and one whose hop count lies
    // outside the levels, 4 are sequenced and the schematic is refused. The size test also means
    // that the caller has to pass in an empty sequence.
    if (sequenced == (int) moduleCount && sequence.size() == (int) moduleCount)
        return true;

    xlogControlSchematicError ("XControlSchematicContainer::xpreCompileSchematic: Invalid Sequence!");
    message << XLiteral::XgetString (C_ctlInternalErrorMessage) << "CTL0002" << "\n";
    status = KorvelResultStatusError;
    return false;
}

bool XControlSchematicContainer::XvalidateSchematic (KorvelResultStatus& status, String& message)
{
    Array<XCTLCompilableComponent*> sequence;
    uint16 moduleCount = 0, pinCount = 0, spare = 0, highestBuffer = 0;

    // Needs a name: an unnamed temporary would be destroyed at the end of this line, before the
    // blocks ask for their buffers. The sequence and the counts are dropped on return.
    const XControlLogicCompileEnvironment environment;
    return xpreCompileSchematic (sequence, moduleCount, pinCount, spare, highestBuffer, status, message);
}

bool XControlSchematicContainer::XcompileSchematic (const String& fileName, XDeviceIDMap& deviceIDs,
                                                    XDeviceIDMap& dspDeviceIDs, XDeviceGenericParameterMap& genericAttributes,
                                                    XDeviceDSPTypeMap&, String& hash, KorvelResultStatus& status,
                                                    String& message)
{
    // The save clears the hash too, but the failures before it would otherwise return with the
    // caller's old value.
    hash = {};

    Array<XCTLCompilableComponent*> sequence;
    uint16 moduleCount = 0, pinCount = 0, spare = 0, highestBuffer = 0;

    const XControlLogicCompileEnvironment environment;
    if (! xpreCompileSchematic (sequence, moduleCount, pinCount, spare, highestBuffer, status, message))
        return false;

    // The addresses are bound before the netlist data and the save, because the file is written
    // with the blocks' values.
    for (auto* block : sequence)
        if (auto* ioBlock = dynamic_cast<XCTLIOModuleComponent*> (block))
            ioBlock->XupdateDSPParameterPhysicalDeviceID (deviceIDs, dspDeviceIDs, genericAttributes);

    // One counter is handed through the whole sequence, so the order of the calls is the compiled
    // order and not the child order.
    int counter = 0;
    for (auto* block : sequence)
    {
        if (! block->XupdateNetlistData (counter))
        {
            xlogControlSchematicError ("XControlSchematicContainer::XsaveCompiledSchematic: Netlist generation error");
            message << "Error generating project controller data" << "\n";
            status = KorvelResultStatusError;
            return false;
        }
    }

    // Both records have to be up to date before the save, since XupdateXMLAttribute writes them
    // into the file. A compile that fails earlier keeps the records of the previous one.
    maxIOBuffer = highestBuffer;
    xupdateLuaDriverInstalledList();

    return XsaveControlSchematicXML (fileName, hash, true);
}

//==============================================================================
bool XControlSchematicContainer::XgenerateNetlistParam (int& parameterCount, int& meterCount, int parameterLimit,
                                                        int meterLimit, XDSPKorvelNetlist* netlist,
                                                        KorvelResultStatus& status, String& message)
{
    // The counts are unsigned 32-bit figures that the caller keeps in its own integers.
    auto parameters = (unsigned int) parameterCount;
    auto meters = (unsigned int) meterCount;

    bool written = true;
    for (auto* child : XgetAllChildrenArray())
        if (auto* block = dynamic_cast<XCTLCompilableComponent*> (child))
            if (! block->XwriteNetlistParam (parameters, meters, netlist))
            {
                written = false;
                break;
            }

    // Handed back before the result is looked at, so the caller also sees how far the counts had
    // come when a block failed.
    parameterCount = (int) parameters;
    meterCount = (int) meters;

    if (written)
        return true;

    // What went wrong is told by the counts: earlier devices' lines in the message stay.
    const String prefix ("XControlSchematicContainer::XgenerateNetlistParam: ");
    // Parameters are judged first, so if both limits are passed only this one is reported. With a
    // limit of 1000, a count of 1001 lands here, while exactly 1000 goes on to the meter test.
    if (parameters > (unsigned int) parameterLimit)
    {
        xlogControlSchematicError (prefix + "Parameter count exceed system limit. Count is:" + String (parameters));
        message << XLiteral::XgetString (C_ctlParameterLimitMessage) << String (parameters) << "\n"
                << XLiteral::XgetString (C_ctlReachedMaximumMessage) << String (parameterLimit) << "\n";
    }
    else if (meters > (unsigned int) meterLimit)
    {
        xlogControlSchematicError (prefix + "Meter count exceed system limit. Count is:" + String (meters));
        message << XLiteral::XgetString (C_ctlMeterLimitMessage) << String (meters) << "\n"
                << XLiteral::XgetString (C_ctlReachedMaximumMessage) << String (meterLimit) << "\n";
    }
    else
    {
        // Reached when a block failed with both counts within their limits, so the counts cannot
        // explain the failure and a general error code is given.
        xlogControlSchematicError (prefix + "Unknown compile error!");
        message << XLiteral::XgetString (C_ctlInternalErrorMessage) << "SCH0006" << "\n";
    }

    status = KorvelResultStatusError;
    return false;
}

void XControlSchematicContainer::XgenerateSortedProcessingModules (Array<XCTLCompilableComponent*>& list)
{
    // addSorted finds each place by binary search, so a list that is not empty on entry must
    // already be in this comparator's order.
    XCTLComponentDynamicIDComparator comparator;
    xforEachBlock ([&] (XCTLCompilableComponent& block) { list.addSorted (comparator, &block); });
}

//==============================================================================
void XControlSchematicContainer::XdetermineGenericProtocol (Array<KorvelObjectID>& protocolIDs)
{
    // The caller's list is passed on from block to block, so a later block can see what the
    // earlier ones have added.
    xforEachIOBlock ([&] (XCTLIOModuleComponent& block) { block.XdetermineGenericProtocol (protocolIDs); });
}

void XControlSchematicContainer::XdetermineGenericProtocol (StringArray& names, Array<KorvelObjectID>& protocolIDs,
                                                            Array<XDeviceGenericParameterID*>& attributeLists)
{
    xforEachIOBlock ([&] (XCTLIOModuleComponent& block) { block.XdetermineGenericProtocol (names, protocolIDs, attributeLists); });
}

void XControlSchematicContainer::XdetermineLuaDriverProtocol (Array<KorvelObjectID>& protocolIDs)
{
    xforEachIOBlock ([&] (XCTLIOModuleComponent& block) { block.XdetermineLuaDriverProtocol (protocolIDs); });
}

void XControlSchematicContainer::XdetermineLuaDriverProtocol (StringArray& names, Array<KorvelObjectID>& protocolIDs,
                                                              Array<XDeviceGenericParameterID*>& attributeLists)
{
    xforEachIOBlock ([&] (XCTLIOModuleComponent& block) { block.XdetermineLuaDriverProtocol (names, protocolIDs, attributeLists); });
}

bool XControlSchematicContainer::XsetCurrentValueFromPhysicalDevice (uint64 deviceID)
{
    // Blocks before the failing one keep the values they have just received; nothing is rolled
    // back. With no blocks in the document the result is true.
    for (auto* child : XgetAllChildrenArray())
        if (auto* block = dynamic_cast<XCTLCompilableComponent*> (child))
            if (! block->XsetCurrentValueFromPhysicalDevice (deviceID))
                return false;

    return true;
}

void XControlSchematicContainer::XupdateUIObjectLuaDriverIDFromDeviceID (const HashMap<short, KorvelObjectID>& driverOfDevice)
{
    xforEachIOBlock ([&] (XCTLIOModuleComponent& block) { block.XupdateUIObjectLuaDriverIDFromDeviceID (driverOfDevice); });
}
