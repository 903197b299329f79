#include "ui/Tnova.h"

Tnova::Tnova() { setObjectName("Tnova"); }

void Tnova::FormCreate() {}

void Tnova::Open() { show(); }
