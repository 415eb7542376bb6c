// The run-time switches of the speed-ups.
#include "ui/SpeedUps.h"

#include <QByteArray>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace quorvel {
namespace {

// Turns a comma-separated list of names into a mask of disabled speed-ups and answers queries
// against it. The table below serves both directions, so a speed-up missing from it has no name
// and cannot be turned off. speedUpOn parses the environment on its first call and tests the kept
// mask from then on.
constexpr std::array<std::pair<SpeedUp, const char*>, 4> Names{{
    {SpeedUp::Bevels, "bevels"},
    {SpeedUp::Glyphs, "glyphs"},
    {SpeedUp::Flags, "flags"},
    {SpeedUp::FontThread, "fontthread"},
}};

constexpr unsigned bit(SpeedUp speedUp) { return 1U << static_cast<unsigned>(speedUp); }

}  // namespace

QString speedUpName(SpeedUp speedUp) {
    for (const auto& [known, name] : Names)
        if (known == speedUp) return QString::fromLatin1(name);
    return {};
}

unsigned speedUpsTurnedOff(const QString& without, QStringList* unknown) {
    unsigned off = 0;
    for (const QString& part : without.split(QLatin1Char(','))) {
        const QString name = part.trimmed().toLower();
        if (name.isEmpty()) continue;
        bool known = false;
        for (const auto& [speedUp, knownName] : Names) {
            if (name == QLatin1String(knownName)) {
                // "Bevels, flags" gives 1 | 4 = 5; a repeated name sets the same bit again.
                off |= bit(speedUp);
                known = true;
            }
        }
        // Keeps the case the user typed, for the message.
        if (!known && unknown) unknown->append(part.trimmed());
    }
    return off;
}

bool speedUpOn(SpeedUp speedUp) {
    // A static's initialiser runs once, even if threads race here.
    static const unsigned off = [] {
        const char* value = std::getenv("QUORVEL_WITHOUT");
        if (!value || !*value) return 0U;
        QStringList unknown;
        const unsigned bits = speedUpsTurnedOff(QString::fromLocal8Bit(value), &unknown);
        for (const QString& name : unknown)
            std::fprintf(stderr, "quorvel: QUORVEL_WITHOUT: no speed-up is named %s\n",
                         name.toLocal8Bit().constData());
        return bits;
    }();
    return (off & bit(speedUp)) == 0;
}

}  // namespace quorvel
