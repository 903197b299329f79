#include "ui/controls/CheckBox.h"

CheckBox::CheckBox(QWidget* parent, const QString& text) : QCheckBox(text, parent) {
    connect(this, &QAbstractButton::toggled, this, &CheckBox::clickEvent);
}
