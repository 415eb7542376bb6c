// The program's speed-ups, each of which can be turned off at run time to measure it or to rule
// it out when something looks wrong: QUORVEL_WITHOUT=bevels,glyphs in the environment. With any of
// them off the program acts and looks the same, only slower or larger.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quorvel {

enum class SpeedUp {
    Bevels,      // a key's bevels kept between paints (Look.cpp)
    Glyphs,      // the rows' digits rasterised at a panel's first tick (Fonts.cpp)
    Flags,       // the 1x pictures embedded as a pixmap's own pixels (Flags.cpp)
    FontThread,  // the font configuration read on a thread at start-up (Application.cpp)
};

// The name QUORVEL_WITHOUT knows a speed-up by: "bevels", "glyphs", "flags", "fontthread".
QString speedUpName(SpeedUp speedUp);

// Which speed-ups a QUORVEL_WITHOUT value turns off, as bits (1 << SpeedUp); names are separated
// by commas, blanks around them ignored, case ignored, empty ones skipped. Names it does not know
// go into `unknown`.
unsigned speedUpsTurnedOff(const QString& without, QStringList* unknown = nullptr);

// Whether `speedUp` is on for this run: QUORVEL_WITHOUT is read once, at the first call, and a
// name it does not know is reported once on the standard error.
bool speedUpOn(SpeedUp speedUp);

}  // namespace quorvel
