#pragma once
// The creature editor "Úprava".

#include "ui/controls/Form.h"

class Tnova : public Form {
    Q_OBJECT

public:
    Tnova();

    void FormCreate();
    // Shows the window as the main window's menu command does.
    void Open();
};
