#pragma once

#include "KorvelJuceCoreHeader.h"

// A counted reference to what owns a protocol description (its protocol definition). Whoever
// keeps a description pointer beyond one call keeps this beside it: the description then stays
// alive, unchanged, whatever re-reads of the definitions happen meanwhile. Null for a description
// its user keeps alive by other means (one made on its own, as tests do).
using XGenericProtocolOwner = ReferenceCountedObjectPtr<ReferenceCountedObject>;
