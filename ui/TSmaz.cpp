#include "ui/TSmaz.h"

TSmaz::TSmaz() { setObjectName("TSmaz"); }

void TSmaz::FormCreate() {}

void TSmaz::Open() { show(); }
