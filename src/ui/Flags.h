// Flag pictures of the currencies and the program's icon, drawn and embedded at build time.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <string_view>

namespace quorvel {

// The 32 x 32 picture of a flag by its ISO code ("fr", "eu"), with the flag (4:3) centred on a
// transparent square, at 1x or 2x as the screen needs. Loaded once per process and device pixel
// ratio, then served from a cache.
const QPixmap& flagPixmap(std::string_view iso);

// The European emblem: the ring of yellow stars on white, 32 x 32.
const QPixmap& emblemPixmap();

// The program's icon, the European flag, at the usual icon sizes.
QIcon appIcon();

}  // namespace quorvel
