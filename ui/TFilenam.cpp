#include "ui/TFilenam.h"

TFilenam::TFilenam() { setObjectName("TFilenam"); }

void TFilenam::FormCreate() {}

void TFilenam::Open() { show(); }
