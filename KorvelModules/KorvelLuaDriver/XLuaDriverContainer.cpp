/*
 * Defines the constructor and destructor out of line, both defaulted.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelLuaDriver/XLuaDriverContainer.h"

XLuaDriverContainer::XLuaDriverContainer() = default;

XLuaDriverContainer::~XLuaDriverContainer() = default;
