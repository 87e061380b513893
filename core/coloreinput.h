#pragma once

namespace sorvelo {

// The state shown by the text colour of an input box. A box starts in the
// toolkit's default colour, which is a state of its own even where the theme
// draws black text: the state is kept, never read back from a rendered colour.
enum class ColoreInput {
    Predefinito, // the toolkit's default text colour
    Nero,        // 0: accepted input
    RossoScuro,  // &H80 (red 128): rejected input
};

} // namespace sorvelo
