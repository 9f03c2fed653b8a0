#pragma once

#include <string_view>

// The tunes, in tokens of an eighth note (four rows) unless said otherwise.
namespace composer::themes {

// Over Am F C G Am F Dm E: the show's theme, first heard under the title.
constexpr std::string_view main =
    "E5 . . D5 C5 . A4 . | C5 . . A4 C5 . F5 . | E5 . . D5 E5 . G5 . | D5 . . . B4 . D5 . | "
    "E5 . . D5 C5 . A4 . | A4 . . C5 F5 . E5 . | F5 . . E5 D5 . A4 . | G#4 . . B4 E5 . . -";

// Over Dm Am F E twice: long calls into the fog.
constexpr std::string_view calls =
    "A5 . . . . . - . | G5 . . E5 . . - . | F5 . . . . . - . | E5 . . G#5 . . - . | "
    "A5 . . . C6 . - . | B5 . . A5 . . - . | A5 . . . F5 . - . | G#5 . . . E5 . . -";

// Over F G Em Am F G Dm E, in quarter notes (eight rows): a slow line above the vapour.
constexpr std::string_view drift =
    "A5 . . C6 | B5 . G5 . | G5 . . B5 | A5 . . - | A5 . . C6 | D6 . B5 . | A5 . F5 . | G#5 . . -";

// Over Am G F E twice: the second theme, on a three-three-two rhythm.
constexpr std::string_view drive =
    "A5 . . G5 . . E5 . | D5 . . E5 . . G5 . | A5 . . G5 . . F5 . | E5 . . G#5 . . B5 . | "
    "C6 . . B5 . . A5 . | G5 . . A5 . . B5 . | C6 . . B5 . . A5 . | G#5 . . B5 . E5 . .";

}  // namespace composer::themes
