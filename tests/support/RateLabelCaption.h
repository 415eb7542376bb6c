// The caption rule of the rate editor's rate labels, for the caption checks of the window tests.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "editor/RateLabel.h"

namespace quorvel::test {

// A rate label draws its figures narrower to fit, and shows their right end when even that does
// not fit: what counts there is that it draws its own text whole. Nothing for another control,
// or for a text that is not the label's own.
inline std::optional<QString> rateLabelCaption(const QWidget& control, const QString& text) {
    const auto* rate = qobject_cast<const RateLabel*>(&control);
    if (!rate || text != rate->text()) return std::nullopt;
    return rate->fits() ? QString() : QStringLiteral("cut to '%1'").arg(rate->shownText());
}

}  // namespace quorvel::test
