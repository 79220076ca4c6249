#include "core/colours.h"

namespace quib {

ColourScheme Colours;

// The scheme files come with the colour-scheme window; until then every scheme is the
// built-in one.
void ApplyColourScheme(int) { Colours = ColourScheme(); }

}  // namespace quib
