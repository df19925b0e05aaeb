#include "KorvelJuceHeader.h"
#include "FuzzTargetTable.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Runs every file of the corpus folders (or single files) given on the command line through the
// named fuzz target once, in name order, so that each kept seed is replayed by the ordinary test
// suite:
//
//   korvel_fuzz_replay <target name> <corpus folder or file>...
// The process gets a private HOME, XDG_CONFIG_HOME and TMPDIR, like the test executables, so a
// target never touches the user's data folder.
int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf (stderr, "usage: %s <target name> <corpus folder or file>...\n", argv[0]);
        return 2;
    }

    const KorvelFuzzTarget* target = korvelFuzzTargets;
    while (target->name != nullptr && std::strcmp (target->name, argv[1]) != 0)
        ++target;

    if (target->name == nullptr)
    {
        std::fprintf (stderr, "no such fuzz target: %s\n", argv[1]);
        return 2;
    }

    char pattern[] = "/tmp/palvet-fuzz-XXXXXX";
    const char* root = mkdtemp (pattern);
    if (root == nullptr)
        return 2;

    const String home = String (root) + "/home";
    const String temp = String (root) + "/tmp";
    File (home + "/.config").createDirectory();
    File (temp).createDirectory();
    setenv ("HOME", home.toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", (home + "/.config").toRawUTF8(), 1);
    setenv ("TMPDIR", temp.toRawUTF8(), 1);

    Array<File> inputs;
    for (int index = 2; index < argc; ++index)
    {
        const File given (File::getCurrentWorkingDirectory().getChildFile (argv[index]));

        if (given.isDirectory())
        {
            auto found = given.findChildFiles (File::findFiles, false);
            found.sort();
            inputs.addArray (found);
        }
        else if (given.existsAsFile())
        {
            inputs.add (given);
        }
        else
        {
            std::fprintf (stderr, "no such corpus: %s\n", argv[index]);
            File (root).deleteRecursively();
            return 2;
        }
    }

    if (inputs.isEmpty())
    {
        std::fprintf (stderr, "the corpus is empty\n");
        File (root).deleteRecursively();
        return 2;
    }

    for (const auto& input : inputs)
    {
        MemoryBlock bytes;
        if (! input.loadFileAsData (bytes))
        {
            std::fprintf (stderr, "cannot read %s\n", input.getFullPathName().toRawUTF8());
            File (root).deleteRecursively();
            return 1;
        }

        // A copy of exactly the input's size, so that a read past its end is a real overread.
        std::vector<uint8_t> exact (static_cast<const uint8_t*> (bytes.getData()),
                                    static_cast<const uint8_t*> (bytes.getData()) + bytes.getSize());
        // libFuzzer never hands a null pointer, not even for an empty input.
        static const uint8_t none = 0;
        target->run (exact.empty() ? &none : exact.data(), exact.size());
    }

    std::printf ("replayed %d inputs\n", inputs.size());
    File (root).deleteRecursively();
    return 0;
}
