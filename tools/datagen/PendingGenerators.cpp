// Stand-ins until the sound and font generators join: empty content.
#include "GeneratedData.h"

namespace datagen {

ArchiveContent generateSounds() { return {}; }

ArchiveContent generateFonts(int) { return {}; }

}  // namespace datagen
