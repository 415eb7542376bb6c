// Accessible names and descriptions of the controls, for screen readers and desktop automation.
#pragma once

#include <QString>

class QWidget;

namespace quorvel {

// A picture or caption: its accessible name says what it shows.
void setAccessibleName(QWidget& widget, const QString& name);

// A label that shows a value keeps its text as accessible name (its value stays readable) and
// names its row in the description ("FFR - Franc").
void describeValueLabel(QWidget& label, const QString& row);

}  // namespace quorvel
