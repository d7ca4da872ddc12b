#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace patternfile {

// Hand styles as the peers write them, turned into a HandStyle's text (centimetres, the
// throwing hand's frame, {catch}{throw} per throw). Each answers "" for the default style
// or for what cannot be read as a style.
class PeerStyle {
  public:
    // JuggleMaster's "%Name" and its "{cx,cy}{tx,ty}" lines, in its units (2.5 cm each).
    // A style named Normal is this program's own geometry, whatever its lines.
    static std::string fromJuggleMaster(std::string_view name,
                                        const std::vector<std::string>& lines);
    // A "%Name" without lines: a built-in style by that name, or "".
    static std::string builtIn(std::string_view name);
    // Juggling Lab's hands= value: "(tx,tz)(cx,cz)." per throw, in centimetres, each
    // throw's catch being the hand's next one.
    static std::string fromJugglingLab(std::string_view hands);
};

}  // namespace patternfile
