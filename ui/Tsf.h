#pragma once
// The splash window, shown once at start-up.

#include "ui/controls/Form.h"

class Tsf : public Form {
    Q_OBJECT

public:
    Tsf();

    void FormCreate();
    // Shows the window as the main window's menu command does.
    void Open();
};
