// Accessible names and descriptions.
#include "ui/Accessibility.h"

#include <QWidget>

namespace quorvel {

void setAccessibleName(QWidget& widget, const QString& name) { widget.setAccessibleName(name); }

void describeValueLabel(QWidget& label, const QString& row) { label.setAccessibleDescription(row); }

}  // namespace quorvel
