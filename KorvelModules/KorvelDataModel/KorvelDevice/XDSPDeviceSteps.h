#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelUtility/XLiteral.h"
#include <limits>
#include <memory>

/*  Steps that every DSP processor device kind takes the same way on its schematic children,
    its design file and the lines of its compile and push messages. */
namespace XDSPDeviceSteps
{
    // Message rows of the compile and push.
    constexpr XLiteralID C_deviceQuoteLiteral = 12;
    constexpr XLiteralID C_notMappedLiteral = 15;
    constexpr XLiteralID C_loadNetlistErrorLiteral = 67;
    constexpr XLiteralID C_noCompiledDataLiteral = 68;
    constexpr XLiteralID C_noDesignLiteral = 69;
    constexpr XLiteralID C_saveDesignErrorLiteral = 70;
    constexpr XLiteralID C_internalErrorLiteral = 71;
    constexpr XLiteralID C_unsupportedModulesLiteral = 125;
    constexpr XLiteralID C_removeModulesLiteral = 126;
    // Message rows of a design import.
    constexpr XLiteralID C_designNotLoadedLiteral = 140;   // "Error loading design from file. Please retry."
    constexpr XLiteralID C_designNotReadLiteral = 260;     // "Error Loading in design for device. Please retry."
    constexpr XLiteralID C_designUnsuitableLiteral = 261;  // "The device design is NOT suitable for this type of device. ..."

    // The row's text, the name and a line end.
    inline void XappendLine (String& message, XLiteralID literal, const String& name)
    {
        message << XLiteral::XgetString (literal) << name << "\n";
    }

    // The "Device "<name>" is NOT mapped ..." line.
    inline void XappendNotMapped (String& message, const String& name)
    {
        message << XLiteral::XgetString (C_deviceQuoteLiteral) << name << XLiteral::XgetString (C_notMappedLiteral) << "\n";
    }

    // The first schematic among the children, or null.
    inline XSchematicContainer* XfirstSchematic (const Array<XBaseObject*>& children)
    {
        for (auto* child : children)
            if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
                return schematic;
        return nullptr;
    }

    // Every child of the device that is a schematic, in child order.
    inline Array<XSchematicContainer*> XschematicsOf (XBaseContainer& device)
    {
        Array<XSchematicContainer*> schematics;
        for (auto* child : device.XgetAllChildrenArray())
            if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
                schematics.add (schematic);
        return schematics;
    }

    // Runs the step on every schematic and stops at the first that fails.
    template <typename Step>
    bool XonEverySchematic (XBaseContainer& device, Step step)
    {
        for (auto* schematic : XschematicsOf (device))
            if (! step (*schematic))
                return false;
        return true;
    }

    // A new schematic made by the factory under the device; null when the factory makes none.
    inline std::unique_ptr<XSchematicContainer> XcreateSchematic (XBaseObject* parent)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, parent, nullptr));
        std::unique_ptr<XSchematicContainer> schematic (dynamic_cast<XSchematicContainer*> (object.get()));
        if (schematic != nullptr)
            object.release();
        return schematic;
    }

    // Reads a whole working file into a buffer that `makeBuffer` gives for its length; false
    // when the file cannot be opened, the buffer cannot be had or the file is not read whole
    // (a short read must never leave a zero-filled tail to be hashed and loaded).
    template <typename MakeBuffer>
    bool XreadWholeFile (const File& file, MakeBuffer&& makeBuffer)
    {
        FileInputStream stream (file);
        if (! stream.openedOk())
            return false;

        const int64 length = stream.getTotalLength();
        if (length <= 0 || length > (int64) std::numeric_limits<int>::max())
            return false;

        auto* buffer = makeBuffer ((unsigned int) length);
        return buffer != nullptr && stream.read (buffer, (int) length) == (int) length;
    }
}
