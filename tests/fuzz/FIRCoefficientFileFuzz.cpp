#include "KorvelJuceHeader.h"
#include "KorvelUtility/XUtility.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <cstring>

// A FIR coefficient file as a user may pick it: whatever it holds, the coefficients are read
// within its bytes, and either every one of them lands in the block (4 bytes each, never more
// than the taps allow) or the block is left alone and the error says why.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const TemporaryFile temporary (".txt");
    const File& file = temporary.getFile();
    constexpr int C_taps = 64;

    if (! file.replaceWithData (data, size))
        return 0;

    const char untouched[] = "kept";
    MemoryBlock block (untouched, sizeof (untouched));
    String error;

    if (XUtility::XloadFIRCoefficientFromFile (file, block, C_taps, error))
    {
        xcheck (block.getSize() > 0 && block.getSize() % 4 == 0 && block.getSize() <= 4 * (size_t) C_taps);
        xcheck (block.getSize() <= 4 * size);
    }
    else
    {
        xcheck (error.isNotEmpty());
        xcheck (block.getSize() == sizeof (untouched) && std::memcmp (block.getData(), untouched, sizeof (untouched)) == 0);
    }

    return 0;
}
