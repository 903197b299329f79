#include "ui/Tsf.h"

Tsf::Tsf() { setObjectName("Tsf"); }

void Tsf::FormCreate() {}

void Tsf::Open() { show(); }
