#include "ui/TAboutBox.h"

TAboutBox::TAboutBox() { setObjectName("TAboutBox"); }

void TAboutBox::FormCreate() {}

void TAboutBox::Open() { show(); }
